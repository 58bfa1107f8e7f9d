// For the tests, loaded into a program with LD_PRELOAD: a file system that takes no hard links, as a
// stick's does (exFAT, FAT): every new link is refused.
#include <cerrno>

extern "C" int link(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

extern "C" int linkat(int, const char *, int, const char *, int)
{
    errno = EPERM;
    return -1;
}
