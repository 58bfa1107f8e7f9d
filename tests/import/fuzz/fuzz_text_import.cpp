// libFuzzer entry for the whole text import (configure with -DOMBRIX_FUZZ=ON and clang): a text file
// read, cut into persons and built into a new board. Each fuzzing process writes its file in a
// folder of its own (process id in the name).
#include <cstdlib>

#include "FuzzSupport.h"
#include "TextImportProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzzsupport::OwnFolder folder("import");
    if (!importtest::textImportProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                        folder.file("classe.txt")))
        std::abort();
    return 0;
}
