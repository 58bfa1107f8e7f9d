// libFuzzer entry for the settings file reader and writer (configure with -DOMBRIX_FUZZ=ON and clang).
#include <QDir>
#include <cstdlib>

#include "IniFileProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/ombrix_fuzz_settings.ini");
    if (!initest::iniFileProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), path))
        std::abort();
    return 0;
}
