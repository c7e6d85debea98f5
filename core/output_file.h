#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Whether a file can be created at path: the folder exists, path is no folder itself, and a
// file can be created in the folder (tried with a temporary file that is removed at once).
// Returns why not, in German, or nothing when it can.
std::optional<std::string> checkOutputPath(const std::string& path);

// Writes content to a temporary file in path's folder, flushes it to the disk and renames it
// to path, so that path holds either the earlier file or the complete new one, never a part.
// SIGINT and SIGTERM arriving meanwhile remove the temporary file before the program ends.
// Returns why it failed, in German (the temporary file is then removed), or nothing.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view content);

} // namespace core
