// The whole text import's property of the fuzzing target on its seeds and on the import tests' text
// file, under every separator and mapping the first byte can choose.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/FuzzSupport.h"
#include "fuzz/TextImportProperty.h"

TEST(TextImportProperty, HoldsOnTheSeedsUnderEveryChoice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QByteArray> files;
    for (const fuzzsupport::SeedFile &seed : fuzzsupport::seedFiles({IMPORT_FUZZ_CORPUS}))
        files << seed.bytes.mid(1); // without the splitter's own choice byte
    QFile sample(QStringLiteral(IMPORT_TEST_DATA "/small_import.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    files << sample.readAll();
    ASSERT_GE(files.size(), 6);
    for (const QByteArray &text : files)
        for (int head = 0; head < 256; head += 7) {
            const QByteArray input = char(head) + text;
            EXPECT_TRUE(importtest::textImportProperty(input, dir.filePath(QStringLiteral("classe.txt"))))
                << input.toHex().constData();
        }
}
