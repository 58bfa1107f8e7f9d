// libFuzzer entry for the update check's version file (configure with -DOMBRIX_FUZZ=ON and clang):
// the downloaded file read and its offered version compared. Each fuzzing process writes its file in
// a folder of its own (process id in the name).
#include <QCoreApplication>
#include <QDir>
#include <cstdlib>

#include "VersionFileProperty.h"

namespace {
struct OwnFolder {
    QString path = QDir::tempPath() + QStringLiteral("/ombrix_fuzz_version_%1").arg(QCoreApplication::applicationPid());
    OwnFolder() { QDir().mkpath(path); }
    ~OwnFolder() { QDir(path).removeRecursively(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const OwnFolder folder;
    if (!servicestest::versionFileProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                           folder.path + QStringLiteral("/Delete_Me.txt")))
        std::abort();
    return 0;
}
