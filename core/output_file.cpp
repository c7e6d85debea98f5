#include "core/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

namespace fs = std::filesystem;

// The reasons a user can do something about, in German; the rest as the system words them.
std::string reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "keine Schreibberechtigung";
    case EROFS:
        return "das Dateisystem ist schreibgeschützt";
    case ENOSPC:
    case EDQUOT:
        return "kein Platz mehr auf dem Datenträger";
    case ENOENT:
    case ENOTDIR:
        return "der Ordner existiert nicht";
    case ENAMETOOLONG:
        return "der Name ist zu lang";
    default:
        return std::strerror(error);
    }
}

fs::path folderOf(const fs::path& path)
{
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// A hidden name next to the target, so that the rename stays within one file system and a
// leftover (only possible after SIGKILL or a power cut while writing) is recognisable.
std::string temporaryTemplate(const fs::path& path)
{
    std::string name = ".";
    name += path.filename().string();
    name += ".tmp-XXXXXX";
    return (folderOf(path) / name).string();
}

// The temporary file a signal handler removes. A fixed buffer, because the handler may only
// call async-signal-safe functions and must not touch a std::string.
char pendingTemporary[4096];
volatile std::sig_atomic_t temporaryPending = 0;

extern "C" void removeTemporaryAndEnd(int signalNumber)
{
    if (temporaryPending != 0)
        ::unlink(pendingTemporary);
    // Ends the program as the signal would have without this handler, exit status included.
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Removes the temporary file on SIGINT and SIGTERM while it exists, and puts the earlier
// handlers back when the write is over.
class TemporaryFileGuard
{
public:
    TemporaryFileGuard()
    {
        struct sigaction action = {};
        action.sa_handler = removeTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &m_previousInt);
        ::sigaction(SIGTERM, &action, &m_previousTerm);
    }
    ~TemporaryFileGuard()
    {
        if (temporaryPending != 0)
            ::unlink(pendingTemporary);
        temporaryPending = 0;
        ::sigaction(SIGINT, &m_previousInt, nullptr);
        ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    // Creates the temporary file from the template; a signal cannot come between its creation
    // and its registration. Returns the descriptor, or -1 with errno set.
    int create(const std::string& pattern)
    {
        if (pattern.size() >= sizeof pendingTemporary) {
            errno = ENAMETOOLONG;
            return -1;
        }
        sigset_t blocked;
        sigset_t previous;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGINT);
        sigaddset(&blocked, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &blocked, &previous);
        std::memcpy(pendingTemporary, pattern.c_str(), pattern.size() + 1);
        const int fd = ::mkstemp(pendingTemporary);
        const int error = errno;
        if (fd >= 0)
            temporaryPending = 1;
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        errno = error;
        return fd;
    }

    const char* path() const { return pendingTemporary; }

    // The file has its final name now; nothing is left to remove.
    void renamed() { temporaryPending = 0; }

private:
    struct sigaction m_previousInt = {};
    struct sigaction m_previousTerm = {};
};

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The permissions the new file gets: those of the file it replaces, or what a plain create
// would give, since mkstemp makes it readable for the owner only.
mode_t permissionsFor(const std::string& path)
{
    struct stat existing = {};
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::optional<std::string> checkOutputPath(const std::string& path)
{
    const fs::path target(path);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..")
        return "„" + path + "“ ist kein Dateiname";
    std::error_code error;
    if (fs::is_directory(target, error))
        return "„" + path + "“ ist ein Ordner, kein Dateiname";
    const fs::path folder = folderOf(target);
    if (!fs::is_directory(folder, error))
        return "der Ordner „" + folder.string() + "“ existiert nicht";
    std::string probe = temporaryTemplate(target);
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return "im Ordner „" + folder.string() + "“ lässt sich keine Datei anlegen (" +
               reason(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view content)
{
    const fs::path target(path);
    const std::string folder = folderOf(target).string();
    TemporaryFileGuard guard;
    const int fd = guard.create(temporaryTemplate(target));
    if (fd < 0)
        return "im Ordner „" + folder + "“ lässt sich keine Datei anlegen (" + reason(errno) + ")";
    const bool written =
        writeAll(fd, content) && ::fchmod(fd, permissionsFor(path)) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return "„" + path + "“ ließ sich nicht schreiben (" + reason(written ? errno : writeError) +
               ")";

    std::error_code error;
    fs::rename(guard.path(), target, error);
    if (error)
        return "die fertige Datei ließ sich nicht in „" + path + "“ umbenennen (" +
               reason(error.value()) + ")";
    guard.renamed();
    // The new name is durable only once the folder is on the disk as well.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

} // namespace core
