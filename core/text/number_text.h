#pragma once

#include <string>

namespace core {

// A number with the given decimals and a '.' decimal point, whatever the locale: "2.50".
std::string fixedNumber(double value, int decimals);

} // namespace core
