// A unit without a warning in any build. Compiled by the release check's test only.
#include <cstring>

int cleanUnit()
{
    char text[32] = "abcdefghijklmnopqrstuvwxyz";
    std::memmove(text + 2, text, 16);
    return text[5];
}
