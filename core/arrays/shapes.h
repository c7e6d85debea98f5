#pragma once

#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace core {

// The batch runner's input shapes beyond the window's four presort modes, numbered after them.
// Their values come from the window's random range, -N..N-1, arranged into the shape.
// Ascending up to the middle, then descending.
inline constexpr PresortMode OrganPipe{4};
// Ascending runs ("teeth") of round(sqrt(N)) elements, each starting afresh.
inline constexpr PresortMode Sawtooth{5};
// Ascending, then N/100 exchanges of two elements at random places.
inline constexpr PresortMode NearlySorted{6};
// Each element one of 16 values spread evenly over the range (fewer where 2N < 16).
inline constexpr PresortMode FewValues{7};

// The window's four and the batch runner's four.
inline constexpr int PresortModeCount = 8;

// Arrays the user gave rather than drew (a file, standard input, the clipboard). Outside
// PresortModeCount, so that no option names it; word and caption are LoadedWord.
inline constexpr PresortMode Loaded{8};
inline constexpr const char* LoadedWord = "geladen";

// The command-line and file words of every presort mode, indexed by PresortMode.
inline constexpr std::array<const char*, PresortModeCount> PresortWords = {
    "zufall",      "aufsteigend", "absteigend",    "gleich",
    "orgelpfeife", "saegezahn",   "fast-sortiert", "wenige-werte"};

// Every presort mode as a reader would name it, indexed by PresortMode: the window's captions
// for its four.
inline constexpr std::array<const char*, PresortModeCount> PresortCaptions = {
    "Zufall",   "Aufsteigend Sortiert", "Absteigend Sortiert", "gleiche Elemente", "Orgelpfeife",
    "Sägezahn", "Fast sortiert",        "Wenige Werte"};

// How many distinct values FewValues draws from.
inline constexpr int FewValuesCount = 16;

// Fills a[0..n-1] as fillPresort fills one array in mode, drawing the same values in the same
// order from generator; scratch (n entries) is written for OrganPipe only.
template <class Generator>
void fillPresortArray(std::int32_t* a, int n, PresortMode mode, Generator& generator,
                      std::int32_t* scratch)
{
    if (static_cast<int>(mode) < static_cast<int>(OrganPipe)) {
        fillArray(a, n, static_cast<int>(mode), generator);
        return;
    }
    const auto valueBound = static_cast<std::uint32_t>(2 * n);
    const auto drawValues = [&](std::int32_t* into) {
        for (int i = 0; i < n; ++i)
            into[i] = static_cast<std::int32_t>(generator.draw(valueBound)) - n;
    };
    if (mode == OrganPipe) {
        // Every other value of the sorted draw climbs from the front, the rest from the
        // back, so both slopes span the whole range and the largest value stands in the
        // middle.
        drawValues(scratch);
        std::sort(scratch, scratch + n);
        int front = 0;
        int back = n - 1;
        for (int k = 0; k < n; ++k)
            a[k % 2 == 0 ? front++ : back--] = scratch[k];
    } else if (mode == Sawtooth) {
        const int tooth = std::max(1, static_cast<int>(std::lround(std::sqrt(double(n)))));
        drawValues(a);
        for (int start = 0; start < n; start += tooth)
            std::sort(a + start, a + std::min(n, start + tooth));
    } else if (mode == NearlySorted) {
        drawValues(a);
        std::sort(a, a + n);
        for (int k = 0; k < n / 100; ++k) {
            const auto i = generator.draw(static_cast<std::uint32_t>(n));
            const auto j = generator.draw(static_cast<std::uint32_t>(n));
            std::swap(a[i], a[j]);
        }
    } else if (mode == FewValues) {
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::int64_t>(generator.draw(FewValuesCount));
            a[i] = static_cast<std::int32_t>(k * 2 * n / FewValuesCount) - n;
        }
    }
}

// Fills elements 1..ElementCount of UnsortedArrays arrays 1..ArrayCount in mode: the window's
// modes exactly as the window fills them (fillArrays), the others as described above. Draws
// go array by array, so one seed gives the same arrays every time.
template <class Generator>
void fillPresort(ArrayStore& store, PresortMode mode, Generator& generator)
{
    const int arrays = detail::usedArrays(store);
    const int n = detail::usedElements(store);
    std::vector<std::int32_t> scratch(mode == OrganPipe ? static_cast<std::size_t>(n) : 0);
    for (int r = 1; r <= arrays; ++r)
        fillPresortArray(store.UnsortedArrays.array(r), n, mode, generator, scratch.data());
}

} // namespace core
