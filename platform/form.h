#pragma once

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace platform {

// A top-level window whose fixed-size client area scrolls when the window is made smaller;
// widening it widens only the widgets anchored to the bottom edge (the status bar). It gives
// the window a default button, as dialogs have: Enter presses it while the focus is on a
// control that is not a button, and nothing while it is disabled or hidden.
class Form : public QScrollArea
{
    Q_OBJECT
public:
    explicit Form(QSize clientSize, QWidget* parent = nullptr);

    QWidget* clientArea() const { return m_client; }
    void setBottomWidget(QWidget* widget)
    {
        m_bottom = widget;
        layoutBottom();
    }

    QPushButton* defaultButton() const { return m_defaultButton; }
    void setDefaultButton(QPushButton* button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutBottom();

    QWidget* m_client;
    QPointer<QWidget> m_bottom;
    QPointer<QPushButton> m_defaultButton;
    QSize m_clientSize;
};

} // namespace platform
