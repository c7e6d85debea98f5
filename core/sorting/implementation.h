#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace core {

// How a run sorts. Optimised takes the tab's fast kernels; Textbook its definition as a
// textbook writes it, the body the counting runs observe, run without observer. Both announce
// the same passes and steps and leave the same array.
enum class Implementation : int { Optimised = 0, Textbook = 1 };

inline constexpr int ImplementationCount = 2;

// What a reader sees of an implementation: a German caption and a lower-case ASCII word for
// the command line and files.
struct ImplementationInfo
{
    Implementation implementation;
    const char* caption;
    const char* name;
};

// Indexed by the Implementation value.
inline constexpr std::array<ImplementationInfo, ImplementationCount> Implementations = {{
    {Implementation::Optimised, "optimiert", "optimiert"},
    {Implementation::Textbook, "Lehrbuch", "lehrbuch"},
}};

// The entry of a valid implementation.
constexpr const ImplementationInfo& implementationInfo(Implementation implementation)
{
    return Implementations[static_cast<std::size_t>(implementation)];
}

// The implementation whose command-line word is `name` (exact, lower case), if any.
constexpr std::optional<Implementation> implementationByName(std::string_view name)
{
    for (const ImplementationInfo& info : Implementations)
        if (name == info.name)
            return info.implementation;
    return std::nullopt;
}

} // namespace core
