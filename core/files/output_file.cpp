#include "core/files/output_file.h"

#include "core/text/printable_text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace core {

namespace {

namespace fs = std::filesystem;

std::string inQuotes(const std::string& text)
{
    return "„" + printableText(text) + "“";
}

std::string folderOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string nameOf(const std::string& path)
{
    return fs::path(path).filename().string();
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

// A folder that every user may write and that has the sticky bit, such as /tmp: what stands in
// it may have been put there by anyone.
bool sharedFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// Whether the kernel's fs.protected_symlinks refuses to follow the link described by link in
// the folder described by folder.
bool plantedLink(const struct stat& folder, const struct stat& link)
{
    return sharedFolder(folder) && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

// Whether the kernel's fs.protected_regular refuses to open the existing file for writing with
// O_CREAT, as a shell's redirection does: a file of another user (not the folder's owner) in a
// shared folder, or, where the system asks for the stricter rule, in a sticky folder its group
// may write.
bool protectedRegular(const struct stat& folder, const struct stat& file)
{
    if (file.st_uid == ::geteuid() || file.st_uid == folder.st_uid)
        return false;
    if (sharedFolder(folder))
        return true;
    static const bool groupsToo = [] {
        char setting = '0';
        const int fd = ::open("/proc/sys/fs/protected_regular", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t got = ::read(fd, &setting, 1);
            ::close(fd);
        }
        return setting == '2';
    }();
    return groupsToo && (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWGRP) != 0;
}

// A hidden name next to the target, so that the rename stays within one file system and a
// leftover (only possible after SIGKILL or a power cut while writing) is recognisable. Long
// names are cut so that the temporary name still fits where the target's does.
std::string temporaryTemplate(const std::string& target)
{
    std::string name = nameOf(target).substr(0, 200);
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
        ::pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
    }
    ~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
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
        remove();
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

    void remove()
    {
        const InterruptsHeld held;
        if (temporaryPending != 0)
            ::unlink(pendingTemporary);
        temporaryPending = 0;
    }

private:
    bool m_ownHandlers;
    struct sigaction m_previousInt = {};
    struct sigaction m_previousTerm = {};
};

// Writes all of content to fd. A descriptor that would block (a pipe whose reader takes
// nothing, opened without blocking) is waited for in steps of 100 ms, asking waiting whether
// to go on. Returns false with errno set; ECANCELED when waiting gave up.
bool writeAll(int fd, std::string_view content, const OutputFile::Waiting& waiting = {})
{
    bool waited = false;
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written >= 0) {
            content.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || !waiting)
            return false;
        pollfd ready = {fd, POLLOUT, 0};
        if (::poll(&ready, 1, waited ? 100 : 0) == 0) {
            if (!waiting()) {
                errno = ECANCELED;
                return false;
            }
            waited = true;
        }
    }
    return true;
}

void sleepBriefly()
{
    const timespec pause = {0, 100'000'000};
    ::nanosleep(&pause, nullptr);
}

// Whether a file can be created in the target's folder, tried with a temporary file that is
// removed at once (and on SIGINT or SIGTERM, should one arrive meanwhile). Messages name the
// folder as the user spelled it.
std::optional<std::string> checkFolder(const std::string& target, const std::string& folder)
{
    TemporaryFileGuard probe;
    const int fd = probe.create(temporaryTemplate(target));
    if (fd < 0)
        return "im Ordner " + inQuotes(folder) + " lässt sich keine Datei anlegen (" +
               systemReason(errno) + ")";
    ::close(fd);
    return std::nullopt;
}

