#pragma once

namespace core {

// The algorithms in the order of the window's tabs; the values are the tab indices.
enum class Algorithm : int {
    Bubble = 0,
    Minimax = 1,
    Simple = 2,
    Shell = 3,
    Quick = 4,
    Bucket = 5,
    Index = 6,
    Merge = 7,
    Field = 8
};

// Number of algorithms, and of tabs.
inline constexpr int AlgorithmCount = 9;

// The most elements one run sorts, in every tab and both implementations. The window's arrays
// hold at most MaxElements; the batch runner sorts single arrays up to this size.
inline constexpr int MaxRunElements = 10'000'000;

} // namespace core
