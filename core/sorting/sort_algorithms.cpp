#include "core/sorting/sort_algorithms.h"

namespace core {

namespace {

// A count as a German reader writes it, with a point between thousands: 10.000.000.
std::string germanCount(std::int64_t value)
{
    // The magnitude as unsigned, so that the smallest value has one too.
    std::uint64_t rest =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string reversed;
    for (int digits = 0; digits == 0 || rest > 0; ++digits, rest /= 10) {
        if (digits > 0 && digits % 3 == 0)
            reversed += '.';
        reversed += static_cast<char>('0' + rest % 10);
    }
    if (value < 0)
        reversed += '-';
    return {reversed.rbegin(), reversed.rend()};
}

} // namespace

std::optional<std::string> cannotSort(Algorithm algorithm, std::int64_t n)
{
    const auto index = static_cast<int>(algorithm);
    if (index < 0 || index >= AlgorithmCount)
        return "Einen Algorithmus mit der Nummer " + std::to_string(index) + " gibt es nicht.";
    if (n < 0)
        return "Die Zahl der Elemente kann nicht negativ sein (" + germanCount(n) + ").";
    if (n > MaxRunElements)
        return std::string(algorithmInfo(algorithm).caption) + " sortiert höchstens " +
               germanCount(MaxRunElements) + " Elemente, nicht " + germanCount(n) + ".";
    return std::nullopt;
}

} // namespace core
