#pragma once

#include <QWidget>

class QLabel;

namespace platform {

// Status bar with two panels with a lowered bevel and left-aligned text: panel 0 has a fixed
// width, the last panel reaches to the right end, where a size grip sits.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setFirstPanelWidth(int width);
    int panelCount() const { return 2; }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    QLabel* panel(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePanels();

    QLabel* m_panels[2];
    QWidget* m_grip;
    int m_firstWidth = 350;
};

} // namespace platform
