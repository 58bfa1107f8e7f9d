// libFuzzer entry for the update check's version file (configure with -DOMBRIX_FUZZ=ON and clang):
// the downloaded file read and its offered version compared. Each fuzzing process writes its file in
// a folder of its own (process id in the name).
#include <cstdlib>

#include "FuzzSupport.h"
#include "VersionFileProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzzsupport::OwnFolder folder("version");
    if (!servicestest::versionFileProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                           folder.file("Delete_Me.txt")))
        std::abort();
    return 0;
}
