// Fuzzes the reader of the user's arrays. Whatever the bytes, parseArrays must neither crash
// nor read out of bounds, and what it answers must hold together: the same answer when the text
// comes in pieces, arrays within the limits and read back the same when written plainly again,
// or a problem at a place the text has, told in printable text.
#include "core/files/array_file.h"
#include "core/text/printable_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameAnswer(const std::variant<core::ArrayData, core::ReadProblem>& a,
                const std::variant<core::ArrayData, core::ReadProblem>& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* data = std::get_if<core::ArrayData>(&a)) {
        const auto& other = std::get<core::ArrayData>(b);
        return data->arrays == other.arrays && data->elements == other.elements &&
               data->values == other.values;
    }
    const auto& problem = std::get<core::ReadProblem>(a);
    const auto& other = std::get<core::ReadProblem>(b);
    return problem.line == other.line && problem.column == other.column &&
           problem.message == other.message;
}

void checkAnswer(std::string_view text, const core::ArrayLimits& limits, std::size_t pieceBytes)
{
    const auto result = core::parseArrays(text, limits);
    // A file comes in pieces; where they end must change nothing.
    check(sameAnswer(result, core::detail::parseInPieces(text, pieceBytes, limits)));
    if (const auto* problem = std::get_if<core::ReadProblem>(&result)) {
        check(!problem->cancelled && !problem->message.empty());
        check((problem->line == 0) == (problem->column == 0));
        check(problem->line <= std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
        // Shown in message boxes and on terminals as it is.
        const std::string described = core::describeProblem("„x“", "„x“", *problem);
        check(core::printableText(described) == described);
        return;
    }
    const auto& data = std::get<core::ArrayData>(result);
    check(data.arrays >= 1 && data.arrays <= limits.maxArrays);
    check(data.elements >= core::MinReadElements && data.elements <= limits.maxElements);
    check(data.values.size() == std::size_t(data.arrays) * std::size_t(data.elements));

    // Separated by a comma and a blank, which no line of two numbers can take for one.
    std::string plain;
    for (int r = 1; r <= data.arrays; ++r) {
        for (const std::int32_t value : data.array(r))
            plain += std::to_string(value) + ", ";
        plain.back() = '\n';
    }
    const auto again = core::parseArrays(plain, limits);
    const auto* same = std::get_if<core::ArrayData>(&again);
    check(same && same->arrays == data.arrays && same->elements == data.elements &&
          same->values == data.values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const std::size_t pieceBytes = 1 + size % 13;
    checkAnswer(text, {}, pieceBytes);
    // Small limits, so that short inputs reach them too.
    checkAnswer(text, {3, 4}, pieceBytes);
    // The first array alone, as "Sortierablauf" takes it.
    checkAnswer(text, {3, 4, true}, pieceBytes);
    return 0;
}
