#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Test discovery runs without the test environment: no display is ever needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
