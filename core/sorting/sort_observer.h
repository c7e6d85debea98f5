#pragma once

// What a sort run tells the object it is given, its progress or observer.
//
// Every run announces pass(p) for p = 1, 2, 3, ... and, after each, the steps of that pass
// (step(i), or steps(first, last) where the progress takes ranges); the README's table says
// what a pass and a step are for each tab. Both are 32-bit, since a run of up to
// MaxRunElements elements has as many passes and steps.
//
// An observer that has any of the hooks below sees the run's definition, written once per tab
// as a plain textbook body, which calls the hooks where the definition compares, exchanges,
// moves, or has something to show besides. Every hook is optional: one the observer lacks
// compiles to nothing, and a progress with none of them (NoProgress, the window's) takes the
// optimised kernels instead, which announce the same passes and steps and leave the same
// result but report nothing else, unless the run is asked for Implementation::Textbook (see
// sortRun), which gives it the textbook body.
//
// Places. A hook names an element by its place: 0..n-1 is the array (0-based, a[0] being
// element 1); secondField(k) is place k of the tab's second field (Merge-Sort's buffer,
// Field-Sort's field, Bucket-Sort's buckets laid out one after another, Index-Sort's count
// table with slot = value minus the smallest value, the byte-wise passes' buffer); Held is
// the one value a definition holds aside in a variable (the element Minimax- and Shell-Sort
// insert, Quick-Sort's pivot).
//
// Counted hooks (OperationCounter counts them, as the README's table says):
//   compared(i, j)  the elements at places i and j are compared, named in the order the
//                   definition writes them.
//                   Bubble: (i-1, i) and (n-i-1, n-i) at step i. Minimax: (j-1, Held).
//                   Simple: (j, i). Shell: (j-gap, Held). Quick: the median of three
//                   (mid, lo), (hi, mid), (mid, lo), then (i, Held) for the left scan and
//                   (Held, j) for the right one. Bucket: (j-1, secondField(k)), element k of
//                   the buckets being inserted. Merge: the two runs' front elements, in the
//                   field the pass reads. Field: (j, i).
//   exchanged(i, j) the elements at places i and j trade places (Bubble, Simple, Quick).
//   moved(from, to) the element at `from` is written to `to`; `from` keeps its copy until
//                   something overwrites it. Minimax and Shell: (k, Held) takes the element
//                   to insert, (j-1, j) or (j-gap, j) shifts a greater one, (Held, j) puts it
//                   in the hole; moves to or from Held are not counted. Bucket: (i,
//                   secondField(p)) into its bucket, (secondField(k), j) back, and shifts.
//                   Index: (secondField(slot), k) writes a counted value; its byte-wise
//                   passes move between the array and secondField. Merge: every element
//                   written, between the array and secondField, and the final copy back.
//                   Field: (i, secondField(rank)), then the copy back.
//
// Annotations (nothing counts them), each after its pass is announced and before the work it
// describes; ranges are half-open, [lo, hi):
//   range(lo, hi)        Quick: the range this pass takes up.
//   pivot(i)             Quick: after the median of three, the element at i is the pivot; the
//                        scans compare with its copy, Held.
//   split(mid)           Quick: the partition leaves the parts [lo, mid) and [mid, hi).
//   gap(g)               Shell: the pass's gap; the chain of the element i being inserted is
//                        i, i-g, i-2g, ... down to i mod g.
//   runs(lo, mid, hi)    Merge: [lo, mid) and [mid, hi) of the field the pass reads (the array
//                        in odd passes, secondField in even ones) are merged into [lo, hi) of
//                        the other.
//   bucket(b)            Bucket: pass 1, the next element moved goes into bucket b; pass 2,
//                        bucket b's elements are inserted next (empty buckets are skipped).
//   counted(i, slot)     Index: pass 1 counts the element at i in the table's slot.
//   sortedFront(k)       Minimax: a[0..k-1] is in order; this pass inserts element k.
//   finalFront(k)        a[0..k-1] hold their final values: Simple after each pass, Bucket
//                        after each bucket.
//
// Bubble-Sort's pairs both run towards the middle, carrying the greatest values from the front
// and the smallest from the back there, so no end of its array is final before the run is:
// it has only compared and exchanged. Field-Sort's moved names each element's rank.

