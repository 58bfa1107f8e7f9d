// libFuzzer entry for the web writer's escaping (configure with -DOMBRIX_FUZZ=ON and clang): values
// of a person and of the settings written into the page pieces; no value may make markup or a link
// other than http, https and mailto.
#include <QCoreApplication>
#include <cstdlib>

#include "WebEscapingProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!webtest::webEscapingProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    return 0;
}
