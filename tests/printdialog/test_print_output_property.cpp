// The output settings property of the fuzzing target on the board seeds and the stored boards of the
// board tests, whole and with settings elements renamed away: the print, PDF and web settings read
// each board, creating what it lacks once.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fuzz/OutputSettingsProperty.h"

TEST(PrintOutputProperty, HoldsOnTheBoardSeedsWholeAndWithoutSomeSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int files = 0;
    for (const char *folder : {BOARD_FUZZ_CORPUS, BOARD_TEST_DATA}) {
        for (const QFileInfo &info : QDir(QString::fromUtf8(folder)).entryInfoList(QDir::Files)) {
            QFile f(info.absoluteFilePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            ++files;
            const std::string name = info.fileName().toStdString();
            EXPECT_TRUE(outputtest::outputSettingsProperty(bytes, dir.path())) << name;
            for (const char *tag : {"<PRINTOptions", "<PDFTris", "<HTMLCOL", "<PRINTFont", "<COLONNES"}) {
                QByteArray renamed = bytes;
                renamed.replace(tag, "<AUTRE");
                EXPECT_TRUE(outputtest::outputSettingsProperty(renamed, dir.path())) << name << " without " << tag;
            }
        }
    }
    EXPECT_GE(files, 8);
}
