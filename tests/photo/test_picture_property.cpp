// The picture property of the fuzzing target on its seeds, whole, cut short and with damaged bytes:
// every picture file the photo windows and the batch may meet is read or refused with a reason, and
// what is read converts to GIF and to the batch's JPEG at its size.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/FuzzSupport.h"
#include "fuzz/PictureProperty.h"

TEST(PictureProperty, HoldsOnTheSeedsWholeCutAndDamaged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<fuzzsupport::SeedFile> seeds = fuzzsupport::seedFiles({PHOTO_FUZZ_CORPUS, PDF_JPEG_CORPUS});
    for (const fuzzsupport::SeedFile &seed : seeds) {
        const std::string name = seed.name.toStdString();
        const QByteArray &bytes = seed.bytes;
        EXPECT_TRUE(phototest::pictureProperty(bytes, dir.path())) << name;
        EXPECT_TRUE(phototest::pictureProperty(bytes.left(bytes.size() / 2), dir.path())) << name << " cut";
        QByteArray damaged = bytes;
        for (qsizetype at = 7; at < damaged.size(); at += 13)
            damaged[at] = char(damaged[at] ^ 0x5A);
        EXPECT_TRUE(phototest::pictureProperty(damaged, dir.path())) << name << " damaged";
    }
    EXPECT_GE(seeds.size(), 9);
}
