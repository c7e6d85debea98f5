// Preloaded into the batch runner by a test: closing a temporary file next to an output file
// (a name holding ".tmp-") announces itself on standard error and then takes two seconds, as a
// close on a slow network file system may, so that a signal can arrive meanwhile.
#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

extern "C" int close(int fd)
{
    using Close = int (*)(int);
    static const auto real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    char link[64];
    char name[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, name, sizeof name - 1);
    if (length > 0) {
        name[length] = '\0';
        if (::strstr(name, ".tmp-") != nullptr) {
            constexpr char Note[] = "Schließen dauert …\n";
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, Note, sizeof Note - 1);
            ::sleep(2);
        }
    }
    return real(fd);
}
