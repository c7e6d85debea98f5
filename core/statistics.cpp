#include "core/statistics.h"

#include "core/array_store.h"

#include <algorithm>
#include <array>
#include <cassert>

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
    summary.median = count % 2 == 1
                         ? sorted[count / 2]
                         : sorted[count / 2 - 1] + (sorted[count / 2] - sorted[count / 2 - 1]) / 2;
    double total = 0.0;
    for (std::size_t k = 0; k < count; ++k)
        total += static_cast<double>(sorted[k]);
    summary.mean = total / static_cast<double>(count);
    return summary;
}

} // namespace core
