#pragma once

// The nine algorithms as their definitions state them, written as plainly as possible: one
// comparison where the definition compares, one exchange or move where it exchanges or moves,
// and the pass and step announcements where the definition puts them. The program's own runs
// may do the same work in any way the machine allows; the definition test holds them to what
// these produce. Nothing here is tuned, and nothing here may be, since it is the yardstick.
//
// a[0] is element 1. Every function announces through an Observer with pass(p), step(i),
// compared() and exchanged(), and returns the last pass.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace reference {

using Array = std::vector<std::int32_t>;

// Ciura's gaps continued by factor 2.25, as the definition of Shell-Sort lists them.
inline constexpr int ShellGaps[] = {1, 4, 10, 23, 57, 132, 301, 701, 1577, 3548, 7983, 17961};

// How far apart values may lie for Index-Sort to count them in one table.
inline constexpr std::int64_t IndexSpan = std::int64_t{1} << 25;

// Compares a[x] > a[y] (0-based) and exchanges them when it holds.
template <class Observer> void compareExchange(Array& a, int x, int y, Observer& o)
{
    o.compared();
    if (a[x] > a[y]) {
        std::swap(a[x], a[y]);
        o.exchanged();
    }
}

// Bubble-Sort from both ends: in pass p, for i = 1..n/2, the front pair (i, i+1), then the
// back pair (n-i, n+1-i); the run ends after the first pass without an exchange.
template <class Observer> std::uint32_t bubble(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    std::uint32_t p = 0;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        o.pass(++p);
        for (int i = 1; i <= n / 2; ++i) {
            o.step(static_cast<std::uint32_t>(i));
            for (const auto& [x, y] : {std::pair{i - 1, i}, std::pair{n - i - 1, n - i}}) {
                o.compared();
                if (a[x] > a[y]) {
                    std::swap(a[x], a[y]);
                    o.exchanged();
                    exchanged = true;
                }
            }
        }
    }
    return p;
}

// Straight insertion: pass k inserts element k+1 into the sorted front; moving a greater
// element one place back is a step (and a move).
template <class Observer> std::uint32_t minimax(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    if (n < 2) {
        o.pass(1);
        return 1;
    }
    for (int k = 1; k < n; ++k) {
        o.pass(static_cast<std::uint32_t>(k));
        const std::int32_t x = a[k];
        int j = k;
        std::uint32_t moved = 0;
        while (j > 0) {
            o.compared();
            if (!(a[j - 1] > x))
                break;
            a[j] = a[j - 1];
            o.exchanged();
            o.step(++moved);
            --j;
        }
        a[j] = x;
    }
    return static_cast<std::uint32_t>(n - 1);
}

// Pass i compares element i with every later element j (step j) and exchanges the two when
// element j is smaller.
template <class Observer> std::uint32_t simple(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    if (n < 2) {
        o.pass(1);
        return 1;
    }
    for (int i = 1; i < n; ++i) {
        o.pass(static_cast<std::uint32_t>(i));
        for (int j = i + 1; j <= n; ++j) {
            o.step(static_cast<std::uint32_t>(j));
            compareExchange(a, i - 1, j - 1, o);
        }
    }
    return static_cast<std::uint32_t>(n - 1);
}

// One pass per gap below n, largest first: insertion among elements gap apart; inserting
// element i (i = gap+1..n) is step i.
template <class Observer> std::uint32_t shell(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    std::vector<int> gaps;
    for (const int gap : ShellGaps)
        if (gap < n)
            gaps.insert(gaps.begin(), gap);
    if (gaps.empty()) {
        o.pass(1);
        return 1;
    }
    std::uint32_t p = 0;
    for (const int gap : gaps) {
        o.pass(++p);
        for (int i = gap; i < n; ++i) {
            o.step(static_cast<std::uint32_t>(i + 1));
            const std::int32_t x = a[i];
            int j = i;
            while (j >= gap) {
                o.compared();
                if (!(a[j - gap] > x))
                    break;
                a[j] = a[j - gap];
                o.exchanged();
                j -= gap;
            }
            a[j] = x;
        }
    }
    return p;
}

