// The program folder that the build lays out beside the executable.
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {
const QString kBin = QStringLiteral(OMBRIX_BIN_DIR) + '/';
}

TEST(ProgramFolder, MenuIconsAreThirtyOneSmallPictures)
{
    for (int n = 0; n <= 30; ++n) {
        const QString path = kBin + QStringLiteral("Images/Icones/Icone_%1.png").arg(n);
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull()) << qPrintable(path);
        EXPECT_EQ(icon.size(), QSize(16, 16)) << qPrintable(path);
    }
}

TEST(ProgramFolder, DefaultPhotosAreJpegPortraits)
{
    for (const char *name : {"silhouette_homme.jpg", "silhouette_femme.jpg", "absent.jpg"}) {
        const QString path = kBin + QString::fromLatin1(name);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << name;
        const QImage photo = reader.read();
        ASSERT_FALSE(photo.isNull()) << name;
        EXPECT_GT(photo.height(), photo.width()) << name;
        // A figure stands on a plain background: the middle of the picture differs from its corner.
        EXPECT_NE(photo.pixel(photo.width() / 2, photo.height() * 3 / 4), photo.pixel(2, 2)) << name;
    }
    // The three pictures are not the same picture.
    EXPECT_NE(QImage(kBin + "silhouette_homme.jpg"), QImage(kBin + "silhouette_femme.jpg"));
    EXPECT_NE(QImage(kBin + "silhouette_homme.jpg"), QImage(kBin + "absent.jpg"));
}

TEST(ProgramFolder, FontMetricsAreThere)
{
    for (const char *name : {"Helvetica.afm", "Helvetica-Bold.afm", "Times-Roman.afm", "Courier.afm", "Symbol.afm", "ZapfDingbats.afm"})
        EXPECT_TRUE(QFileInfo(kBin + "Fonts/" + name).isFile()) << name;
}
