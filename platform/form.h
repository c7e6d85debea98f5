#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <memory>

class QScrollArea;

namespace platform {

class CloseRequestWhileBlocked;

// A top-level window with a fixed-size client area. A widget anchored to the bottom edge (the
// status bar) spans the window's width and stays on its bottom edge; when the window is made
// smaller than the client area, the area above it scrolls. Widening the window widens only
// the bottom widget. It gives the window a default button, as dialogs have: Enter presses it
// while the focus is on a control that is not a button or on none, and nothing while it is
// disabled or hidden. A focused control that is disabled or hidden takes the focus with it
// and hands it to no other control: the window keeps the keyboard, and Tab starts again from
// the first control of the keyboard order. When it is first shown, the window keeps its
// position where it fits its screen's available area, and is moved into it where not (see
// placeWithin), its frame included once the window manager has drawn it. The window manager's
// close request closes it also while a modal dialog blocks it.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QSize clientSize, QWidget* parent = nullptr);
    ~Form() override;

    // Where the controls go; the bottom widget is moved out of it by setBottomWidget().
    QWidget* clientArea() const { return m_client; }
    // The part of the window that scrolls: everything above the bottom widget.
    QScrollArea* scrollArea() const { return m_scroller; }
    void setBottomWidget(QWidget* widget);

    QPushButton* defaultButton() const { return m_defaultButton; }
    void setDefaultButton(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutParts();
    void placeOnScreen();

    QScrollArea* m_scroller;
    QWidget* m_client;
    QPointer<QWidget> m_bottom;
    QPointer<QPushButton> m_defaultButton;
    QSize m_clientSize;
    bool m_placed = false;
    std::unique_ptr<CloseRequestWhileBlocked> m_closeRequests;
};

// Where a window's frame goes within a screen's available area: where it is when it fits
// there; otherwise moved by as little as makes it fit, and on an axis where it is larger than
// the area, against the area's left or top edge, so that the title bar and the top-left part
// stay in view and only the right and bottom part lies outside.
QPoint placeWithin(const QRect& frame, const QRect& available);

} // namespace platform
