// libFuzzer entry for the AFM metrics reader (configure with -DOMBRIX_FUZZ=ON and clang).
#include <cstdlib>

#include "PdfParserProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!pdftest::afmProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    return 0;
}