// Sets current to the folder with every link in it followed, one by one: an absolute path
// without ".", ".." or links. Refuses a link that the kernel's fs.protected_symlinks would not
// follow. Returns why the folder cannot be used, in German.
std::optional<std::string> resolveFolder(const std::string& given, std::string& current)
{
    // Not `= "/"`: GCC 12 warns of an overlapping copy there that cannot happen.
    current.assign(1, '/');
    if (!given.starts_with('/')) {
        std::error_code error;
        current = fs::current_path(error).string();
        if (error)
            return "der aktuelle Ordner ist nicht zugänglich (" + systemReason(error.value()) + ")";
    }
    // The components still to walk, the next one last.
    std::vector<std::string> rest;
    const auto push = [&rest](const std::string& text) {
        std::vector<std::string> parts;
        for (const fs::path& part : fs::path(text).relative_path())
            parts.push_back(part.string());
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    };
    push(given);
    const auto join = [](const std::string& folder, const std::string& name) {
        return folder == "/" ? "/" + name : folder + "/" + name;
    };
    int links = 0;
    while (!rest.empty()) {
        const std::string part = std::move(rest.back());
        rest.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            current = folderOf(current);
            continue;
        }
        const std::string next = join(current, part);
        struct stat info = {};
        if (::lstat(next.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return "der Ordner " + inQuotes(given) + " existiert nicht";
            return "der Ordner " + inQuotes(given) + " ist nicht zugänglich (" +
                   systemReason(errno) + ")";
        }
        if (S_ISLNK(info.st_mode)) {
            struct stat folder = {};
            if (::stat(current.c_str(), &folder) == 0 && plantedLink(folder, info))
                return inQuotes(next) +
                       " ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, "
                       "den alle beschreiben dürfen (" +
                       inQuotes(current) + ", mit Sticky-Bit); ihr wird nicht gefolgt";
            if (++links > 40)
                return "der Ordner " + inQuotes(given) + " ist nicht erreichbar (" +
                       systemReason(ELOOP) + ")";
            std::error_code error;
            const std::string text = fs::read_symlink(next, error).string();
            if (error)
                return "der Ordner " + inQuotes(given) + " ist nicht zugänglich (" +
                       systemReason(error.value()) + ")";
            if (text.starts_with('/'))
                current = "/";
            push(text);
            continue;
        }
        if (!S_ISDIR(info.st_mode))
            return inQuotes(rest.empty() ? given : next) + " ist kein Ordner";
        current = next;
    }
    return std::nullopt;
}

// Opens what exists at target and is neither a regular file nor a folder, for writing. A FIFO
// without a reader is waited for as waiting says, or until a reader comes when there is none.
int openDirectly(const std::string& target, const struct stat& info,
                 const OutputFile::Waiting& waiting)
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
        if (fd >= 0 && waiting)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        return fd;
    }
    constexpr int Flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    if (S_ISFIFO(info.st_mode)) {
        for (bool first = true;; first = false) {
            const int fd = ::open(target.c_str(), Flags | O_NONBLOCK);
            if (fd >= 0) {
                // Stays non-blocking where someone asks about waiting, so that a reader who
                // takes nothing can be given up on.
                if (!waiting)
                    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                return fd;
            }
            if (errno != ENXIO)
                return -1;
            if (!waiting)
                break;
            if (!waiting()) {
                errno = ECANCELED;
                return -1;
            }
            if (!first)
                sleepBriefly();
        }
    }
    return ::open(target.c_str(), Flags);
}

// Why the regular file at target, in folder, cannot be replaced by renaming another file over
// it, or nothing when it can.
std::optional<std::string> whyNotReplaceable(const std::string& target, const std::string& folder,
                                             const std::string& spelledFolder,
                                             const struct stat& file, const struct stat& dir)
{
    struct statx fileMount = {};
    struct statx dirMount = {};
    if (::statx(AT_FDCWD, target.c_str(), 0, STATX_MNT_ID, &fileMount) == 0 &&
        ::statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &dirMount) == 0 &&
        (fileMount.stx_mask & STATX_MNT_ID) != 0 && (dirMount.stx_mask & STATX_MNT_ID) != 0 &&
        fileMount.stx_mnt_id != dirMount.stx_mnt_id)
        return std::string("sie ist an ihrem Platz eingehängt");
    if (file.st_dev != dir.st_dev)
        return std::string("sie ist an ihrem Platz eingehängt");
    // Root may rename in a sticky folder whatever it holds; others only their own files, or
    // anything in their own folder.
    const uid_t user = ::geteuid();
    if ((dir.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user && dir.st_uid != user)
        return "sie gehört einem anderen Benutzer und der Ordner " + inQuotes(spelledFolder) +
               " hat das Sticky-Bit";
    if (std::optional<std::string> problem = checkFolder(target, spelledFolder))
        return problem;
    return std::nullopt;
}

std::string inPlaceNotice(const std::string& path, const std::string& why)
{
    return inQuotes(path) + " ließ sich nicht ersetzen, denn " + why +
           "; die Datei wurde an Ort und Stelle überschrieben, wie es eine Umleitung der Shell "
           "täte";
}

} // namespace

