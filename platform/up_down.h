#pragma once

#include <QWidget>

class QToolButton;

namespace platform {

// A pair of vertical arrow buttons attached to nothing. clicked() runs after each user step
// that changed the position; at either end a step changes nothing and runs nothing; setting
// the position from code runs nothing.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    enum class Button { Up, Down };

    explicit UpDown(QWidget* parent = nullptr);

    qint16 minimum() const { return m_minimum; }
    qint16 maximum() const { return m_maximum; }
    void setRange(qint16 minimum, qint16 maximum);

    qint16 position() const { return m_position; }
    void setPosition(qint16 position);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void clicked(platform::UpDown::Button button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(Button button);

    QToolButton* m_up;
    QToolButton* m_down;
    qint16 m_minimum = 0;
    qint16 m_maximum = 100;
    qint16 m_position = 0;
};

} // namespace platform
