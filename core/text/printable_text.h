#pragma once

#include <string>
#include <string_view>

namespace core {

// Text from outside (a file name, an argument) made safe to show on a terminal, in a message
// box or in an XML document: valid UTF-8 stays as it is, control characters (C0, DEL and C1)
// become a backslash and three octal digits as a shell's $'…' would read them ("\001",
// "\033"), and every byte that is not part of valid UTF-8 becomes U+FFFD. A backslash stays
// a backslash.
std::string printableText(std::string_view text);

// text as one word that a shell reads back as it is, and that is printable as printableText's
// result is: unquoted where it holds only letters, digits and _./,=:+-, in '…' where it holds
// other printable characters, and in $'…' with octal escapes for control characters and
// bytes that are not UTF-8.
std::string shellWord(std::string_view text);

} // namespace core
