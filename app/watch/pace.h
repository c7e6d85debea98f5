#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>

// The speed of an animation: positions of a slider on a logarithmic scale from 1 operation per
// second up to the fastest the picture can follow.
namespace watch_speed {

inline constexpr int Positions = 60;
// A frame of the screen's rate: the picture never changes faster than it can be seen.
inline constexpr int FrameMs = 16;

// Operations per second at a position below the top one; the top one is as fast as possible.
double operationsPerSecond(int position);
QString caption(int position);

// Hands out operations as time passes at the chosen speed; at the top speed, batches for a
// share of each frame. The window's own sort holds the thread and lets timers through while it
// paints: meanwhile nothing is handed out, so that its timed runs pay for nothing of ours.
class Pace
{
public:
    void start()
    {
        m_sinceTick.start();
        m_credit = 0;
    }
    // Calls advance(n) for what the time since the last tick allows, while unfinished() holds.
    void tick(int position, const std::function<void(std::uint64_t)>& advance,
              const std::function<bool()>& unfinished);

private:
    QElapsedTimer m_sinceTick;
    double m_credit = 0;
};

} // namespace watch_speed
