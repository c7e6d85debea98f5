#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <variant>

namespace core {

// A file the program writes its results to: chosen and checked before the work starts, written
// once at the end. What the path names decides how, so that nothing is lost that is not ours to
// replace:
// - a regular file, or nothing yet: the content goes to a temporary file in the same folder,
//   which is then renamed over the path, so the path holds either the earlier file or the
//   complete new one, never a part; an earlier file's mode, and its owner and group where the
//   user may set them, carry over;
// - a regular file the user may write but not replace (a file mounted onto its path, one in a
//   folder the user may not write, one of another user in a folder with the sticky bit):
//   truncated and written in place, as a shell's redirection would, and said so (notice());
// - a symbolic link: followed, so that the file it points to is written and the link stays;
// - anything else that exists (a character or block device, a FIFO, a socket, /dev/stdout,
//   /dev/fd/N and so a shell's process substitution): opened at once and written directly,
//   never replaced.
// In a folder that everybody may write and that has the sticky bit (/tmp), what another user
// put there is not trusted, as the kernel's fs.protected_symlinks and fs.protected_regular
// would not, whether or not the system has them switched on: a link is followed only when it
// belongs to the user or to the folder's owner, and a regular file of another user (not the
// folder's owner) is not written.
class OutputFile
{
public:
    // Called when writing has to wait for the other end (a FIFO without a reader, a reader
    // that takes nothing): first before waiting, then every 100 ms while waiting. Returning
    // false gives up.
    using Waiting = std::function<bool()>;

    // Decides how path is written and checks, as a shell redirection would judge, that the user
    // may write it; opens at once what is written directly. Returns why path cannot be written,
    // in German.
    static std::variant<OutputFile, std::string> open(const std::string& path,
                                                      Waiting waiting = {});

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Writes content, once. When noteAfterwards is not empty it becomes the interrupt note (see
    // setInterruptNote) in the same instant as the content is complete at the path. Returns why
    // the write failed, in German (a temporary file is then removed), or nothing. When the
    // finished file cannot be renamed over the path after all, it is written in place where
    // the user may write it (see notice()).
    std::optional<std::string> write(std::string_view content,
                                     std::string_view noteAfterwards = {});

    // The path as given.
    const std::string& path() const { return m_path; }
    // Whether the content goes straight to what the path names rather than through a temporary
    // file, so that an interruption while writing leaves a part of it there.
    bool writesDirectly() const { return m_way != Way::Replace; }
    // Whether a regular file stands at the path (or where its link points) that a failed write
    // leaves as it was.
    bool replacesEarlierFile() const { return m_earlierFile && m_way == Way::Replace; }
    // Why the file is (or was) written in place instead of replaced, in German; empty when it
    // is not.
    const std::string& notice() const { return m_notice; }

    // Whether writing this file and other would write one and the same file, so that the second
    // undoes the first: the same name once links, "." and ".." are resolved, or the same file
    // on the disk. Devices, pipes and sockets written directly are shared, never the same.
    bool sameFileAs(const OutputFile& other) const;
    // The same for an open descriptor, such as standard output.
    bool sameFileAs(int fd) const;

private:
    enum class Way { Replace, InPlace, Direct };

    OutputFile(std::string path, std::string target, Way way, int fd);

    std::string m_path;
    // The file that is written: an absolute path with every link followed.
    std::string m_target;
    Way m_way = Way::Replace;
    // What is written directly, or -1.
    int m_fd = -1;
    bool m_earlierFile = false;
    // The file on the disk when one is there (a regular file, or what a descriptor names).
    bool m_identified = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    // Whether what is written is a regular file (or none yet), as opposed to a device or pipe.
    bool m_regular = true;
    std::string m_notice;
    Waiting m_waiting;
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

// Why a system call failed, in German, for errno value error.
std::string systemReason(int error);

} // namespace core