#include <cstdint>
#include <type_traits>

namespace core {

// The value a definition holds aside in a variable.
inline constexpr int Held = -1;

// Place k of the second field, and back.
constexpr int secondField(int k)
{
    return -2 - k;
}

constexpr bool isSecondField(int place)
{
    return place <= -2;
}

constexpr int secondFieldIndex(int place)
{
    return -2 - place;
}

// A progress sink that wants nothing; with it the notifications compile away.
struct NoProgress
{
    void pass(std::uint32_t) {}
    void step(std::uint32_t) {}
};

namespace detail {

// Calls each hook where the observer has it; elsewhere nothing. A statement of its own next to
// what it reports, never wrapped around it, so that without the hook the code compiles
// exactly as without the call.
template <class O> inline void noteCompare(O& o, int i, int j)
{
    if constexpr (requires { o.compared(i, j); })
        o.compared(i, j);
}

template <class O> inline void noteExchange(O& o, int i, int j)
{
    if constexpr (requires { o.exchanged(i, j); })
        o.exchanged(i, j);
}

template <class O> inline void noteMove(O& o, int from, int to)
{
    if constexpr (requires { o.moved(from, to); })
        o.moved(from, to);
}

template <class O> inline void noteRange(O& o, int lo, int hi)
{
    if constexpr (requires { o.range(lo, hi); })
        o.range(lo, hi);
}

template <class O> inline void notePivot(O& o, int i)
{
    if constexpr (requires { o.pivot(i); })
        o.pivot(i);
}

template <class O> inline void noteSplit(O& o, int mid)
{
    if constexpr (requires { o.split(mid); })
        o.split(mid);
}

template <class O> inline void noteGap(O& o, int g)
{
    if constexpr (requires { o.gap(g); })
        o.gap(g);
}

template <class O> inline void noteRuns(O& o, int lo, int mid, int hi)
{
    if constexpr (requires { o.runs(lo, mid, hi); })
        o.runs(lo, mid, hi);
}

template <class O> inline void noteBucket(O& o, int b)
{
    if constexpr (requires { o.bucket(b); })
        o.bucket(b);
}

template <class O> inline void noteCounted(O& o, int i, int slot)
{
    if constexpr (requires { o.counted(i, slot); })
        o.counted(i, slot);
}

template <class O> inline void noteSortedFront(O& o, int k)
{
    if constexpr (requires { o.sortedFront(k); })
        o.sortedFront(k);
}

template <class O> inline void noteFinalFront(O& o, int k)
{
    if constexpr (requires { o.finalFront(k); })
        o.finalFront(k);
}

// Whether an observer has any hook of the vocabulary, and so takes the runs' definitions.
template <class Progress>
inline constexpr bool observesDefinition = requires(std::remove_reference_t<Progress>& o)
{
    o.compared(0, 0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.exchanged(0, 0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.moved(0, 0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.range(0, 0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.pivot(0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.split(0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.gap(0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.runs(0, 0, 0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.bucket(0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.counted(0, 0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.sortedFront(0);
}
|| requires(std::remove_reference_t<Progress>& o)
{
    o.finalFront(0);
};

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

// A progress without hooks seen as an observer of the definition, so that a run takes its
// textbook body: passes and steps reach the progress, the hook only makes the run choose.
template <class Progress> class TextbookProgress
{
public:
    explicit TextbookProgress(Progress& progress) : m_progress(progress) {}

    void pass(std::uint32_t p) { m_progress.pass(p); }
    void step(std::uint32_t i) { m_progress.step(i); }
    void compared(int, int) {}

private:
    Progress& m_progress;
};

} // namespace detail

} // namespace core
