#include "platform/desktop/LargePages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace ombrix {

namespace {

constexpr const char *kTunables = "GLIBC_TUNABLES";
constexpr const char *kHugeTunable = "glibc.malloc.hugetlb";
// Set for the second start only: "=" and the tunables as given, or "-" when none were.
constexpr const char *kGivenTunables = "OMBRIX_GIVEN_GLIBC_TUNABLES";

// Whether the system backs advised memory with transparent huge pages ("always" or "madvise").
bool hugePagesOffered()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
}

void giveBack(const std::string &given)
{
    unsetenv(kGivenTunables);
    if (given.size() >= 1 && given[0] == '=')
        setenv(kTunables, given.c_str() + 1, 1);
    else
        unsetenv(kTunables);
}

} // namespace

void restartWithLargePages(char **argv)
{
    if (const char *given = getenv(kGivenTunables)) {
        giveBack(given);
        return;
    }
    const char *tunables = getenv(kTunables);
    if (tunables && strstr(tunables, kHugeTunable))
        return;
    const char *preload = getenv("LD_PRELOAD");
    if (preload && strstr(preload, "vgpreload"))
        return; // valgrind's tools replace the allocator, and take no second start of their client
    if (!argv || !argv[0] || !hugePagesOffered())
        return;
    const std::string given = tunables ? std::string("=") + tunables : std::string("-");
    std::string now = std::string(kHugeTunable) + "=1";
    if (tunables && *tunables)
        now = std::string(tunables) + ":" + now;
    setenv(kGivenTunables, given.c_str(), 1);
    setenv(kTunables, now.c_str(), 1);
    execv("/proc/self/exe", argv);
    giveBack(given); // not started again: on in this process, as given
}

} // namespace ombrix
