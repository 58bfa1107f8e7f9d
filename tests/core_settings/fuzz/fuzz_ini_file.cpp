// libFuzzer entry for the settings file reader and writer (configure with -DOMBRIX_FUZZ=ON and clang).
// Each fuzzing process works on a file of its own (process id in the name), so that parallel workers
// (-jobs, -fork) never write each other's input.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

#include "IniFileProperty.h"

namespace {
struct OwnFile {
    QString path = QDir::tempPath() + QStringLiteral("/ombrix_fuzz_settings_%1.ini").arg(QCoreApplication::applicationPid());
    ~OwnFile() { QFile::remove(path); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const OwnFile file;
    if (!initest::iniFileProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), file.path))
        std::abort();
    return 0;
}
