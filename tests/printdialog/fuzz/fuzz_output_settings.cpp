// libFuzzer entry for the settings that the print, PDF and web dialogs read from a board (configure
// with -DOMBRIX_FUZZ=ON and clang). Each fuzzing process works in a folder of its own (process id in
// the name), with a settings file of its own there.
#include <QGuiApplication>
#include <cstdlib>

#include "FuzzSupport.h"
#include "OutputSettingsProperty.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts and pictures of the settings
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzzsupport::OwnFolder folder("settings");
    if (!outputtest::outputSettingsProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), folder.path))
        std::abort();
    return 0;
}
