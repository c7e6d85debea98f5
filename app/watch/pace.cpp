#include "app/watch/pace.h"

#include "app/german_numbers.h"
#include "platform/input_hold.h"

#include <QAbstractButton>
#include <QObject>
#include <algorithm>
#include <cmath>

namespace watch_speed {

namespace {

// At the top speed, the share of a frame spent advancing the run.
constexpr int BudgetMs = 10;
// How many operations are applied between looks at the clock at the top speed.
constexpr std::uint64_t Batch = 1024;

} // namespace

double operationsPerSecond(int position)
{
    return std::pow(10.0, position / 10.0);
}

QString caption(int position)
{
    if (position >= Positions)
        return QObject::tr("so schnell wie möglich");
    // Two significant digits: 1, 2, 3, 5, 6, 8, 10, 13, 16, 20, 25, …
    const double rate = operationsPerSecond(position);
    const double unit = rate < 100 ? 1 : std::pow(10.0, std::floor(std::log10(rate)) - 1);
    const auto rounded = static_cast<std::uint64_t>(std::llround(std::round(rate / unit) * unit));
    return rounded == 1 ? QObject::tr("1 Operation/s")
                        : QObject::tr("%1 Operationen/s").arg(german_numbers::integer(rounded));
}

void Pace::tick(int position, const std::function<void(std::uint64_t)>& advance,
                const std::function<bool()>& unfinished)
{
    const double seconds = m_sinceTick.nsecsElapsed() / 1e9;
    m_sinceTick.restart();
    if (platform::InputHold::anyActive())
        return;
    if (position >= Positions) {
        QElapsedTimer budget;
        budget.start();
        while (unfinished() && budget.elapsed() < BudgetMs)
            advance(Batch);
        return;
    }
    // At most a second's worth at once, so that a stalled timer does not jump.
    m_credit += operationsPerSecond(position) * std::min(seconds, 1.0);
    const auto whole = static_cast<std::uint64_t>(m_credit);
    m_credit -= static_cast<double>(whole);
    if (whole > 0 && unfinished())
        advance(whole);
}

} // namespace watch_speed
