// The version file property of the fuzzing target on its seeds, and on files at and past the cap.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/FuzzSupport.h"
#include "fuzz/VersionFileProperty.h"

TEST(VersionFileProperty, HoldsOnTheSeedsAndAroundTheCap)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Delete_Me.txt"));
    QList<QByteArray> inputs;
    for (const fuzzsupport::SeedFile &seed : fuzzsupport::seedFiles({SERVICES_FUZZ_CORPUS}))
        inputs << seed.bytes;
    ASSERT_GE(inputs.size(), 7);
    const qint64 cap = ombrix::UpdateCheck::kMaxVersionFileBytes;
    inputs << "version=12." + QByteArray(cap - 11, '7') << "version=12." + QByteArray(cap - 10, '7');
    for (const QByteArray &bytes : inputs)
        EXPECT_TRUE(servicestest::versionFileProperty(bytes, path)) << bytes.left(40).constData();
    // The file past the cap is refused, the one at the cap read.
    EXPECT_TRUE(ombrix::UpdateCheck::readVersionFile(path).isEmpty());
}
