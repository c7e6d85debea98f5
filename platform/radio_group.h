#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;
class QButtonGroup;

namespace platform {

// Framed group of radio items in one column. With h the line height of the group's font and
// u = height - h - 5, item k stands at left 8, top k * (u / n) + (u % n) / 2 + h + 1, with
// height u / n and width = group width - 10. clicked() runs when the selection changes, by
// the user or by setItemIndex(); choosing the selected item again runs nothing.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int count() const { return int(m_items.size()); }
    QRadioButton* item(int k) const { return m_items.at(k); }

    // -1 when no item is selected.
    int itemIndex() const;
    // Limited to -1..count()-1; behaves like the user's choice.
    void setItemIndex(int index);

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeItems();

    QList<QRadioButton*> m_items;
    QButtonGroup* m_group;
    int m_index = -1;
};

} // namespace platform
