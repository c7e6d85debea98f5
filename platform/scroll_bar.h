#pragma once

#include <QScrollBar>

namespace platform {

// Horizontal scroll bar. changed() runs once per change of position. The large step (a click
// beside the thumb, page keys) is kept apart from the thumb's size, which stays minimal (page
// size 0); a large step of 0 makes such clicks do nothing.
class ScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    int position() const { return value(); }
    void setPosition(int position) { setValue(position); }

    // A maximum below the position moves the position to it, enables the scroll bar and runs
    // changed() before returning; a maximum at or above the position only changes the range.
    void setMaximum(int maximum);

    int largeStep() const { return m_largeStep; }
    void setLargeStep(int step) { m_largeStep = step; }

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyLargeStep(int action);

    int m_largeStep = 1;
};

} // namespace platform
