// The settings tests run in a home folder of their own: the per-user settings (recent files) and
// the documents folder (data folder) both follow HOME, which must be set before Qt first reads it.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QString g_testHome;

int main(int argc, char **argv)
{
    QTemporaryDir home;
    g_testHome = home.path();
    qputenv("HOME", QFile::encodeName(g_testHome));
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
        qunsetenv(v);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
