// libFuzzer entry for the text import's decoding and line splitter (configure with -DOMBRIX_FUZZ=ON
// and clang).
#include <cstdlib>

#include "LineSplitterProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!importtest::lineSplitterProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    return 0;
}
