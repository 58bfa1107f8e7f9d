// libFuzzer entry for the board file reader (configure with -DOMBRIX_FUZZ=ON and clang).
#include <cstdlib>

#include "BoardFileProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!boardtest::boardFileProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    return 0;
}
