#pragma once

#include "core/sorting/algorithm.h"
#include "core/watching/operation_stream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace core {

// What a picture of a run shows at one moment: the array as the run has it, its second field,
// the last operation, what the definition announced of the pass, and the counts so far.
struct AnimationState
{
    // The array, and the second field's places 0..n-1 (Merge-Sort's buffer, Field-Sort's field,
    // the buckets, the byte-wise passes' buffer), with whether each of those holds a value yet.
    std::vector<std::int32_t> values;
    std::vector<std::int32_t> second;
    std::vector<std::uint8_t> secondUsed;

    // The last counted operation (or none yet): places, as in core/sorting/sort_observer.h.
    OperationKind last = OperationKind::Pass;
    int first = -1;
    int other = -1;
    // The place whose value is held aside (the element being inserted, Quick-Sort's pivot).
    int heldFrom = -1;

    // What the definition has announced for the current pass; -1 where it has not.
    int rangeLo = -1, rangeHi = -1; // Quick
    int pivot = -1, split = -1;     // Quick
    int gap = -1;                   // Shell
    int runsLo = -1, runsMid = -1, runsHi = -1;
    bool runsInArray = true; // Merge: whether the runs are in the array or in the second field
    int bucket = -1;         // Bucket
    int counted = -1;        // Index: the place counted last
    int sortedFront = 0;     // Minimax
    int finalFront = 0;      // Simple, Bucket; all of the array once finished

    std::uint64_t comparisons = 0;
    // Exchanges or moves, as OperationCounter counts them.
    std::uint64_t exchanges = 0;
    std::uint32_t pass = 0;
    std::uint32_t step = 0;
    bool finished = false;
};

// A run of an algorithm on an array, animated: the definition runs ahead on an OperationStream
// and the state advances by as many operations as the caller asks. Memory stays bounded for
// any size: the stream's buffer, the array, and the second field (a table of slots for
// Index-Sort's wide value ranges).
class SortAnimation
{
public:
    SortAnimation(Algorithm algorithm, std::vector<std::int32_t> input,
                  StreamCapacity capacity = {});

    Algorithm algorithm() const { return m_algorithm; }
    const AnimationState& state() const { return m_state; }
    int size() const { return static_cast<int>(m_input.size()); }
    const std::vector<std::int32_t>& input() const { return m_input; }

    // Applies operations until `counted` counted ones (comparisons, exchanges, moves) are done
    // or the run ends; returns how many were done.
    std::uint64_t advance(std::uint64_t counted);
    // Applies operations up to and including the next pass announcement, or to the end;
    // returns the counted operations done.
    std::uint64_t advanceToNextPass();
    // Back to the input, before the first pass.
    void reset();

private:
    // The next operation, or nothing at the end.
    const Operation* peek();
    void apply(const Operation& operation);
    std::int32_t read(int place) const;
    void write(int place, std::int32_t value);
    void finish();

    Algorithm m_algorithm;
    std::vector<std::int32_t> m_input;
    StreamCapacity m_capacity;
    std::unique_ptr<OperationStream> m_stream;
    std::span<const Operation> m_pending;
    std::size_t m_position = 0;
    AnimationState m_state;
    std::int32_t m_held = 0;
    // Index-Sort's count table beyond the second field's n places.
    std::unordered_map<int, std::int32_t> m_slots;
};

} // namespace core