std::string systemReason(int error)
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
    case ENOTDIR:
        return "ein Teil des Pfads ist kein Ordner";
    case EPIPE:
        return "der Leser hat die Pipe geschlossen";
    case ECONNREFUSED:
        return "niemand nimmt an diesem Socket Verbindungen an";
    case ECONNRESET:
        return "die Gegenseite hat die Verbindung getrennt";
    case ENXIO:
        return "kein Gerät und kein Leser dahinter";
    case ENODEV:
        return "kein passendes Gerät";
    case EISDIR:
        return "ist ein Ordner";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EBUSY:
        return "die Datei ist in Gebrauch oder an ihrem Platz eingehängt";
    case EXDEV:
        return "Ziel und Ordner liegen auf verschiedenen Dateisystemen";
    case ETXTBSY:
        return "die Datei ist ein laufendes Programm";
    case EFBIG:
        return "die Datei würde zu groß";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ENOMEM:
        return "nicht genug Arbeitsspeicher";
    case ESTALE:
        return "die Datei auf dem Netzlaufwerk ist nicht mehr gültig";
    case ETIMEDOUT:
        return "Zeitüberschreitung";
    case EINVAL:
        return "das Dateisystem lässt diesen Vorgang nicht zu";
    case EOPNOTSUPP:
        return "das Dateisystem unterstützt diesen Vorgang nicht";
    case ECANCELED:
        return "das Warten wurde abgebrochen";
    default: {
        const char* name = ::strerrorname_np(error);
        return "Systemfehler " + (name ? std::string(name) : std::to_string(error));
    }
    }
}

OutputFile::OutputFile(std::string path, std::string target, Way way, int fd)
    : m_path(std::move(path)), m_target(std::move(target)), m_way(way), m_fd(fd)
{
    struct stat info = {};
    const int found = fd >= 0 ? ::fstat(fd, &info) : ::stat(m_target.c_str(), &info);
    if (found == 0) {
        m_identified = true;
        m_device = info.st_dev;
        m_inode = info.st_ino;
        m_regular = S_ISREG(info.st_mode);
        m_earlierFile = m_regular && fd < 0;
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_target(std::move(other.m_target)), m_way(other.m_way),
      m_fd(std::exchange(other.m_fd, -1)), m_earlierFile(other.m_earlierFile),
      m_identified(other.m_identified), m_device(other.m_device), m_inode(other.m_inode),
      m_regular(other.m_regular), m_notice(std::move(other.m_notice)),
      m_waiting(std::move(other.m_waiting))
{}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_target = std::move(other.m_target);
        m_way = other.m_way;
        m_fd = std::exchange(other.m_fd, -1);
        m_earlierFile = other.m_earlierFile;
        m_identified = other.m_identified;
        m_device = other.m_device;
        m_inode = other.m_inode;
        m_regular = other.m_regular;
        m_notice = std::move(other.m_notice);
        m_waiting = std::move(other.m_waiting);
    }
    return *this;
}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool OutputFile::sameFileAs(const OutputFile& other) const
{
    if (!m_regular || !other.m_regular)
        return false;
    if (m_identified && other.m_identified)
        return m_device == other.m_device && m_inode == other.m_inode;
    return m_way != Way::Direct && other.m_way != Way::Direct && m_target == other.m_target;
}

bool OutputFile::sameFileAs(int fd) const
{
    struct stat info = {};
    return m_regular && m_identified && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_dev == m_device && info.st_ino == m_inode;
}

