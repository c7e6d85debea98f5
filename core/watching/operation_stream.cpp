/*
 * Runs a sort on a producer thread whose observer, the Recorder, writes each hook as an Operation
 * into a ring of chunks. When a chunk fills, flush hands it over under the mutex and waits for a
 * free chunk. next() gives the consumer the ready chunks in ring order and holds one until the
 * following call. m_write and m_read index the two sides, m_ready counts finished unread chunks,
 * and m_holding marks the chunk being read. cancel() wakes both sides, and the producer leaves the
 * sort through Cancelled, which flush throws.
 */
#include "core/watching/operation_stream.h"

#include "core/sorting/sort_algorithms.h"

#include <algorithm>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace core {

namespace {

// Thrown from a hook to end a cancelled run where it stands.
struct Cancelled
{
};

// Others' work comes first, but not all of it: with the idle class (SCHED_IDLE) a machine busy
// with builds left the producer hardly any time, and the picture, waiting for its operations,
// stood still.
void lowerPriority()
{
#ifdef __linux__
    // gettid gives the thread's own id, so the nice value of 10 applies to the producer thread and
    // not to the whole process.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

} // namespace

// Moves to or from Held only set a value aside or put it back, so they are not counted.
bool isCounted(const Operation& operation)
{
    switch (operation.kind) {
    case OperationKind::Compare:
    case OperationKind::Exchange:
        return true;
    case OperationKind::Move:
        return operation.a != Held && operation.b != Held;
    default:
        return false;
    }
}

// The observer of the run: every hook becomes an operation in the chunk being written.
class OperationStream::Recorder
{
public:
    // Starts writing into the chunk at m_write, which is 0 at construction.
    explicit Recorder(OperationStream& stream) : m_stream(stream) { take(); }

    void pass(std::uint32_t p) { put({OperationKind::Pass, static_cast<std::int32_t>(p)}); }
    void step(std::uint32_t i) { put({OperationKind::Step, static_cast<std::int32_t>(i)}); }
    // Only the last step of a range is recorded.
    void steps(std::uint32_t, std::uint32_t last) { step(last); }
    void compared(int i, int j) { put({OperationKind::Compare, i, j}); }
    void exchanged(int i, int j) { put({OperationKind::Exchange, i, j}); }
    void moved(int from, int to) { put({OperationKind::Move, from, to}); }
    void range(int lo, int hi) { put({OperationKind::Range, lo, hi}); }
    void pivot(int i) { put({OperationKind::Pivot, i}); }
    void split(int mid) { put({OperationKind::Split, mid}); }
    void gap(int g) { put({OperationKind::Gap, g}); }
    void runs(int lo, int mid, int hi) { put({OperationKind::Runs, lo, mid, hi}); }
    void bucket(int b) { put({OperationKind::Bucket, b}); }
    void counted(int i, int slot) { put({OperationKind::Counted, i, slot}); }
    void sortedFront(int k) { put({OperationKind::SortedFront, k}); }
    void finalFront(int k) { put({OperationKind::FinalFront, k}); }

    // Hands over what is written so far.
    void finish() { m_stream.m_chunks[std::size_t(m_stream.m_write)].size = m_size; }

private:
    void put(const Operation& operation)
    {
        // Writes without the lock, because the chunk at m_write belongs to the producer until
        // flush hands it over. A Cancelled thrown by flush unwinds out of sortRun from here.
        m_write[m_size] = operation;
        if (++m_size == m_capacity) {
            m_stream.m_chunks[std::size_t(m_stream.m_write)].size = m_size;
            m_stream.flush();
            take();
        }
    }
    void take()
    {
        std::vector<Operation>& operations =
            m_stream.m_chunks[std::size_t(m_stream.m_write)].operations;
        m_write = operations.data();
        // The capacity is the chunk vector's size, fixed at construction; put flushes when m_size
        // reaches it.
        m_capacity = static_cast<int>(operations.size());
        m_size = 0;
    }

