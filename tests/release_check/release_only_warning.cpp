// A copy within one buffer whose source and destination overlap: a warning (-Wrestrict) that only
// an optimised build gives, once the copy is inlined where the offsets are known. Compiled by the
// release check's test only, never by the build.
#include <cstring>

namespace {
void shift(char *to, const char *from, std::size_t n) { std::memcpy(to, from, n); }
} // namespace

int releaseOnlyWarning()
{
    char text[32] = "abcdefghijklmnopqrstuvwxyz";
    shift(text + 2, text, 16);
    return text[5];
}
