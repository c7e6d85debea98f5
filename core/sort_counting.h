#pragma once

#include <cstdint>
#include <type_traits>

namespace core {

// A progress sink for an instrumented run: it ignores passes and steps and counts what the
// algorithms report through the hooks below. The window's progress and NoProgress lack
// compared() and exchanged(), so for them the hooks compile away and a timed run does exactly
// the work it did before the hooks existed.
struct OperationCounter
{
    void pass(std::uint32_t) {}
    void step(std::uint32_t) {}
    void compared() { ++comparisons; }
    void exchanged() { ++exchanges; }

    std::uint64_t comparisons = 0;
    // Exchanges for the algorithms that swap, moves for those that move (see each run).
    std::uint64_t exchanges = 0;
};

// A progress sink that counts nothing but, having the hooks, takes each run's plain body as
// OperationCounter does: the definition as written at its own speed, the baseline every fast
// kernel is held to.
struct PlainDefinition
{
    void pass(std::uint32_t) {}
    void step(std::uint32_t) {}
    void compared() {}
    void exchanged() {}
};

namespace detail {

template <class Progress>
inline constexpr bool countsComparisons = requires(std::remove_reference_t<Progress>& p)
{
    p.compared();
};

template <class Progress>
inline constexpr bool countsExchanges = requires(std::remove_reference_t<Progress>& p)
{
    p.exchanged();
};

// Notes one comparison of two elements. A statement of its own next to the comparison, never
// wrapped around it, so that without counting the comparison compiles exactly as before.
template <class Progress> inline void noteCompare(Progress& progress)
{
    if constexpr (countsComparisons<Progress>)
        progress.compared();
}

// Notes one exchange of two elements, or one element moved.
template <class Progress> inline void noteExchange(Progress& progress)
{
    if constexpr (countsExchanges<Progress>)
        progress.exchanged();
}

template <class Progress>
inline constexpr bool takesStepRanges = requires(std::remove_reference_t<Progress>& p)
{
    p.steps(std::uint32_t{}, std::uint32_t{});
};

// Announces steps first..last of the current pass, in order, once the work they stand for is
// done. Where an inner loop is a tight scan, a notification per element would keep the
// compiler from vectorising it: a progress that takes a range (the window's, which shows only
// where a pass has got to) gets one call, any other one call per step.
template <class Progress>
inline void noteSteps(Progress& progress, std::uint32_t first, std::uint32_t last)
{
    if constexpr (takesStepRanges<Progress>) {
        if (first <= last)
            progress.steps(first, last);
    } else {
        for (std::uint64_t i = first; i <= last; ++i)
            progress.step(static_cast<std::uint32_t>(i));
    }
}

// Notes count elements moved at once (a block copy).
template <class Progress> inline void noteMoves(Progress& progress, int count)
{
    if constexpr (countsExchanges<Progress>)
        for (int k = 0; k < count; ++k)
            progress.exchanged();
}

} // namespace detail

} // namespace core
