#pragma once

#include "core/sorting/sort_observer.h"

#include <cstdint>

namespace core {

// An observer that counts what the definitions compare, exchange and move (see
// core/sorting/sort_observer.h) and ignores passes, steps and annotations.
struct OperationCounter
{
    void pass(std::uint32_t) {}
    void step(std::uint32_t) {}
    void compared(int, int) { ++comparisons; }
    void exchanged(int, int) { ++exchanges; }
    // Taking the element to insert into a variable and putting it back complete the shifts,
    // which are the moves.
    void moved(int from, int to)
    {
        if (from != Held && to != Held)
            ++exchanges;
    }

    std::uint64_t comparisons = 0;
    // Exchanges for the algorithms that swap, moves for those that move (see each run).
    std::uint64_t exchanges = 0;
};

// An observer that watches nothing but, having the hooks, takes each run's definition as
// OperationCounter does: the definition as a textbook writes it at its own speed, the
// textbook implementation and the baseline every fast kernel is held to.
struct PlainDefinition
{
    void pass(std::uint32_t) {}
    void step(std::uint32_t) {}
    void compared(int, int) {}
    void exchanged(int, int) {}
    void moved(int, int) {}
};

} // namespace core
