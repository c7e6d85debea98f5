#include "core/text/number_text.h"

#include <charconv>

namespace core {

std::string fixedNumber(double value, int decimals)
{
    // to_chars rather than printf, which would follow a locale's decimal comma. The buffer
    // holds the widest finite double with any decimals a caller here asks for.
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

} // namespace core
