#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace core {

// A file the program writes its results to: chosen and checked before the work starts, written
// once at the end. What the path names decides how, so that nothing is lost that is not ours to
// replace:
// - a regular file, or nothing yet: the content goes to a temporary file in the same folder,
//   which is then renamed over the path, so the path holds either the earlier file or the
//   complete new one, never a part; an earlier file's mode, and its owner and group where the
//   user may set them, carry over;
// - a symbolic link: followed, so that the file it points to is replaced and the link stays;
// - anything else that exists (a character or block device, a FIFO, a socket, /dev/stdout,
//   /dev/fd/N and so a shell's process substitution): opened at once and written directly,
//   never replaced.
class OutputFile
{
public:
    // Decides how path is written and checks, as a shell redirection would judge, that the user
    // may write it; opens at once what is written directly. A FIFO without a reader waits for
    // one, after calling waiting. Returns why path cannot be written, in German.
    static std::variant<OutputFile, std::string> open(const std::string& path,
                                                      const std::function<void()>& waiting = {});

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Writes content, once. When noteAfterwards is not empty it becomes the interrupt note (see
    // setInterruptNote) in the same instant as the content is complete at the path. Returns why
    // the write failed, in German (a temporary file is then removed), or nothing.
    std::optional<std::string> write(std::string_view content,
                                     std::string_view noteAfterwards = {});

    // The path as given.
    const std::string& path() const { return m_path; }
    // Whether the content is written directly rather than through a temporary file.
    bool writesDirectly() const { return m_fd >= 0; }
    // Whether a regular file stands at the path (or where its link points), which a failed
    // write leaves as it was.
    bool replacesEarlierFile() const { return m_earlierFile; }

private:
    OutputFile(std::string path, std::string target, int fd, bool earlierFile);

    std::string m_path;
    // The file that is replaced: the path with its links followed.
    std::string m_target;
    // What is written directly, or -1.
    int m_fd = -1;
    bool m_earlierFile = false;
};

// Writes content to path as OutputFile does (a regular file replaced atomically, anything else
// written directly). SIGINT and SIGTERM arriving meanwhile remove the temporary file before the
// program ends. Returns why it failed, in German, or nothing.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view content);

// For a program that owns its process: from now on SIGINT and SIGTERM end it as the signal
// would (a shell then shows status 130 or 143), after removing a temporary file being written
// and printing the interrupt note on standard error. A signal the program was started with
// ignored stays ignored, as a shell expects of background jobs.
void endOnInterrupt();

// The text printed when SIGINT or SIGTERM ends the program from now on (a line, with its line
// break); at most 1000 bytes. Safe to call at any time, also while a signal may arrive.
void setInterruptNote(std::string_view note);

} // namespace core
