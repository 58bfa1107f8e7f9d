// For the tests, loaded into a program with LD_PRELOAD: the folder named by OMBRIX_STICK_FOLDER acts
// as a stick read through a user-space exFAT driver: a mode change of its files is refused (ENOSYS),
// every call counted in the file named by OMBRIX_STICK_COUNT when set, and its files' times are
// whole seconds with no change time of their own (the change time reads as the time of writing).
// Everything outside that folder is left to the system.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool onStick(const char *path)
{
    const char *folder = std::getenv("OMBRIX_STICK_FOLDER");
    if (!folder || !*folder || !path)
        return false;
    return std::strncmp(path, folder, std::strlen(folder)) == 0;
}

bool fdOnStick(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t n = ::readlink(link, target, PATH_MAX);
    if (n <= 0)
        return false;
    target[n] = '\0';
    return onStick(target);
}

void countModeChange()
{
    if (const char *count = std::getenv("OMBRIX_STICK_COUNT"); count && *count)
        if (FILE *f = std::fopen(count, "a")) {
            std::fputc('x', f);
            std::fclose(f);
        }
}

void coarsen(struct stat *st)
{
    st->st_mtim.tv_nsec = 0;
    st->st_ctim = st->st_mtim;
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fchmod(int fd, mode_t mode) noexcept
{
    if (fdOnStick(fd)) {
        countModeChange();
        errno = ENOSYS;
        return -1;
    }
    static const auto real = next<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

int chmod(const char *path, mode_t mode) noexcept
{
    if (onStick(path)) {
        countModeChange();
        errno = ENOSYS;
        return -1;
    }
    static const auto real = next<int (*)(const char *, mode_t)>("chmod");
    return real(path, mode);
}

int stat(const char *path, struct stat *st) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat *)>("stat");
    const int r = real(path, st);
    if (r == 0 && onStick(path))
        coarsen(st);
    return r;
}

int lstat(const char *path, struct stat *st) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat *)>("lstat");
    const int r = real(path, st);
    if (r == 0 && onStick(path))
        coarsen(st);
    return r;
}

int fstat(int fd, struct stat *st) noexcept
{
    static const auto real = next<int (*)(int, struct stat *)>("fstat");
    const int r = real(fd, st);
    if (r == 0 && fdOnStick(fd))
        coarsen(st);
    return r;
}

int fstatat(int dirfd, const char *path, struct stat *st, int flags) noexcept
{
    static const auto real = next<int (*)(int, const char *, struct stat *, int)>("fstatat");
    const int r = real(dirfd, path, st, flags);
    if (r == 0 && ((path[0] == '/' && onStick(path)) || (!*path && fdOnStick(dirfd))))
        coarsen(st);
    return r;
}

int statx(int dirfd, const char *path, int flags, unsigned int mask, struct statx *st) noexcept
{
    static const auto real = next<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    const int r = real(dirfd, path, flags, mask, st);
    if (r == 0 && ((path[0] == '/' && onStick(path)) || (!*path && fdOnStick(dirfd)))) {
        st->stx_mtime.tv_nsec = 0;
        st->stx_ctime = st->stx_mtime;
    }
    return r;
}

// The same under their large-file names, which programs built for large files call.
int stat64(const char *path, struct stat64 *st) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat64 *)>("stat64");
    const int r = real(path, st);
    if (r == 0 && onStick(path))
        coarsen(reinterpret_cast<struct stat *>(st));
    return r;
}

int lstat64(const char *path, struct stat64 *st) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat64 *)>("lstat64");
    const int r = real(path, st);
    if (r == 0 && onStick(path))
        coarsen(reinterpret_cast<struct stat *>(st));
    return r;
}

int fstat64(int fd, struct stat64 *st) noexcept
{
    static const auto real = next<int (*)(int, struct stat64 *)>("fstat64");
    const int r = real(fd, st);
    if (r == 0 && fdOnStick(fd))
        coarsen(reinterpret_cast<struct stat *>(st));
    return r;
}

} // extern "C"

static_assert(sizeof(struct stat) == sizeof(struct stat64), "the large-file names share one layout here");
