// Phone photos of today's sizes through every reader of the program that decodes a photo: 48
// megapixels (stored 8000 x 6000, turned by its EXIF tag, CMYK with an Adobe marker) and 108
// megapixels (stored 12000 x 9000, turned the other way). Each reader shows them upright in true
// colours, at the size it draws them, decoded reduced (the image reader's own allocation limit
// refused anything over about 33 megapixels decoded whole, and a white frame or a missing picture
// followed); the readers that need the whole photo read it within the program's one bound.
#include "PhonePhotos.h"

#include "core/routines/ImageConvert.h"
#include "outputs/tabs/CategoryImages.h"
#include "persons/PersonPreview.h"
#include "photos/picture/PictureFile.h"
#include "photos/picture/Redimensionner.h"
#include "photos/search/SearchPicForm.h"
#include "photos/viewer/VisuPicFit.h"
#include "photos/viewer/forms/FrmVisuPic.h"
#include "platform/pictures/UprightPhoto.h"
#include "outputs/toolkit/CategoryImageIndex.h"
#include "outputs/print/furniture/PrintFurnitureContext.h"
#include "outputs/print/layouts/PrintPhoto.h"
#include "outputs/views/PageLayout.h"
#include "outputs/views/PersonCard.h"
#include "outputs/views/orgchart/OrgChartDrawing.h"

#include <QApplication>
#include <QDomDocument>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace ombrix;
using testsupport::LargePhonePhoto;

namespace {

// The photos, written once for the program; the test stops when they could not be.
QList<LargePhonePhoto> largePhotos()
{
    QString why;
    if (testsupport::phonePhotosFolder(&why).isEmpty()) {
        ADD_FAILURE() << why.toStdString();
        return {};
    }
    const QList<LargePhonePhoto> all = testsupport::largePhonePhotos();
    for (const LargePhonePhoto &p : all)
        if (p.path.isEmpty()) {
            ADD_FAILURE() << "could not write " << p.name.toStdString();
            return {};
        }
    return all;
}

// A reader of the program: what it shows of the photo at `path` (`scratch`: a folder for files).
struct Reader {
    const char *name;
    std::function<QImage(const QString &path, const QString &scratch)> shown;
};

QList<Reader> readers()
{
    return {
        {"photo viewer",
         [](const QString &path, const QString &) {
             photos::FrmVisuPic viewer(QStringLiteral("Photo"), QStringLiteral("Grande"), path, QSize(1280, 1024));
             viewer.show();
             QApplication::processEvents();
             // The copy it keeps is the screen's size at most, whatever the photo's.
             const QSize screen = viewer.screen()->availableGeometry().size();
             EXPECT_EQ(viewer.picture().size(),
                       photos::visuDecodeSize(viewer.photoSize(), viewer.picVisu()->size(), screen));
             EXPECT_LT(viewer.picture().width(), viewer.photoSize().width());
             const QImage shown = viewer.picVisu()->pixmap().toImage();
             EXPECT_EQ(shown.size(), viewer.picVisu()->size());
             return shown;
         }},
        {"category image, printed",
         [](const QString &path, const QString &) {
             // As a sort band prints it: 15 mm high at 300 dpi.
             print::CategoryImageIndex index;
             printfurniture::PrintFurnitureContext c;
             c.categoryImages = &index;
             const double ratio = c.pictureRatio(path);
             EXPECT_DOUBLE_EQ(ratio, 0.75);
             const QImage image = c.picture(path, QSizeF(15 * ratio, 15));
             EXPECT_EQ(image.size(), QSize(133, 178));
             // Decoded once for that size: the same image again.
             EXPECT_EQ(c.picture(path, QSizeF(15 * ratio, 15)).cacheKey(), image.cacheKey());
             return image;
         }},
        {"category image grid", [](const QString &path, const QString &) { return outputtabs::imageThumbnail(path, 40); }},
        {"person preview",
         [](const QString &path, const QString &) {
             QRectF box;
             const QImage image = persons::previewPhoto(path, QSizeF(1455, 1575), &box);
             EXPECT_EQ(box, persons::photoRectInFrame(QSizeF(3, 4), QSizeF(1455, 1575)));
             return image;
         }},
        {"person card",
         [](const QString &path, const QString &) {
             QRect place;
             return views::cardPhoto(path, &place);
         }},
        {"page view", [](const QString &path, const QString &) { return views::loadCellPhoto(path, QRectF(0, 0, 300, 300)).image; }},
        {"org chart",
         [](const QString &path, const QString &) {
             QDomDocument doc;
             QDomElement u = doc.createElement(QStringLiteral("UTILISATEUR"));
             for (const auto &[n, text] : {std::pair{0, QStringLiteral("Grande")}, std::pair{1, QStringLiteral("Photo")},
                                           std::pair{4, path}}) {
                 QDomElement col = doc.createElement(QStringLiteral("Col%1").arg(n));
                 col.appendChild(doc.createTextNode(text));
                 u.appendChild(col);
             }
             orgchart::PhotoCache cache;
             const QImage box = orgchart::drawPersonBox(u, 0, 45, 20, 256, &cache);
             EXPECT_FALSE(box.isNull());
             return cache.value(path).shown;
         }},
        {"print", [](const QString &path, const QString &) { return printlayouts::PhotoReadAhead::read(path, 30, 40, 300).image; }},
        {"batch resize",
         [](const QString &path, const QString &scratch) {
             const QString target = scratch + QStringLiteral("/lot.jpg");
             const photo::RedimOutcome out = photo::Redimensionner(path, 0, 400, target, 90, false, true, 0);
             EXPECT_TRUE(out.written()) << out.error.toStdString();
             EXPECT_EQ(out.size, QSize(300, 400));
             return QImage(target);
         }},
        {"photo search", [](const QString &path, const QString &) { return photos::defaultPhotoThumbnail(path); }},
    };
}

} // namespace