// One pass per range of at least two elements taken up: the median of the first, middle and
// last element goes to the middle; a range of two or three is then sorted, a longer one split
// by Hoare's partition around that median, every position a scan looks at being a step. The
// smaller part is taken up next, the larger waits on a stack.
template <class Observer> std::uint32_t quick(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    if (n < 2) {
        o.pass(1);
        return 1;
    }
    std::vector<std::pair<int, int>> waiting;
    int lo = 0;
    int hi = n - 1;
    std::uint32_t p = 0;
    for (;;) {
        o.pass(++p);
        const int mid = lo + (hi - lo) / 2;
        compareExchange(a, lo, mid, o);
        compareExchange(a, mid, hi, o);
        compareExchange(a, lo, mid, o);
        std::pair<int, int> next{0, -1};
        if (hi - lo >= 3) {
            const std::int32_t pivot = a[mid];
            int i = lo;
            int j = hi;
            for (;;) {
                for (;;) {
                    ++i;
                    o.step(static_cast<std::uint32_t>(i + 1));
                    o.compared();
                    if (!(a[i] < pivot))
                        break;
                }
                for (;;) {
                    --j;
                    o.step(static_cast<std::uint32_t>(j + 1));
                    o.compared();
                    if (!(pivot < a[j]))
                        break;
                }
                if (i >= j)
                    break;
                std::swap(a[i], a[j]);
                o.exchanged();
            }
            std::pair<int, int> small{lo, j};
            std::pair<int, int> large{j + 1, hi};
            if (small.second - small.first > large.second - large.first)
                std::swap(small, large);
            if (large.second > large.first) {
                if (small.second > small.first) {
                    waiting.push_back(large);
                    next = small;
                } else {
                    next = large;
                }
            }
        }
        if (next.second > next.first) {
            lo = next.first;
            hi = next.second;
        } else if (!waiting.empty()) {
            lo = waiting.back().first;
            hi = waiting.back().second;
            waiting.pop_back();
        } else {
            return p;
        }
    }
}

// Pass 1 puts element i into one of n buckets of equal width between the smallest and the
// greatest value (step i); pass 2 insertion-sorts the buckets' elements back into the array,
// bucket by bucket (step k = k-th element written).
template <class Observer> std::uint32_t bucket(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    if (n < 2) {
        o.pass(1);
        return 1;
    }
    std::int32_t lowest = a[0];
    std::int32_t highest = a[0];
    for (const std::int32_t v : a) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    const std::int64_t width = std::int64_t{highest} - lowest + 1;
    std::vector<Array> buckets(static_cast<std::size_t>(n));
    o.pass(1);
    for (int i = 0; i < n; ++i) {
        o.step(static_cast<std::uint32_t>(i + 1));
        buckets[static_cast<std::size_t>((std::int64_t{a[i]} - lowest) * n / width)].push_back(
            a[i]);
        o.exchanged();
    }
    o.pass(2);
    int k = 0;
    for (const Array& b : buckets) {
        const int start = k;
        for (const std::int32_t x : b) {
            int j = k;
            while (j > start) {
                o.compared();
                if (!(a[j - 1] > x))
                    break;
                a[j] = a[j - 1];
                o.exchanged();
                --j;
            }
            a[j] = x;
            o.exchanged();
            o.step(static_cast<std::uint32_t>(++k));
        }
    }
    return 2;
}

