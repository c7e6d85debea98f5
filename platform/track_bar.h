#pragma once

#include <QSlider>

namespace platform {

// Horizontal track bar with a tick at every position; arrow keys step 1, page keys step 2.
// changed() runs for every scroll action of the user (drag, click, key, the end of a drag),
// also when the position stays the same, and whenever code sets a different position.
class TrackBar : public QSlider
{
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);

    int position() const { return value(); }
    // Limited to the range; runs changed() only when the position differs.
    void setPosition(int position);

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_actionSeen = false;
    bool m_changedSeen = false;
};

} // namespace platform