// Every reader that draws a photo shows both upright and in true colours at the size it draws them
// (a few hundred pixels), which it decodes reduced.
TEST(LargePhonePhotos, EveryReaderShowsThemUprightAtTheSizeItDraws)
{
    QTemporaryDir scratch;
    for (const LargePhonePhoto &photo : largePhotos()) {
        SCOPED_TRACE(photo.name.toStdString());
        PhotoReader reader(photo.path);
        EXPECT_EQ(reader.storedSize(), photo.stored);
        EXPECT_EQ(reader.size(), photo.upright);
        for (const Reader &r : readers()) {
            SCOPED_TRACE(r.name);
            const QImage shown = r.shown(photo.path, scratch.path());
            ASSERT_FALSE(shown.isNull());
            EXPECT_LE(qint64(shown.width()) * shown.height(), 1'500'000);
            EXPECT_NEAR(double(shown.width()) / shown.height(), 0.75, 0.02);
            testsupport::expectShownAsViewersShow(shown, QStringLiteral("o1"), QString::fromLatin1(r.name));
        }
    }
}

// The readers that need the whole photo (the format conversion, the retouch dialog's reading) read
// a 48-megapixel one, upright, within the one bound on decoding.
TEST(LargePhonePhotos, WholeReadsTakeThemWithinTheOneBound)
{
    const QList<LargePhonePhoto> all = largePhotos();
    ASSERT_FALSE(all.isEmpty());
    const LargePhonePhoto &photo = all.first(); // 48 megapixels, CMYK
    ASSERT_EQ(photo.upright, QSize(6000, 8000));
    const auto reduced = [](const QImage &whole) {
        return whole.scaled(240, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };

    const photo::LoadedPicture loaded = photo::loadPicture(photo.path);
    ASSERT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
    ASSERT_EQ(loaded.picture.size(), photo.upright);
    testsupport::expectShownAsViewersShow(reduced(loaded.picture), QStringLiteral("o1"), QStringLiteral("retouch"));

    QTemporaryDir scratch;
    const QString converted = scratch.filePath(QStringLiteral("converti.jpg"));
    ASSERT_EQ(Convert_Image(photo.path, converted, 90), ImageOk);
    PhotoReader back(converted);
    EXPECT_EQ(back.size(), photo.upright); // its pixels turned upright, no tag
    EXPECT_EQ(back.orientation(), 1);
    testsupport::expectShownAsViewersShow(back.read(QSize(240, 320)), QStringLiteral("o1"), QStringLiteral("conversion"));
}