// Pass 1 counts every value at index value minus smallest (step i); pass 2 writes each value
// as often as counted, smallest first (step k = k-th element written). Values spread wider
// than the table are sorted byte by byte instead: pass 1 counts the four bytes, passes 2..5
// place every element by one byte, least significant first, sign bit flipped.
template <class Observer> std::uint32_t index(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    if (n < 2) {
        o.pass(1);
        return 1;
    }
    std::int32_t lowest = a[0];
    std::int32_t highest = a[0];
    for (const std::int32_t v : a) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    if (std::int64_t{highest} - lowest < IndexSpan) {
        std::vector<int> counts(static_cast<std::size_t>(std::int64_t{highest} - lowest + 1));
        o.pass(1);
        for (int i = 0; i < n; ++i) {
            o.step(static_cast<std::uint32_t>(i + 1));
            ++counts[static_cast<std::size_t>(std::int64_t{a[i]} - lowest)];
        }
        o.pass(2);
        int k = 0;
        for (std::size_t v = 0; v < counts.size(); ++v)
            for (int c = 0; c < counts[v]; ++c) {
                a[static_cast<std::size_t>(k++)] =
                    static_cast<std::int32_t>(lowest + std::int64_t(v));
                o.exchanged();
                o.step(static_cast<std::uint32_t>(k));
            }
        return 2;
    }
    const auto key = [](std::int32_t v, int byte) {
        return ((static_cast<std::uint32_t>(v) ^ 0x80000000u) >> (8 * byte)) & 0xFFu;
    };
    o.pass(1);
    for (int i = 0; i < n; ++i)
        o.step(static_cast<std::uint32_t>(i + 1));
    // The placements go back and forth between the array and a second field, so the array
    // holds every other intermediate order, and after the fourth the result.
    Array second(a.size());
    Array* from = &a;
    Array* to = &second;
    for (int byte = 0; byte < 4; ++byte) {
        o.pass(static_cast<std::uint32_t>(byte + 2));
        std::vector<Array> piles(256);
        for (const std::int32_t v : *from)
            piles[key(v, byte)].push_back(v);
        int k = 0;
        for (const Array& pile : piles)
            for (const std::int32_t v : pile) {
                (*to)[static_cast<std::size_t>(k++)] = v;
                o.exchanged();
                o.step(static_cast<std::uint32_t>(k));
            }
        std::swap(from, to);
    }
    return 5;
}

// Bottom-up: pass p merges neighbouring sorted runs of width 2^(p-1) through a second field
// (step k = writing position k), equal elements from the left run first; after an odd number
// of passes the result is copied back (n more moves, no steps).
template <class Observer> std::uint32_t merge(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    if (n < 2) {
        o.pass(1);
        return 1;
    }
    // Back and forth between the array and a second field, as the definition has it: the
    // array holds the runs of every other width.
    Array second(a.size());
    Array* from = &a;
    Array* to = &second;
    std::uint32_t p = 0;
    for (int width = 1; width < n; width *= 2) {
        o.pass(++p);
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n);
            const int hi = std::min(mid + width, n);
            int i = lo;
            int j = mid;
            for (int k = lo; k < hi; ++k) {
                bool right = i >= mid;
                if (i < mid && j < hi) {
                    o.compared();
                    right =
                        (*from)[static_cast<std::size_t>(j)] < (*from)[static_cast<std::size_t>(i)];
                }
                (*to)[static_cast<std::size_t>(k)] =
                    (*from)[static_cast<std::size_t>(right ? j++ : i++)];
                o.exchanged();
                o.step(static_cast<std::uint32_t>(k + 1));
            }
        }
        std::swap(from, to);
    }
    if (from != &a) {
        a = *from;
        for (int k = 0; k < n; ++k)
            o.exchanged();
    }
    return p;
}

// Pass i compares element i with every element j = 1..n (step j) and writes it to its final
// place in a second field: the number of smaller elements plus the equal ones before it. The
// field is copied back at the end (n more moves).
template <class Observer> std::uint32_t field(Array& a, Observer& o)
{
    const int n = static_cast<int>(a.size());
    if (n < 1) {
        o.pass(1);
        return 1;
    }
    Array out(a.size());
    for (int i = 0; i < n; ++i) {
        o.pass(static_cast<std::uint32_t>(i + 1));
        int rank = 0;
        for (int j = 0; j < n; ++j) {
            o.step(static_cast<std::uint32_t>(j + 1));
            o.compared();
            if (a[j] < a[i] || (a[j] == a[i] && j < i))
                ++rank;
        }
        out[static_cast<std::size_t>(rank)] = a[i];
        o.exchanged();
    }
    a = out;
    for (int k = 0; k < n; ++k)
        o.exchanged();
    return static_cast<std::uint32_t>(n);
}

} // namespace reference