    OperationStream& m_stream;
    Operation* m_write = nullptr;
    int m_capacity = 0;
    int m_size = 0;
};

// Enforces at least 3 chunks and at least 1 operation per chunk, whatever the capacity asks for.
OperationStream::OperationStream(Algorithm algorithm, std::vector<std::int32_t> input,
                                 StreamCapacity capacity)
    : m_chunks(static_cast<std::size_t>(std::max(3, capacity.chunks)))
{
    for (Chunk& chunk : m_chunks)
        chunk.operations.resize(static_cast<std::size_t>(std::max(1, capacity.chunkOperations)));
    // The thread starts only after every chunk is sized, because produce writes into them at once.
    m_thread = std::thread(&OperationStream::produce, this, algorithm, std::move(input));
}

OperationStream::~OperationStream()
{
    // Joins the thread before the chunks and the mutex it uses are destroyed.
    cancel();
}

void OperationStream::cancel()
{
    {
        // The flag is set under the lock so that a waiter cannot check its predicate and then
        // sleep through the notification.
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
    // A second cancel finds the thread already joined and returns.
    if (m_thread.joinable())
        m_thread.join();
}

void OperationStream::produce(Algorithm algorithm, std::vector<std::int32_t> input)
{
    lowerPriority();
    Recorder recorder(*this);
    std::uint32_t last = 0;
    bool ranToEnd = false;
    try {
        SortWorkspace workspace;
        last =
            sortRun(algorithm, input.data(), static_cast<int>(input.size()), workspace, recorder);
        ranToEnd = true;
    } catch (const Cancelled&) {
    } catch (const std::bad_alloc&) {
        // The workspace could not be had: the stream ends as a run that did not finish.
    }
    std::lock_guard lock(m_mutex);
    // Only a run that reached its end publishes its partly filled last chunk. An empty chunk is
    // not made ready, because an empty span from next() means the end.
    if (ranToEnd) {
        recorder.finish();
        if (m_chunks[std::size_t(m_write)].size > 0)
            ++m_ready;
    }
    m_lastPass = last;
    m_ranToEnd = ranToEnd;
    // With m_done set, next() wakes even when nothing is ready and returns empty.
    m_done = true;
    m_changed.notify_all();
}

void OperationStream::flush()
{
    std::unique_lock lock(m_mutex);
    ++m_ready;
    if (m_consumerWaits)
        m_changed.notify_all();
    const int chunks = static_cast<int>(m_chunks.size());
    m_producerWaits = true;
    // Waits until at least one chunk is neither ready nor held. For example, with 4 chunks, 3
    // ready and one held, there is no free chunk and the producer sleeps.
    m_changed.wait(lock, [&] { return m_cancelled || m_ready + (m_holding ? 1 : 0) < chunks; });
    m_producerWaits = false;
    if (m_cancelled)
        throw Cancelled{};
    // Moves to the free chunk that follows in the ring.
    m_write = (m_write + 1) % chunks;
}

std::span<const Operation> OperationStream::next()
{
    std::unique_lock lock(m_mutex);
    const int chunks = static_cast<int>(m_chunks.size());
    // Releasing the held chunk invalidates the span returned last time. The chunk becomes free
    // again, so a waiting producer is woken.
    if (m_holding) {
        m_holding = false;
        m_read = (m_read + 1) % chunks;
        if (m_producerWaits)
            m_changed.notify_all();
    }
    m_consumerWaits = true;
    m_changed.wait(lock, [&] { return m_ready > 0 || m_done || m_cancelled; });
    m_consumerWaits = false;
    // After cancel, chunks that are still ready are dropped and the result is empty.
    if (m_ready == 0 || m_cancelled)
        return {};
    --m_ready;
    // The chunk at m_read stays held until the next call, so the producer cannot overwrite it
    // while it is being read.
    m_holding = true;
    const Chunk& chunk = m_chunks[std::size_t(m_read)];
    return {chunk.operations.data(), static_cast<std::size_t>(chunk.size)};
}

} // namespace core