std::variant<OutputFile, std::string> OutputFile::open(const std::string& path, Waiting waiting)
{
    if (path.empty())
        return std::string("der Dateiname ist leer");
    const auto opened = [&waiting](OutputFile file) {
        file.m_waiting = std::move(waiting);
        return file;
    };
    // Follows the links one by one rather than all at once, so that a link inside /proc (what
    // /dev/stdout and /dev/fd/N lead to) is opened as it is instead of by the name it shows,
    // and so that each link is judged where it stands.
    std::string target = path;
    for (int hops = 0; hops <= 40; ++hops) {
        std::string spelledFolder = folderOf(target);
        const std::string name = nameOf(target);
        if (name.empty() || name == "." || name == "..")
            return inQuotes(path) + " ist kein Dateiname";
        std::string folder;
        if (std::optional<std::string> problem = resolveFolder(spelledFolder, folder))
            return *std::move(problem);
        // "im Ordner „.“" would leave the reader to guess which one.
        if (spelledFolder == ".")
            spelledFolder = folder;
        target = folder == "/" ? "/" + name : folder + "/" + name;

        struct stat info = {};
        if (::lstat(target.c_str(), &info) != 0) {
            const int error = errno;
            if (error != ENOENT)
                return inQuotes(path) + " ist nicht erreichbar (" + systemReason(error) + ")";
            if (ownDescriptor(folder, name))
                return inQuotes(path) + " ist kein offener Dateideskriptor";
            if (std::optional<std::string> problem = checkFolder(target, spelledFolder))
                return *std::move(problem);
            return opened(OutputFile(path, target, Way::Replace, -1));
        }
        struct stat dir = {};
        if (::stat(folder.c_str(), &dir) != 0)
            return "der Ordner " + inQuotes(spelledFolder) + " ist nicht zugänglich (" +
                   systemReason(errno) + ")";
        if (S_ISLNK(info.st_mode)) {
            if (onProcFileSystem(folder)) {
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
                    return inQuotes(path) + " lässt sich nicht öffnen (" + systemReason(errno) +
                           ")";
                return opened(OutputFile(path, target, Way::Direct, fd));
            }
            if (plantedLink(dir, info))
                return inQuotes(target) +
                       " ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, "
                       "den alle beschreiben dürfen (" +
                       inQuotes(folder) + ", mit Sticky-Bit); ihr wird nicht gefolgt";
            std::error_code error;
            const fs::path link = fs::read_symlink(target, error);
            if (error)
                return inQuotes(path) + " ist nicht erreichbar (" + systemReason(error.value()) +
                       ")";
            target = link.is_absolute() ? link.string() : (fs::path(folder) / link).string();
            continue;
        }
        if (S_ISDIR(info.st_mode))
            return inQuotes(path) + " ist ein Ordner, kein Dateiname";
        if (S_ISREG(info.st_mode)) {
            // A shell's judgement: the effective user's right to open the file for writing,
            // which root has over a file of mode 444, and nobody has on a read-only mount.
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
                return inQuotes(path) + " darf nicht geschrieben werden (" + systemReason(errno) +
                       ")";
            if (protectedRegular(dir, info))
                return inQuotes(path) +
                       " gehört einem anderen Benutzer und liegt in einem Ordner, den alle "
                       "beschreiben dürfen (" +
                       inQuotes(spelledFolder) + ", mit Sticky-Bit); sie wird nicht überschrieben";
            if (std::optional<std::string> why =
                    whyNotReplaceable(target, folder, spelledFolder, info, dir)) {
                OutputFile file(path, target, Way::InPlace, -1);
                file.m_notice = inPlaceNotice(path, *why);
                return opened(std::move(file));
            }
            return opened(OutputFile(path, target, Way::Replace, -1));
        }
        const int fd = openDirectly(target, info, waiting);
        if (fd < 0)
            return inQuotes(path) + " lässt sich nicht öffnen (" + systemReason(errno) + ")";
        return opened(OutputFile(path, target, Way::Direct, fd));
    }
    return inQuotes(path) + " ist nicht erreichbar (" + systemReason(ELOOP) + ")";
}

std::optional<std::string> OutputFile::write(std::string_view content,
                                             std::string_view noteAfterwards)
{
    const auto done = [noteAfterwards]() -> std::optional<std::string> {
        if (!noteAfterwards.empty())
            setInterruptNote(noteAfterwards);
        return std::nullopt;
    };
    const auto failed = [this](int error) {
        return inQuotes(m_path) + " ließ sich nicht schreiben (" + systemReason(error) + ")";
    };
    // The file as it is, truncated to the new content at the end rather than first, as a
    // shell's redirection would have it.
    const auto writeInPlace = [&]() -> std::optional<std::string> {
        const int fd = ::open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return failed(errno);
        const bool written = writeAll(fd, content) &&
                             ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 &&
                             ::fsync(fd) == 0;
        const int error = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed)
            return failed(written ? errno : error);
        return done();
    };

    if (m_way == Way::Direct) {
        // A reader that went away is reported like any failure, instead of ending the program
        // without a word.
        struct sigaction ignore = {};
        struct sigaction previous = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous);
        const bool written = writeAll(m_fd, content, m_waiting);
        const int error = errno;
        ::sigaction(SIGPIPE, &previous, nullptr);
        ::close(std::exchange(m_fd, -1));
        if (!written)
            return failed(error);
        return done();
    }
    if (m_way == Way::InPlace)
        return writeInPlace();

    const std::string folder = folderOf(m_target);
    TemporaryFileGuard guard;
    const int fd = guard.create(temporaryTemplate(m_target));
    if (fd < 0)
        return "im Ordner " + inQuotes(folder) + " lässt sich keine Datei anlegen (" +
               systemReason(errno) + ")";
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
        return failed(written ? errno : writeError);
    {
        const InterruptsHeld held;
        if (::rename(guard.path(), m_target.c_str()) == 0) {
            guard.renamed();
            done();
        } else {
            const int error = errno;
            guard.remove();
            // Judged before the work began, yet a system may still refuse (a file mounted
            // where the check could not see it, a sticky folder's rule for a user without the
            // usual rights): the runs are not lost where the file itself may be written.
            struct stat target = {};
            if (::stat(m_target.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
                ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) == 0) {
                m_notice = inPlaceNotice(m_path, systemReason(error));
                return writeInPlace();
            }
            return "die fertige Datei ließ sich nicht in " + inQuotes(m_path) + " umbenennen (" +
                   systemReason(error) + ")";
        }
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
