// Public sorts of the same families as the tabs, on the same arrays as sort_benchmarks.cpp:
// pdqsort for the quicksorts, spreadsort (a radix sort) for Bucket- and Index-Sort,
// flat_stable_sort, spinsort and std::stable_sort for the merge sorts, and Boost's straight
// insertion for Minimax-Sort (on random arrays only: on presorted ones every insertion sort
// is a scan), all from Boost.Sort and the standard library. The merge sorts allocate their
// scratch memory per call; the tabs do not.

#include "sort_inputs.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/sort/flat_stable_sort/flat_stable_sort.hpp>
#include <boost/sort/insert_sort/insert_sort.hpp>
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spinsort/spinsort.hpp>
#include <boost/sort/spreadsort/spreadsort.hpp>
#include <cstdint>

namespace {

using sortbench::Case;

using PeerSort = void (*)(std::int32_t* a, int n);

struct Peer
{
    const char* name;
    PeerSort sort;
    bool randomOnly = false;
};

// clang-format off
const Peer Peers[] = {
    {"pdqsort",          [](std::int32_t* a, int n) { boost::sort::pdqsort(a, a + n); }},
    {"spreadsort",       [](std::int32_t* a, int n) { boost::sort::spreadsort::spreadsort(a, a + n); }},
    {"flat_stable_sort", [](std::int32_t* a, int n) { boost::sort::flat_stable_sort(a, a + n); }},
    {"spinsort",         [](std::int32_t* a, int n) { boost::sort::spinsort(a, a + n); }},
    {"stable_sort",      [](std::int32_t* a, int n) { std::stable_sort(a, a + n); }},
    {"insert_sort",      [](std::int32_t* a, int n) { boost::sort::insert_sort(a, a + n); }, true},
};
// clang-format on

void timePeer(benchmark::State& state, const Case& c, PeerSort sort)
{
    sortbench::timeSort(state, c, sort);
}

// BM_Peer<shape><n>/<peer> for every case.
const bool registered = [] {
    for (const Case& c : sortbench::Cases)
        for (const Peer& peer : Peers)
            if (!peer.randomOnly || c.shape.mode == core::PresortMode::Random)
                benchmark::RegisterBenchmark(sortbench::benchmarkName("Peer", c, peer.name).c_str(),
                                             timePeer, c, peer.sort)
                    ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
