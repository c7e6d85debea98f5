/*
 * Group box of exclusive radio buttons, one per item with the item's index as its id. It emits
 * clicked whenever the selection changes, whether by the user or by setItemIndex. m_index
 * remembers the last reported choice, so repeated clicks on one button emit nothing. The buttons
 * are stacked again evenly on every resize and font change.
 */
#include "platform/radio_group.h"

#include "platform/fonts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    for (int k = 0; k < items.size(); ++k) {
        auto* button = new QRadioButton(items.at(k), this);
        m_group->addButton(button, k);
        m_items.append(button);
    }
    // idClicked comes for the user's clicks and arrow-key moves, after the check has moved.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // A click on the button already checked reports nothing.
        if (id == m_index)
            return;
        m_index = id;
        emit clicked();
    });
    placeItems();
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // Out-of-range indexes are clamped; anything below zero means no selection.
    index = qBound(-1, index, count() - 1);
    if (index == itemIndex())
        return;
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button.
        m_group->setExclusive(false);
        if (QAbstractButton* checked = m_group->checkedButton())
            checked->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_items.at(index)->setChecked(true);
    }
    m_index = index;
    // Unlike a click, a programmatic change is reported here too.
    emit clicked();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeItems();
}

void RadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        placeItems();
}

void RadioGroup::placeItems()
{
    const int n = count();
    if (n == 0)
        return;
    const int lineHeight = platform::lineHeight(font());
    const int usable = height() - lineHeight - 5;
    const int itemHeight = usable / n;
    // With height 100, line height 15 and 4 items, usable is 80 and each item is 20 high, starting
    // at 16. Any remainder is split evenly above and below.
    const int top = (usable % n) / 2 + lineHeight + 1;
    for (int k = 0; k < n; ++k)
        m_items.at(k)->setGeometry(8, top + k * itemHeight, width() - 10, itemHeight);
}

} // namespace platform
