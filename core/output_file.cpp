#include "core/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace core {

namespace {

namespace fs = std::filesystem;

std::string inQuotes(const std::string& text)
{
    return "„" + text + "“";
}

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
    case ENAMETOOLONG:
        return "der Name ist zu lang";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen hintereinander";
    case ENOENT:
        // Only met where the folder exists: /proc and its kind take no new files.
        return "das Dateisystem des Ordners nimmt keine neuen Dateien auf";
    case EPIPE:
        return "der Leser hat die Pipe geschlossen";
    case ECONNREFUSED:
        return "niemand nimmt an diesem Socket Verbindungen an";
    case ENXIO:
        return "kein Gerät und kein Leser dahinter";
    case EISDIR:
        return "ist ein Ordner";
    case EIO:
        return "Ein-/Ausgabefehler";
    default:
        return std::strerror(error);
    }
}

std::string folderOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool onProcFileSystem(const std::string& folder)
{
    struct statfs info = {};
    return ::statfs(folder.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// The number N when folder/name is /proc/self/fd/N or /dev/fd/N of this very process (so also
// /dev/stdout), whose open file is then written as it is: at its offset, in its append mode.
std::optional<int> ownDescriptor(const std::string& folder, const std::string& name)
{
    std::error_code error;
    const std::string real = fs::canonical(folder, error).string();
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (error || !real.starts_with(own) || !real.ends_with("/fd"))
        return std::nullopt;
    int number = -1;
    try {
        std::size_t used = 0;
        number = std::stoi(name, &used);
        if (used != name.size())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return number;
}

// A hidden name next to the target, so that the rename stays within one file system and a
// leftover (only possible after SIGKILL or a power cut while writing) is recognisable. Long
// names are cut so that the temporary name still fits where the target's does.
std::string temporaryTemplate(const std::string& target)
{
    std::string name = fs::path(target).filename().string().substr(0, 200);
    return (fs::path(folderOf(target)) / ("." + name + ".tmp-XXXXXX")).string();
}

// The temporary file a signal handler removes, and the note it prints. Fixed buffers, because
// the handler may only call async-signal-safe functions and must not touch a std::string.
char pendingTemporary[4096];
volatile std::sig_atomic_t temporaryPending = 0;
constexpr std::size_t NoteCapacity = 1000;
char notes[2][NoteCapacity];
volatile std::sig_atomic_t noteLengths[2] = {0, 0};
volatile std::sig_atomic_t currentNote = 0;
volatile std::sig_atomic_t interruptsHandled = 0;

extern "C" void onInterrupt(int signalNumber)
{
    if (temporaryPending != 0)
        ::unlink(pendingTemporary);
    if (interruptsHandled != 0) {
        const int k = currentNote;
        [[maybe_unused]] const ssize_t ignored =
            ::write(STDERR_FILENO, notes[k], static_cast<std::size_t>(noteLengths[k]));
    }
    // Ends the program as the signal would have without this handler, exit status included.
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

// Puts onInterrupt in place for signalNumber unless the program was started ignoring it.
void handle(int signalNumber, struct sigaction* previous)
{
    ::sigaction(signalNumber, nullptr, previous);
    if (previous->sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
}

// Holds SIGINT and SIGTERM back while it lives, so that a state change is seen whole.
class InterruptsHeld
{
public:
    InterruptsHeld()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGINT);
        sigaddset(&blocked, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &blocked, &m_previous);
    }
    ~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t m_previous;
};

// Removes the temporary file on SIGINT and SIGTERM while it exists; without endOnInterrupt, it
// puts the handlers in place for the write alone and the earlier ones back afterwards.
class TemporaryFileGuard
{
public:
    TemporaryFileGuard() : m_ownHandlers(interruptsHandled == 0)
    {
        if (m_ownHandlers) {
            handle(SIGINT, &m_previousInt);
            handle(SIGTERM, &m_previousTerm);
        }
    }
    ~TemporaryFileGuard()
    {
        if (temporaryPending != 0)
            ::unlink(pendingTemporary);
        temporaryPending = 0;
        if (m_ownHandlers) {
            ::sigaction(SIGINT, &m_previousInt, nullptr);
            ::sigaction(SIGTERM, &m_previousTerm, nullptr);
        }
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
        const InterruptsHeld held;
        std::memcpy(pendingTemporary, pattern.c_str(), pattern.size() + 1);
        const int fd = ::mkstemp(pendingTemporary);
        if (fd >= 0)
            temporaryPending = 1;
        return fd;
    }

    const char* path() const { return pendingTemporary; }

    // The file has its final name now; nothing is left to remove.
    void renamed() { temporaryPending = 0; }

private:
    bool m_ownHandlers;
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

// Whether a file can be created in folder, tried with a temporary file that is removed at once.
std::optional<std::string> checkFolder(const std::string& target)
{
    const std::string folder = folderOf(target);
    struct stat info = {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return "der Ordner " + inQuotes(folder) + " existiert nicht";
        return "der Ordner " + inQuotes(folder) + " ist nicht zugänglich (" + reason(errno) + ")";
    }
    if (!S_ISDIR(info.st_mode))
        return inQuotes(folder) + " ist kein Ordner";
    std::string probe = temporaryTemplate(target);
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return "im Ordner " + inQuotes(folder) + " lässt sich keine Datei anlegen (" +
               reason(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

// Opens what exists at target and is neither a regular file nor a folder, for writing.
int openDirectly(const std::string& target, const struct stat& info,
                 const std::function<void()>& waiting)
{
    if (S_ISSOCK(info.st_mode)) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (target.size() >= sizeof address.sun_path) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(address.sun_path, target.c_str(), target.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }
    constexpr int Flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (S_ISFIFO(info.st_mode)) {
        const int fd = ::open(target.c_str(), Flags | O_NONBLOCK);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO)
            return -1;
        if (waiting)
            waiting();
    }
    return ::open(target.c_str(), Flags);
}

} // namespace

OutputFile::OutputFile(std::string path, std::string target, int fd, bool earlierFile)
    : m_path(std::move(path)), m_target(std::move(target)), m_fd(fd), m_earlierFile(earlierFile)
{}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_target(std::move(other.m_target)),
      m_fd(std::exchange(other.m_fd, -1)), m_earlierFile(other.m_earlierFile)
{}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_target = std::move(other.m_target);
        m_fd = std::exchange(other.m_fd, -1);
        m_earlierFile = other.m_earlierFile;
    }
    return *this;
}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::variant<OutputFile, std::string> OutputFile::open(const std::string& path,
                                                       const std::function<void()>& waiting)
{
    if (path.empty())
        return std::string("der Dateiname ist leer");
    // Follows the links one by one rather than all at once, so that a link inside /proc (what
    // /dev/stdout and /dev/fd/N lead to) is opened as it is instead of by the name it shows.
    std::string target = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat info = {};
        if (::lstat(target.c_str(), &info) != 0) {
            const int error = errno;
            if (error != ENOENT && error != ENOTDIR)
                return inQuotes(path) + " ist nicht erreichbar (" + reason(error) + ")";
            const std::string name = fs::path(target).filename().string();
            if (error == ENOENT && ownDescriptor(folderOf(target), name))
                return inQuotes(path) + " ist kein offener Dateideskriptor";
            if (name.empty() || name == "." || name == "..")
                return inQuotes(path) + " ist kein Dateiname";
            if (std::optional<std::string> problem = checkFolder(target))
                return *std::move(problem);
            return OutputFile(path, target, -1, false);
        }
        if (S_ISLNK(info.st_mode)) {
            const std::string folder = folderOf(target);
            if (onProcFileSystem(folder)) {
                const std::string name = fs::path(target).filename().string();
                int fd = -1;
                if (const std::optional<int> own = ownDescriptor(folder, name)) {
                    const int flags = ::fcntl(*own, F_GETFL);
                    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
                        return inQuotes(path) + " ist nicht zum Schreiben geöffnet";
                    fd = ::fcntl(*own, F_DUPFD_CLOEXEC, 0);
                } else {
                    fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
                }
                if (fd < 0)
                    return inQuotes(path) + " lässt sich nicht öffnen (" + reason(errno) + ")";
                return OutputFile(path, target, fd, false);
            }
            std::error_code error;
            const fs::path link = fs::read_symlink(target, error);
            if (error)
                return inQuotes(path) + " ist nicht erreichbar (" + reason(error.value()) + ")";
            target = link.is_absolute() ? link.string() : (fs::path(folder) / link).string();
            continue;
        }
        if (S_ISDIR(info.st_mode))
            return inQuotes(path) + " ist ein Ordner, kein Dateiname";
        if (S_ISREG(info.st_mode)) {
            // A shell's judgement: the effective user's right to open the file for writing,
            // which root has over a file of mode 444, and nobody has on a read-only mount.
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
                return inQuotes(path) + " darf nicht geschrieben werden (" + reason(errno) + ")";
            if (std::optional<std::string> problem = checkFolder(target))
                return *std::move(problem);
            return OutputFile(path, target, -1, true);
        }
        const int fd = openDirectly(target, info, waiting);
        if (fd < 0)
            return inQuotes(path) + " lässt sich nicht öffnen (" + reason(errno) + ")";
        return OutputFile(path, target, fd, false);
    }
    return inQuotes(path) + " ist nicht erreichbar (" + reason(ELOOP) + ")";
}

std::optional<std::string> OutputFile::write(std::string_view content,
                                             std::string_view noteAfterwards)
{
    if (m_fd >= 0) {
        // A reader that went away is reported like any failure, instead of ending the program
        // without a word.
        struct sigaction ignore = {};
        struct sigaction previous = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous);
        const bool written = writeAll(m_fd, content);
        const int error = errno;
        ::sigaction(SIGPIPE, &previous, nullptr);
        ::close(std::exchange(m_fd, -1));
        if (!written)
            return inQuotes(m_path) + " ließ sich nicht schreiben (" + reason(error) + ")";
        if (!noteAfterwards.empty())
            setInterruptNote(noteAfterwards);
        return std::nullopt;
    }

    const std::string folder = folderOf(m_target);
    TemporaryFileGuard guard;
    const int fd = guard.create(temporaryTemplate(m_target));
    if (fd < 0)
        return "im Ordner " + inQuotes(folder) + " lässt sich keine Datei anlegen (" +
               reason(errno) + ")";
    struct stat earlier = {};
    mode_t mode = 0;
    if (::stat(m_target.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) {
        // Only root may give a file away; a group the user belongs to is kept at least.
        [[maybe_unused]] const bool kept =
            ::fchown(fd, earlier.st_uid, earlier.st_gid) == 0 ||
            ::fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) == 0;
        mode = earlier.st_mode & 07777;
    } else {
        // What a plain create would give, since mkstemp makes the file readable for the owner
        // only.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool written = writeAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return inQuotes(m_path) + " ließ sich nicht schreiben (" +
               reason(written ? errno : writeError) + ")";
    {
        const InterruptsHeld held;
        if (::rename(guard.path(), m_target.c_str()) != 0)
            return "die fertige Datei ließ sich nicht in " + inQuotes(m_path) + " umbenennen (" +
                   reason(errno) + ")";
        guard.renamed();
        if (!noteAfterwards.empty())
            setInterruptNote(noteAfterwards);
    }
    // The new name is durable only once the folder is on the disk as well.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view content)
{
    std::variant<OutputFile, std::string> opened = OutputFile::open(path);
    if (std::string* problem = std::get_if<std::string>(&opened))
        return *std::move(problem);
    return std::get<OutputFile>(opened).write(content);
}

void endOnInterrupt()
{
    struct sigaction previous = {};
    handle(SIGINT, &previous);
    handle(SIGTERM, &previous);
    interruptsHandled = 1;
}

void setInterruptNote(std::string_view note)
{
    const int next = 1 - currentNote;
    const std::size_t length = std::min(note.size(), NoteCapacity);
    std::memcpy(notes[next], note.data(), length);
    noteLengths[next] = static_cast<std::sig_atomic_t>(length);
    // The handler must see the whole text before it sees the switch.
    std::atomic_signal_fence(std::memory_order_release);
    currentNote = next;
}

} // namespace core
