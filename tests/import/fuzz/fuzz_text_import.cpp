// libFuzzer entry for the whole text import (configure with -DOMBRIX_FUZZ=ON and clang): a text file
// read, cut into persons and built into a new board. Each fuzzing process writes its file in a
// folder of its own (process id in the name).
#include <QCoreApplication>
#include <QDir>
#include <cstdlib>

#include "TextImportProperty.h"

namespace {
struct OwnFolder {
    QString path = QDir::tempPath() + QStringLiteral("/ombrix_fuzz_import_%1").arg(QCoreApplication::applicationPid());
    OwnFolder() { QDir().mkpath(path); }
    ~OwnFolder() { QDir(path).removeRecursively(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const OwnFolder folder;
    if (!importtest::textImportProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                        folder.path + QStringLiteral("/classe.txt")))
        std::abort();
    return 0;
}
