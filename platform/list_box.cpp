#include "platform/list_box.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

namespace platform {

namespace {

// The list is meant for up to this many items; more still work, at the price of a reallocation.
constexpr std::size_t reservedItems = 10000;

// Gives every row the list box's item height.
class ItemHeightDelegate : public QStyledItemDelegate
{
public:
    ItemHeightDelegate(const int& height, QObject* parent)
        : QStyledItemDelegate(parent), m_height(height)
    {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    const int& m_height;
};

} // namespace

// The integers of the list, formatted only when the view asks for a row's text.
class IntListModel : public QAbstractListModel
{
public:
    explicit IntListModel(QObject* parent) : QAbstractListModel(parent)
    {
        m_values.reserve(reservedItems);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_values.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        return QString::number(m_values[std::size_t(index.row())]);
    }

    std::int32_t value(int row) const { return m_values.at(std::size_t(row)); }

    void clear()
    {
        beginResetModel();
        m_values.clear(); // keeps the capacity
        endResetModel();
    }

    void append(std::int32_t value)
    {
        const int row = rowCount();
        beginInsertRows({}, row, row);
        m_values.push_back(value);
        endInsertRows();
    }

    void assign(std::span<const std::int32_t> values)
    {
        beginResetModel();
        m_values.assign(values.begin(), values.end());
        endResetModel();
    }

private:
    std::vector<std::int32_t> m_values;
};

ListBox::ListBox(QWidget* parent) : QListView(parent), m_model(new IntListModel(this))
{
    setModel(m_model);
    setItemDelegate(new ItemHeightDelegate(m_itemHeight, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ListBox::setItemHeight(int height)
{
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    // The view caches the uniform item size; a layout pass picks up the new one.
    scheduleDelayedItemsLayout();
}

void ListBox::clear()
{
    m_model->clear();
}

void ListBox::append(std::int32_t value)
{
    m_model->append(value);
}

void ListBox::assign(std::span<const std::int32_t> values)
{
    m_model->assign(values);
}

int ListBox::count() const
{
    return m_model->rowCount();
}

std::int32_t ListBox::value(int row) const
{
    return m_model->value(row);
}

QString ListBox::itemText(int row) const
{
    return QString::number(value(row));
}

} // namespace platform
