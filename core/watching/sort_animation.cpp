/*
 * Replays a run's operations from an OperationStream onto an AnimationState. peek pulls spans of
 * operations, and apply changes the state for each one. read and write resolve places:
 * non-negative places are array indices, Held is the value set aside, and other negative places
 * map through secondFieldIndex to the second field, or to m_slots beyond its n places. advance
 * stops after the requested number of counted operations, and reset replaces the stream with a new
 * run.
 */
#include "core/watching/sort_animation.h"

#include "core/sorting/sort_observer.h"

#include <utility>

namespace core {

SortAnimation::SortAnimation(Algorithm algorithm, std::vector<std::int32_t> input,
                             StreamCapacity capacity)
    : m_algorithm(algorithm), m_input(std::move(input)), m_capacity(capacity)
{
    reset();
}

void SortAnimation::reset()
{
    // The old producer ends before the new one starts, so that two never compete.
    m_stream.reset();
    // The old span pointed into the destroyed stream's chunks and must not be read.
    m_pending = {};
    m_position = 0;
    m_slots.clear();
    m_held = 0;
    m_state = AnimationState{};
    m_state.values = m_input;
    m_state.second.assign(m_input.size(), 0);
    m_state.secondUsed.assign(m_input.size(), 0);
    // The input is passed by value, so the new run sorts its own copy and m_input stays the point
    // that reset returns to.
    m_stream = std::make_unique<OperationStream>(m_algorithm, m_input, m_capacity);
}

const Operation* SortAnimation::peek()
{
    // After finish the stream is cancelled, so it is not asked for more.
    if (m_state.finished)
        return nullptr;
    // Refills once the current span is used up. An empty span from next() means the run has ended.
    while (m_position == m_pending.size()) {
        m_pending = m_stream->next();
        m_position = 0;
        if (m_pending.empty()) {
            finish();
            return nullptr;
        }
    }
    // The pointer stays valid until the next refill, because next() keeps the chunk held until
    // then.
    return &m_pending[m_position];
}

std::uint64_t SortAnimation::advance(std::uint64_t counted)
{
    std::uint64_t done = 0;
    while (done < counted) {
        const Operation* operation = peek();
        if (operation == nullptr)
            break;
        ++m_position;
        apply(*operation);
        done += isCounted(*operation) ? 1 : 0;
    }
    // What the definition says of the state it has reached shows with the last operation, and
    // the end shows as soon as nothing is left.
    while (const Operation* operation = peek()) {
        // Applies the trailing announcements, and by peeking again marks the animation finished
        // when nothing is left.
        if (operation->kind != OperationKind::SortedFront &&
            operation->kind != OperationKind::FinalFront && operation->kind != OperationKind::Split)
            break;
        ++m_position;
        apply(*operation);
    }
    return done;
}

std::uint64_t SortAnimation::advanceToNextPass()
{
    std::uint64_t done = 0;
    while (const Operation* operation = peek()) {
        ++m_position;
        apply(*operation);
        done += isCounted(*operation) ? 1 : 0;
        // Stops right after a Pass, so the state shows the new pass with its announcements
        // cleared.
        if (operation->kind == OperationKind::Pass)
            break;
    }
    return done;
}

void SortAnimation::finish()
{
    AnimationState& s = m_state;
    s.finished = true;
    // A finished run shows the whole array as final, with every per-pass mark cleared.
    s.finalFront = static_cast<int>(s.values.size());
    s.first = s.other = s.heldFrom = -1;
    s.rangeLo = s.rangeHi = s.pivot = s.split = s.gap = -1;
    s.runsLo = s.runsMid = s.runsHi = s.bucket = s.counted = -1;
    // Ends and joins the producer thread, which has already stopped or has only its end left to
    // signal.
    m_stream->cancel();
}

std::int32_t SortAnimation::read(int place) const
{
    if (place >= 0)
        return m_state.values[std::size_t(place)];
    if (place == Held)
        return m_held;
    const int k = secondFieldIndex(place);
    if (k < static_cast<int>(m_state.second.size()))
        return m_state.second[std::size_t(k)];
    const auto found = m_slots.find(k);
    // A slot that has never been written reads as 0.
    return found == m_slots.end() ? 0 : found->second;
}

void SortAnimation::write(int place, std::int32_t value)
{
    if (place >= 0) {
        m_state.values[std::size_t(place)] = value;
    } else if (place == Held) {
        m_held = value;
    } else {
        const int k = secondFieldIndex(place);
        if (k < static_cast<int>(m_state.second.size())) {
            m_state.second[std::size_t(k)] = value;
            m_state.secondUsed[std::size_t(k)] = 1;
        } else {
            // Places beyond the second field's n places go into the map, so memory grows only with
            // the slots actually touched.
            m_slots[k] = value;
        }
    }
}

void SortAnimation::apply(const Operation& operation)
{
    AnimationState& s = m_state;
    const int a = operation.a;
    const int b = operation.b;
    switch (operation.kind) {
    // A new pass clears the per-pass announcements. heldFrom, sortedFront and finalFront carry
    // over.
    case OperationKind::Pass:
        s.pass = static_cast<std::uint32_t>(a);
        s.step = 0;
        s.rangeLo = s.rangeHi = s.pivot = s.split = s.gap = -1;
        s.runsLo = s.runsMid = s.runsHi = s.bucket = s.counted = -1;
        s.first = s.other = -1;
        break;
    case OperationKind::Step:
        s.step = static_cast<std::uint32_t>(a);
        break;
    case OperationKind::Compare:
        ++s.comparisons;
        s.last = operation.kind;
        s.first = a;
        s.other = b;
        break;
    case OperationKind::Exchange: {
        ++s.exchanges;
        // Swaps through read and write, so it works for any kind of place.
        const std::int32_t x = read(a);
        write(a, read(b));
        write(b, x);
        s.last = operation.kind;
        s.first = a;
        s.other = b;
        break;
    }
    // Moving a value to or from Held only tracks heldFrom and is not counted, which matches
    // isCounted.
    case OperationKind::Move:
        write(b, read(a));
        if (b == Held) {
            s.heldFrom = a;
        } else if (a == Held) {
            s.heldFrom = -1;
        } else {
            ++s.exchanges;
            s.last = operation.kind;
            s.first = a;
            s.other = b;
        }
        break;
    case OperationKind::Range:
        s.rangeLo = a;
        s.rangeHi = b;
        break;
    case OperationKind::Pivot:
        s.pivot = a;
        s.heldFrom = a;
        // The pivot's value is set aside as the held value, and heldFrom points at its place.
        m_held = read(a);
        break;
    case OperationKind::Split:
        s.split = a;
        break;
    case OperationKind::Gap:
        s.gap = a;
        break;
    case OperationKind::Runs:
        s.runsLo = a;
        s.runsMid = b;
        s.runsHi = operation.c;
        // An odd pass number means the runs lie in the array; an even one means they lie in the
        // second field.
        s.runsInArray = s.pass % 2 == 1;
        break;
    case OperationKind::Bucket:
        s.bucket = a;
        break;
    case OperationKind::Counted:
        s.counted = a;
        // Copies the counted place's value into slot b of the second field.
        write(secondField(b), read(a));
        break;
    case OperationKind::SortedFront:
        s.sortedFront = a;
        break;
    case OperationKind::FinalFront:
        s.finalFront = a;
        break;
    }
}

} // namespace core
