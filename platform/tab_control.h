#pragma once

#include <QStringList>
#include <QWidget>

class QTabBar;

namespace platform {

// One row of tabs above one body. The body and its children are the same for every tab, so a
// tab change changes only the selected index. Children are placed relative to the control's
// own top-left corner, the tab row included.
class TabControl : public QWidget
{
    Q_OBJECT
public:
    explicit TabControl(const QStringList& tabs, QWidget* parent = nullptr);

    int tabIndex() const;
    void setTabIndex(int index);
    QTabBar* tabBar() const { return m_tabBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_tabBar;
};

} // namespace platform
