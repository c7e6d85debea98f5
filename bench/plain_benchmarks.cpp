// Every tab's fast run against its own plain definition (the plain body every run is written
// with, instantiated with core::PlainDefinition, which counts nothing), on the batch runner's
// eight shapes at 1000 and 10000 elements: BM_FastOverPlain/<tab>/<shape>/<n>. The two sort
// the same arrays in turns within one benchmark, and the counter ratio is the median of
// fast / plain over the pairs; bench/ratios.py holds every ratio to 1.0 at most.

#include "alternating.h"
#include "core/arrays/shapes.h"
#include "core/sorting/sort_algorithms.h"
#include "sort_inputs.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sortbench::Case;

core::SortWorkspace& workspace()
{
    static core::SortWorkspace instance;
    return instance;
}

// The ratio of a run that sorts otherwise, or ends with another pass, means nothing.
bool bothSortAlike(core::Algorithm algorithm, const Case& c)
{
    std::uint32_t fastLast = 0;
    std::uint32_t plainLast = 0;
    return sortbench::sortsEveryInput(c,
                                      [&](std::int32_t* a, int n) {
                                          fastLast = core::sortRun(algorithm, a, n, workspace(),
                                                                   core::NoProgress{});
                                      }) &&
           sortbench::sortsEveryInput(c,
                                      [&](std::int32_t* a, int n) {
                                          plainLast = core::sortRun(algorithm, a, n, workspace(),
                                                                    core::PlainDefinition{});
                                      }) &&
           fastLast == plainLast;
}

void fastOverPlain(benchmark::State& state, core::Algorithm algorithm, Case c)
{
    if (!bothSortAlike(algorithm, c)) {
        state.SkipWithError("the fast and the plain run do not sort alike");
        return;
    }
    sortbench::sortInTurns(
        state, c,
        [&](bool fast, std::int32_t* a, int n) {
            if (fast)
                core::sortRun(algorithm, a, n, workspace(), core::NoProgress{});
            else
                core::sortRun(algorithm, a, n, workspace(), core::PlainDefinition{});
        },
        "fast", "plain");
}

const bool registered = [] {
    for (const int n : {1000, 10000})
        for (const core::AlgorithmInfo& tab : core::Algorithms)
            for (const sortbench::Shape& shape : sortbench::Shapes) {
                const std::string name = std::string("BM_FastOverPlain/") + tab.name + "/" +
                                         core::PresortWords[static_cast<int>(shape.mode)] + "/" +
                                         std::to_string(n);
                sortbench::registerInTurns(name, fastOverPlain, tab.algorithm, Case{shape, n});
            }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
