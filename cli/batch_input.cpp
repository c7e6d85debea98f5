/*
 * Loads the arrays named by --eingabe, from a file or from the given descriptor when the name is
 * "-". On success it rewrites the options to one run per loaded array and one size, marked
 * core::Loaded; on a read problem it hands that problem to core::describeProblem with the source
 * named for the message, printable and in quotes.
 */
#include "cli/batch_input.h"

#include "core/arrays/shapes.h"
#include "core/files/array_file.h"
#include "core/text/printable_text.h"

namespace batch {

std::optional<std::string> readInput(Options& options, int stdinFd)
{
    const core::ArrayLimits limits{core::MaxArrays, MaxBatchElements};
    const bool standardInput = options.input == "-";
    auto result = standardInput ? core::readArraysFrom(stdinFd, limits)
                                : core::readArrayFile(options.input, limits);
    if (const auto* problem = std::get_if<core::ReadProblem>(&result)) {
        const std::string name = "„" + core::printableText(options.input) + "“";
        return standardInput
                   ? core::describeProblem("die Standardeingabe", "Standardeingabe", *problem)
                   : core::describeProblem(name, name, *problem);
    }
    // The ReadProblem case has already returned, so the variant holds ArrayData here; behind a
    // shared pointer, every copy of the options shares this one set of arrays.
    auto arrays = std::make_shared<core::ArrayData>(std::get<core::ArrayData>(std::move(result)));
    options.runs = arrays->arrays;
    options.sizes = {arrays->elements};
    options.presorts = {core::Loaded};
    options.arrays = std::move(arrays);
    return std::nullopt;
}

std::string arraysSource(const Options& options, std::uint64_t seed)
{
    if (options.input.empty())
        return "Startwert " + std::to_string(seed);
    if (options.input == "-")
        return "Standardeingabe";
    return "Datei „" + core::printableText(options.input) + "“";
}

} // namespace batch
