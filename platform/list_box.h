#pragma once

#include <QListView>
#include <cstdint>
#include <span>

namespace platform {

class IntListModel;

// List of integers shown as decimal texts, one selectable, in insertion order. The items are
// kept as a snapshot of the integers and formatted only for the rows on screen, so listing
// 10000 elements costs a copy, not 10000 widget items.
class ListBox : public QListView
{
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }

    void clear();
    void append(std::int32_t value);
    // Replaces all items with the values, in order (the same as clear() and append() each).
    void assign(std::span<const std::int32_t> values);

    int count() const;
    std::int32_t value(int row) const;
    QString itemText(int row) const;

private:
    IntListModel* m_model;
    int m_itemHeight = 13;
};

} // namespace platform
