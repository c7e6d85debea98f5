/*
 * Summarises run durations and interpolates quantiles over already sorted values. summarize sorts
 * a fixed-size copy bounded by MaxArrays, so the caller's span keeps its order.
 */
#include "core/measuring/statistics.h"

#include "core/arrays/array_store.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace core {

DurationSummary summarize(std::span<const std::int64_t> durations)
{
    DurationSummary summary;
    if (durations.empty())
        return summary;
    assert(durations.size() <= std::size_t{MaxArrays});

    // The median needs a partial order; it is taken on a copy so the runs keep their order.
    std::array<std::int64_t, MaxArrays> sorted{};
    const auto last = std::copy(durations.begin(), durations.end(), sorted.begin());
    std::sort(sorted.begin(), last);
    const std::size_t count = durations.size();

    summary.minimum = sorted[0];
    summary.maximum = sorted[count - 1];
    // For an even count, the lower middle is added to half the difference, so the two values are
    // never summed. The copy is sorted, so the difference is not negative and halving rounds down:
    // 10 and 15 give 12.
    summary.median = count % 2 == 1
                         ? sorted[count / 2]
                         : sorted[count / 2 - 1] + (sorted[count / 2] - sorted[count / 2 - 1]) / 2;
    double total = 0.0;
    for (std::size_t k = 0; k < count; ++k)
        total += static_cast<double>(sorted[k]);
    summary.mean = total / static_cast<double>(count);
    return summary;
}

double quantile(std::span<const std::int64_t> sorted, double p)
{
    if (sorted.empty())
        return 0;
    // p maps onto positions 0..size-1. With 5 values and p = 0.3, at is 1.2, giving s[1] +
    // 0.2·(s[2]−s[1]). For p = 1, above is clamped to the last index.
    const double at = p * double(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return double(sorted[below]) + (at - double(below)) * double(sorted[above] - sorted[below]);
}

} // namespace core
