#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QScrollArea;

namespace platform {

// A top-level window with a fixed-size client area. A widget anchored to the bottom edge (the
// status bar) spans the window's width and stays on its bottom edge; when the window is made
// smaller than the client area, the area above it scrolls. Widening the window widens only
// the bottom widget. It gives the window a default button, as dialogs have: Enter presses it
// while the focus is on a control that is not a button or on none, and nothing while it is
// disabled or hidden. A focused control that is disabled or hidden takes the focus with it
// and hands it to no other control: the window keeps the keyboard, and Tab starts again from
// the first control of the keyboard order.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QSize clientSize, QWidget* parent = nullptr);

    // Where the controls go; the bottom widget is moved out of it by setBottomWidget().
    QWidget* clientArea() const { return m_client; }
    // The part of the window that scrolls: everything above the bottom widget.
    QScrollArea* scrollArea() const { return m_scroller; }
    void setBottomWidget(QWidget* widget);

    QPushButton* defaultButton() const { return m_defaultButton; }
    void setDefaultButton(QPushButton* button);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QScrollArea* m_scroller;
    QWidget* m_client;
    QPointer<QWidget> m_bottom;
    QPointer<QPushButton> m_defaultButton;
    QSize m_clientSize;
};

} // namespace platform
