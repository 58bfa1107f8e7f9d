// libFuzzer entry for picture files (configure with -DOMBRIX_FUZZ=ON and clang): the reading by
// content that the photo windows and the batch use, the GIF conversion and the batch's JPEG. Each
// fuzzing process works in a folder of its own (process id in the name).
#include <QGuiApplication>
#include <cstdlib>

#include "FuzzSupport.h"
#include "PictureProperty.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the image plugins
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fuzzsupport::OwnFolder folder("picture");
    if (!phototest::pictureProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), folder.path))
        std::abort();
    return 0;
}
