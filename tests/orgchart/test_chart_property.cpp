// The org chart property of the fuzzing target on its seeds and on the board seeds, whole, cut
// short and with damaged bytes.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "fuzz/OrgChartProperty.h"

TEST(ChartProperty, HoldsOnTheSeedsWholeCutAndDamaged)
{
    int files = 0;
    for (const char *folder : {ORG_FUZZ_CORPUS, BOARD_FUZZ_CORPUS}) {
        for (const QFileInfo &info : QDir(QString::fromUtf8(folder)).entryInfoList(QDir::Files)) {
            QFile f(info.absoluteFilePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            ++files;
            const std::string name = info.fileName().toStdString();
            EXPECT_TRUE(orgtest::orgChartProperty(bytes)) << name;
            for (qsizetype at = 1; at < bytes.size(); at += 97)
                EXPECT_TRUE(orgtest::orgChartProperty(bytes.left(at))) << name << " cut at " << at;
            for (const char *from : {"K1\"", "K0\"", "Tag=\"1\""}) {
                QByteArray changed = bytes;
                changed.replace(from, "K2\"");
                EXPECT_TRUE(orgtest::orgChartProperty(changed)) << name << " with " << from << " changed";
            }
        }
    }
    EXPECT_GE(files, 3);
}
