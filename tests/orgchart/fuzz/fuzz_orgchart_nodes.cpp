// libFuzzer entry for the org chart's NODE elements of a board (configure with -DOMBRIX_FUZZ=ON and
// clang): the charts read, written back and read again, checked and drawn.
#include <QGuiApplication>
#include <cstdlib>

#include "OrgChartProperty.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the drawing's fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!orgtest::orgChartProperty(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    return 0;
}
