// The output settings property of the fuzzing target on the board seeds and the stored boards of the
// board tests, whole and with settings elements renamed away: the print, PDF and web settings read
// each board, creating what it lacks once.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/FuzzSupport.h"
#include "fuzz/OutputSettingsProperty.h"

TEST(PrintOutputProperty, HoldsOnTheBoardSeedsWholeAndWithoutSomeSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<fuzzsupport::SeedFile> seeds = fuzzsupport::seedFiles({BOARD_FUZZ_CORPUS, BOARD_TEST_DATA});
    for (const fuzzsupport::SeedFile &seed : seeds) {
        const std::string name = seed.name.toStdString();
        EXPECT_TRUE(outputtest::outputSettingsProperty(seed.bytes, dir.path())) << name;
        for (const char *tag : {"<PRINTOptions", "<PDFTris", "<HTMLCOL", "<PRINTFont", "<COLONNES"}) {
            QByteArray renamed = seed.bytes;
            renamed.replace(tag, "<AUTRE");
            EXPECT_TRUE(outputtest::outputSettingsProperty(renamed, dir.path())) << name << " without " << tag;
        }
    }
    EXPECT_GE(seeds.size(), 8);
}
