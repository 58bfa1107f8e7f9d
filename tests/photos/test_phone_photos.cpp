// Photos as phones, cameras and print shops write them (turned by their EXIF orientation, CMYK with
// an Adobe marker, grey, progressive) read for the retouch, saved from it, and copied by the batch
// with and without resizing: every copy shows, in an image viewer, the picture the source shows.
#include <gtest/gtest.h>

#include "PhonePhotos.h"

#include "photos/picture/ImagePrimitives.h"
#include "photos/picture/PictureFile.h"
#include "photos/BatchRename.h"
#include "photos/RetouchSave.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

using namespace ombrix;
using namespace ombrix::photos;
using ombrix::testsupport::matchPicture;

namespace {
// A file as an image viewer shows it: its orientation tag, if any, applied.
QImage viewerShows(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

struct PhoneFolder {
    QTemporaryDir tmp;
    QString folder = tmp.filePath("phone");
    PhoneFolder()
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(testsupport::writePhonePhotos(folder), QString());
    }
    QString jpg(const QString &name) const { return folder + u'/' + name + ".jpg"; }
    QImage reference(const QString &name) const { return QImage(folder + u'/' + name + ".png"); }
};
} // namespace

TEST(PhonePhotos, TheRetouchReadsAndSavesThePictureUpright)
{
    PhoneFolder f;
    MsgBoxResponder boxes;
    for (const QString &name : testsupport::phonePhotoNames()) {
        SCOPED_TRACE(name.toStdString());
        const photo::LoadedPicture loaded = photo::loadPicture(f.jpg(name));
        ASSERT_FALSE(loaded.picture.isNull()) << loaded.error.toStdString();
        const QImage want = f.reference(name);
        EXPECT_EQ(loaded.picture.size(), want.size());
        const auto read = matchPicture(loaded.picture, want);
        EXPECT_TRUE(read.close()) << "mean " << read.mean << ", worst " << read.worst;

        // The whole picture saved as JPEG, unturned by the user: the copy shows as the source does.
        RetouchSaveRequest r;
        r.fullPhoto = loaded.picture;
        r.state.Sel_Largeur = loaded.picture.width() * photo::kTwipsPerPixel;
        r.state.Sel_Hauteur = loaded.picture.height() * photo::kTwipsPerPixel;
        r.format = 1;
        r.folder = f.tmp.path();
        r.nameBox = QStringLiteral("retouche-") + name;
        const RetouchSaveResult saved = Enregistrer_Photo(r);
        ASSERT_TRUE(saved.written()) << saved.refusal.toStdString();
        const QImage copy = viewerShows(saved.target);
        EXPECT_LT(copy.width(), copy.height()); // portrait, as shown
        const auto m = matchPicture(copy, want);
        EXPECT_TRUE(m.close()) << "mean " << m.mean << ", worst " << m.worst;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(PhonePhotos, TheBatchCopiesShowThePictureUprightResizedOrNot)
{
    PhoneFolder f;
    const QStringList names = testsupport::phonePhotoNames();
    FlexGridModel grid;
    grid.setRows(int(names.size()) + 1);
    grid.setCols(7);
    for (int i = 0; i < names.size(); ++i) {
        grid.setTextMatrix(i + 1, 0, names[i]);
        grid.setTextMatrix(i + 1, 4, f.jpg(names[i]));
    }
    const struct {
        const char *name;
        bool resize;
        QSize size; // of the copies as shown: the shown picture's proportions
    } cases[] = {{"resized", true, QSize(120, 160)}, {"as-is", false, QSize(240, 320)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BatchSettings s;
        s.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                         QStringLiteral("Fonction"), QStringLiteral("Photo")};
        s.destFolder = f.tmp.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(s.destFolder));
        s.parts = {2, 0, 0}; // the Nom column
        s.resize = c.resize;
        s.width = QStringLiteral("120");
        s.height.clear();
        s.keepWidth = true;
        s.weight = QStringLiteral("500");
        const BatchResult r = RenameFilePic(s, gridPhotoList(grid), BatchHooks());
        ASSERT_TRUE(r.failures.isEmpty());
        ASSERT_EQ(r.written.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            const QImage copy = viewerShows(r.written[i]);
            EXPECT_EQ(copy.size(), c.size);
            const auto m = matchPicture(copy, f.reference(names[i]));
            EXPECT_TRUE(m.close()) << "mean " << m.mean << ", worst " << m.worst;
        }
    }
}
