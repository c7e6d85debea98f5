#pragma once

#include "app/watch/bars_picture.h"
#include "core/watching/sort_animation.h"

#include <QWidget>
#include <vector>

// The picture of one animated run in a widget, sized to the widget.
class BarsView : public QWidget
{
    Q_OBJECT
public:
    explicit BarsView(QWidget* parent = nullptr);

    // Shows the animation's state, drawing what changed since the last call.
    void show(const core::SortAnimation& animation);
    const watch::BarsPicture& picture() const { return m_picture; }

    QSize sizeHint() const override { return {640, 320}; }
    QSize minimumSizeHint() const override { return {160, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restart(const core::SortAnimation& animation);

    watch::BarsPicture m_picture;
    const core::SortAnimation* m_shown = nullptr;
    std::vector<watch::BarColour> m_colours;
    std::vector<watch::BarColour> m_secondColours;
    bool m_stale = true;
};
