// Test runner: a QGuiApplication for the image plugins and the client processes. Run as
// "--export-enfant <folder> <photos> <n>" it is the export that a test interrupts (Fixture.h).
#include "Fixture.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--export-enfant") == 0)
        return ombrix::webtest::exportChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                             QString::fromLatin1(argv[4]).toInt());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
