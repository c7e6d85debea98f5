#pragma once

#include <QWidget>

namespace platform {

// Horizontal progress bar drawn in segments. It keeps any position 0..65535 and shows a
// position above the maximum as full. Setting position or range runs nothing; the bar
// repaints only when what it shows changes, so setting an unchanged display costs a compare.
class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    void setMinimum(int minimum);
    void setMaximum(int maximum);

    int position() const { return m_position; }
    void setPosition(int position)
    {
        m_position = position;
        if (position >= m_fullFrom && m_shownFull)
            return; // the common case while a sort runs: the bar already shows full
        refresh();
    }

    // What the bar shows: the position limited to minimum..maximum.
    int shownPosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    int filledWidth(int position) const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    int m_fullFrom = 100; // the lowest position shown as full
    bool m_shownFull = false;
    int m_shownWidth = 0; // width in pixels of the filled part that is on screen
};

} // namespace platform
