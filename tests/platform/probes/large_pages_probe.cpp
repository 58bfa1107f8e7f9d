// Started by the large pages test: calls restartWithLargePages as the program's main does, then
// prints what the test checks, one "key=value" a line on stdout:
//   starts=   how many times the process ran its main (a line "start" on stderr each time; the test
//             counts them)
//   tunables= GLIBC_TUNABLES as this process sees it once started ("(none)" when unset)
//   marker=   whether the second start's marker is left in the environment
//   args=     the arguments after the program's name, joined by "|"
//   advised=  whether a block of 64 MB, written, lies in memory advised for huge pages
//   allocator= "c" for the C library's, "sanitizer" for AddressSanitizer's (which reads no tunable)
#include "platform/desktop/LargePages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Whether the mapping holding `p` carries the huge page advice ("hg" in its VmFlags).
bool advised(const void *p)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    const auto at = reinterpret_cast<unsigned long>(p);
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.find(" hg") != std::string::npos;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    std::fprintf(stderr, "start\n");
    std::fflush(stderr);
    ombrix::restartWithLargePages(argv);
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables=%s\n", tunables ? tunables : "(none)");
    std::printf("marker=%s\n", std::getenv("OMBRIX_GIVEN_GLIBC_TUNABLES") ? "left" : "gone");
    std::string args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            args += '|';
        args += argv[i];
    }
    std::printf("args=%s\n", args.c_str());
    const size_t size = size_t(64) << 20;
    auto *block = static_cast<char *>(std::malloc(size));
    std::memset(block, 1, size);
    std::printf("advised=%d\n", advised(block + size / 2) ? 1 : 0);
#if defined(__SANITIZE_ADDRESS__)
    std::printf("allocator=sanitizer\n");
#else
    std::printf("allocator=c\n");
#endif
    std::free(block);
    return 0;
}
