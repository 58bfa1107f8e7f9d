// libFuzzer entry for the message header encoding (configure with -DOMBRIX_FUZZ=ON and clang).
#include <cstdlib>

#include "MailHeaderProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!mailtest::mailHeaderProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    return 0;
}
