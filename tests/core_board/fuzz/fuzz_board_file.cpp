// libFuzzer entry for the visagerie file (configure with -DOMBRIX_FUZZ=ON and clang): the document
// reader with its completion, then the whole opening of the file as the program does it (persons
// into the grid, the board saved and read back). Each fuzzing process works in a folder of its own
// (process id in the name), with a settings file of its own there.
#include <QDir>
#include <QGuiApplication>
#include <cstdlib>

#include "BoardFileProperty.h"
#include "BoardOpenProperty.h"
#include "core/AppState.h"

namespace {
struct OwnFolder {
    QString path = QDir::tempPath() + QStringLiteral("/ombrix_fuzz_board_%1").arg(QCoreApplication::applicationPid());
    OwnFolder()
    {
        QDir().mkpath(path);
        ombrix::appState().Chemin_INI = path + QStringLiteral("/Config_Ombrix.ini");
    }
    ~OwnFolder() { QDir(path).removeRecursively(); }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the grid's colours and photo cells
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const OwnFolder folder;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!boardtest::boardFileProperty(bytes))
        std::abort();
    if (!boardopen::boardOpenProperty(bytes, folder.path + QStringLiteral("/visagerie.obz")))
        std::abort();
    return 0;
}
