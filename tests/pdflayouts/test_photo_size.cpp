// A person's photo as the PDF layouts measure it: a JPEG the writer reads is placed; a file named
// .jpg that it cannot read (empty, cut short, a PNG inside, no permission) is left out and marked
// unreadable, so that the export names its person; a picture of another format is measured but not
// drawable; a missing file, a folder or a FIFO named .jpg counts as no photo, and a FIFO never
// blocks the export.
#include "outputs/pdf/layouts/PhotoSize.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ombrix::pdflayouts;

namespace {

QByteArray encoded(const char *format)
{
    QImage img(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, 90);
    return bytes;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(PdfPhotoSize, UnreadableJpegFilesAreToldApartFromMissingOnes)
{
    QTemporaryDir dir;
    const QByteArray jpeg = encoded("JPG");
    ASSERT_GT(jpeg.size(), 250);
    struct Case {
        const char *name;
        QByteArray bytes;
        bool present, drawable, unreadable;
    };
    const Case cases[] = {
        {"bonne.jpg", jpeg, true, true, false},
        {"BONNE.JPEG", jpeg, true, true, false},
        {"vide.jpg", QByteArray(), false, false, true},
        {"coupee.jpg", jpeg.left(jpeg.size() / 2), false, false, true},
        {"png_dedans.jpg", encoded("PNG"), false, false, true},
        {"photo.png", encoded("PNG"), true, false, false},
        {"photo.bmp", encoded("BMP"), true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(write(path, c.bytes));
        const PhotoSize p = measurePhoto(path);
        EXPECT_EQ(p.present, c.present);
        EXPECT_EQ(p.drawable, c.drawable);
        EXPECT_EQ(p.unreadable, c.unreadable);
        if (c.present) {
            EXPECT_EQ(p.width, 64);
            EXPECT_EQ(p.height, 48);
        }
    }

    // No photo at all: a missing file, a folder.
    for (const QString &name : {QStringLiteral("absente.jpg"), QStringLiteral("dossier.jpg")}) {
        SCOPED_TRACE(name.toStdString());
        if (name.startsWith(u"dossier")) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        }
        const PhotoSize p = measurePhoto(dir.filePath(name));
        EXPECT_FALSE(p.present);
        EXPECT_FALSE(p.unreadable);
    }

    // A file the program may not read is there but unreadable (root reads every file).
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("interdite.jpg"));
        ASSERT_TRUE(write(locked, jpeg));
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
        const PhotoSize p = measurePhoto(locked);
        EXPECT_FALSE(p.present);
        EXPECT_TRUE(p.unreadable);
    }
}

TEST(PdfPhotoSize, AFifoNamedJpgNeverBlocks)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("tube.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nothing ever writes to the FIFO: a reading that waited for a writer would never end.
    auto measured = std::async(std::launch::async, [&] { return measurePhoto(fifo); });
    const bool ended = measured.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) {
        // Frees the waiting reader, so that the test ends and tells.
        const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (w >= 0)
            ::close(w);
    }
    EXPECT_TRUE(ended) << "measurePhoto blocked on a FIFO";
    const PhotoSize p = measured.get();
    EXPECT_FALSE(p.present);
    EXPECT_FALSE(p.unreadable);
}
