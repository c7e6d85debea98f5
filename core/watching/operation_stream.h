#pragma once

#include "core/sorting/algorithm.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace core {

// What a run's definition does, one hook of core/sorting/sort_observer.h (or a pass or step) at a
// time.
enum class OperationKind : std::uint8_t {
    Pass,        // a: the pass
    Step,        // a: the step (the last of a range announced at once)
    Compare,     // a, b: the places compared
    Exchange,    // a, b: the places exchanged
    Move,        // a: from, b: to
    Range,       // a, b: lo, hi
    Pivot,       // a: the place
    Split,       // a: mid
    Gap,         // a: the gap
    Runs,        // a, b, c: lo, mid, hi
    Bucket,      // a: the bucket
    Counted,     // a: the place counted, b: its slot
    SortedFront, // a: k
    FinalFront,  // a: k
};

struct Operation
{
    OperationKind kind;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
};

// Whether OperationCounter counts the operation: every comparison and exchange, and every move
// that neither takes a value aside nor puts it back.
bool isCounted(const Operation& operation);

// How much an OperationStream may hold at once: chunks of operations handed over whole, so that
// the producer takes the lock once per chunk.
struct StreamCapacity
{
    // Each hand-over may wake the other thread; 16384 operations (256 KB) make that rare.
    int chunkOperations = 16384;
    // At least 3: one being written, one being read, one ready in between.
    int chunks = 4;
};

// Runs an algorithm's definition on a copy of an array on a thread of its own and hands what it
// does over, in order, through a bounded buffer: the producer waits while the buffer is full,
// so memory stays at the capacity's size whatever the run's length. The thread runs at a
// lowered priority (nice 10), so that busy programs beside it come first, yet never so low
// that the picture, which waits for it, stalls on a busy machine. Destroying the stream (or
// cancel()) ends the run where it stands and joins the thread.
class OperationStream
{
public:
    OperationStream(Algorithm algorithm, std::vector<std::int32_t> input,
                    StreamCapacity capacity = {});
    ~OperationStream();
    OperationStream(const OperationStream&) = delete;
    OperationStream& operator=(const OperationStream&) = delete;

    // The next operations in order, waiting for the producer when none are ready; empty once
    // the run has ended. The span stays valid until the next call.
    std::span<const Operation> next();

    // Ends the run where it stands and waits for its thread.
    void cancel();

    // After next() has returned empty: the run's last pass, and whether it ran to its end
    // rather than being cancelled.
    std::uint32_t lastPass() const { return m_lastPass; }
    bool ranToEnd() const { return m_ranToEnd; }

private:
    struct Chunk
    {
        std::vector<Operation> operations;
        int size = 0;
    };
    class Recorder;
    friend class Recorder;

    void produce(Algorithm algorithm, std::vector<std::int32_t> input);
    // Hands the chunk being written over and waits for a free one; throws when cancelled.
    void flush();

    std::vector<Chunk> m_chunks;
    int m_write = 0;
    int m_read = 0;
    int m_ready = 0;
    bool m_holding = false;
    // Who waits for the other, so that a hand-over wakes only a thread that sleeps.
    bool m_producerWaits = false;
    bool m_consumerWaits = false;
    bool m_cancelled = false;
    bool m_done = false;
    std::uint32_t m_lastPass = 0;
    bool m_ranToEnd = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

} // namespace core
