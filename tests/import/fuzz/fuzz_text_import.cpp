// libFuzzer entry for the whole text import (configure with -DOMBRIX_FUZZ=ON and clang): a text file
// read, cut into persons and built into a new board. Each fuzzing process writes its file in a
// folder of its own (process id in the name).
#include <cstdlib>

#include "FuzzSupport.h"
#include "TextImportProperty.h"
#include "persons/ValueLists.h"

namespace {
const fuzzsupport::OwnFolder &folder()
{
    static const fuzzsupport::OwnFolder f("import");
    return f;
}
} // namespace

// The caches the import fills on first use (the calendar, the attribute orders of the writer, the
// column names of each mapping) and the property's known rests of new boards are filled here, before
// the runs, with every separator and mapping the first byte chooses: a run that allocates more than
// it frees makes libFuzzer look for a leak, a scan of the whole heap that costs seconds.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (int head = 0; head < 256; ++head)
        if (!importtest::textImportProperty(QByteArray(1, char(head))
                                                + "Nom;Prénom*Classe\tVille , Rue abX\nDupont;Jean*6A\tLyon , 2 abY\n",
                                            folder().file("classe.txt")))
            std::abort();
    importtest::rememberRests() = false;
    ombrix::persons::forgetListModels();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!importtest::textImportProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                        folder().file("classe.txt")))
        std::abort();
    // The models the sort keeps of the lists of this run's board: memory kept from one run to the
    // next would make libFuzzer scan the heap for a leak after every run.
    ombrix::persons::forgetListModels();
    return 0;
}
