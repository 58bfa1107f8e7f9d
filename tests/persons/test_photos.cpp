// Thumbnails in the photo column and the preview of the selected person; phone photos upright in
// both.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <sys/stat.h>
#include <QImage>

#include "core/AppState.h"
#include "persons/PersonGrid.h"
#include "persons/PersonPreview.h"
#include "persons/ResizeNotice.h"
#include "platform/boxes/MsgBox.h"
#include "tests_support.h"

#include "PhonePhotos.h"

using namespace ombrix;
using namespace ombrix::persons;

namespace {
// A JPEG of w x h pixels padded after its end marker to exactly `bytes` bytes (0: unpadded).
QString writePhoto(const QString &path, int w, int h, qint64 bytes = 0)
{
    // The picture is encoded in memory first, so the size of the JPEG is known before the padding
    // is worked out.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, "JPG"));
    if (bytes > 0) {
        EXPECT_LT(data.size(), bytes);
        // A JPEG decoder stops at the end marker, so the zeros change the file size and leave the
        // picture as it was. That lets a test place one 40 x 20 image on either side of a size
        // limit.
        data.append(QByteArray(bytes - data.size(), '\0'));
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Unlike a fixture that loads in its constructor, this one leaves Init_Grille to the test, so that
// settings and further hooks can be in place before the grid is built.
struct PhotoBoard {
    explicit PhotoBoard(const std::vector<QString> &photos)
        : fx(makeXml(photos)), grid(model, fx.board)
    {
        // The hook stands in for the notice window: it counts the call, keeps the text and, on
        // request, ticks the box. It captures this, so a PhotoBoard must not be copied or moved.
        grid.hooks().showResizeNotice = [this](PersonGrid &g) {
            ++notices;
            lastNotice = resizeNoticeShown();
            if (tickNeverAgain)
                resizeNoticeTicked(g, true);
        };
    }
    // Static because it runs in the initializer list, before any member exists.
    static QString makeXml(const std::vector<QString> &photos)
    {
        std::vector<FixturePerson> persons;
        // The names P0, P1 and so on make name order equal to the order of the photos, so photo i
        // lands on grid row i + 1, below the header row. Stay within ten photos: in text order P10
        // comes before P2.
        for (size_t i = 0; i < photos.size(); ++i)
            persons.push_back({QString("P%1*x").arg(i), {QString("Col0=P%1").arg(i), "Col1=x", "Col4=" + photos[i]}});
        return fixtureXml(defaultTitles(), persons);
    }
    // The declaration order matters: grid is built from model and fx.board, so both must come
    // before it.
    BoardFixture fx;
    FlexGridModel model;
    PersonGrid grid;
    int notices = 0;
    QString lastNotice;
    // Read each time the notice is raised, so a test can switch it on halfway through.
    bool tickNeverAgain = false;
};

QString tempPath(const char *name)
{
    // One folder serves every test in the process and is removed at exit. File names must
    // therefore differ between tests, hence large2.jpg and small3.jpg.
    static QTemporaryDir dir;
    return dir.filePath(name);
}
} // namespace

TEST(Thumbnails, LargePhotosGetNoneAndBringTheNoticeOnce)
{
    const QString small = writePhoto(tempPath("small.jpg"), 40, 20);
    const QString limit = writePhoto(tempPath("limit.jpg"), 40, 20, 512000);
    const QString large = writePhoto(tempPath("large.jpg"), 40, 20, 512001);
    const QString broken = tempPath("broken.jpg");
    {
        QFile f(broken);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture");
    }
    // Sorted by name: P0 small, P1 limit, P2 broken, P3 large, P4 small again (after the notice).
    PhotoBoard t({small, limit, broken, large, small});
    // Must be written before Init_Grille, which makes the thumbnails while it fills the rows.
    t.fx.settings.write("Options", "Photos réduites", "1");
    MsgBoxResponder boxes;
    t.grid.Init_Grille();

    const QImage thumb = t.model.CellPicture(1, 4);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.height(), t.model.RowHeight(1) / 15);
    // The source is 40 x 20, so a thumbnail that keeps its proportions is twice as wide as it is
    // high.
    EXPECT_EQ(thumb.width(), 2 * thumb.height());
    EXPECT_FALSE(t.model.CellPicture(2, 4).isNull()) << "512,000 bytes is not large";
    EXPECT_TRUE(t.model.CellPicture(3, 4).isNull()) << "an unreadable photo gives no thumbnail";
    EXPECT_TRUE(t.model.CellPicture(4, 4).isNull()) << "512,001 bytes is large";
    // P4 is the same file as P0, which did get a thumbnail, so only the switch-off at P3 can
    // explain its absence.
    EXPECT_TRUE(t.model.CellPicture(5, 4).isNull()) << "the notice switched thumbnails off";
    EXPECT_EQ(t.model.TextMatrix(4, 4), large) << "the path stays in the cell";
    EXPECT_EQ(t.notices, 1);
    EXPECT_TRUE(t.lastNotice.endsWith("L'affichage des photos réduites dans la grille va être désactivé à partir de "
                                      "cette photographie."));
    // The switch-off is also written to the settings, not just kept in the grid.
    EXPECT_EQ(LireINI("Options", "Photos réduites"), "0");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Photos as phones and print shops write them: the grid's thumbnails and the preview show each
// upright and in true colours, as image viewers do.
TEST(Thumbnails, PhonePhotosUprightInTrueColoursInTheGridAndThePreview)
{
    QString why;
    ASSERT_FALSE(ombrix::testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    const QStringList names = ombrix::testsupport::phonePhotoNames();
    std::vector<QString> photos;
    for (const QString &name : names)
        photos.push_back(ombrix::testsupport::phonePhoto(name));
    PhotoBoard t(photos);
    t.fx.settings.write("Options", "Photos réduites", "1");
    MsgBoxResponder boxes;
    t.grid.Init_Grille();
    for (int i = 0; i < names.size(); ++i) {
        const int row = i + 1; // P0 .. P6 in name order
        const QImage thumb = t.model.CellPicture(row, 4);
        ASSERT_FALSE(thumb.isNull()) << names[i].toStdString();
        // The photos are 3:4 once upright. The integer division rounds the width down: a height of
        // 17 gives 51 / 4 = 12.
        EXPECT_EQ(thumb.size(), QSize(thumb.height() * 3 / 4, t.model.RowHeight(row) / 15)) << names[i].toStdString();
        ombrix::testsupport::expectShownAsViewersShow(thumb, names[i], "grid thumbnail");
        t.model.setRow(row);
        // The preview follows the grid's current row, so setRow has to come first.
        const PreviewState p = t.grid.Affiche_Personne_Sel();
        ASSERT_TRUE(p.hasPhoto) << names[i].toStdString();
        ombrix::testsupport::expectShownAsViewersShow(p.photo, names[i], "preview");
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(Preview, CaptionAndPhotoGeometry)
{
    EXPECT_EQ(previewCaption("pommeret", "marie"), "POMMERET marie");
    EXPECT_EQ(previewCaption("", "Marie"), "Marie");
    const QSizeF frame(1455, 1575);
    // The height is 1245, so the width is 1245 * 3 / 4 = 933.75 and the left edge (1455 - 933.75)
    // / 2 = 260.625.
    EXPECT_EQ(photoRectInFrame(QSizeF(3, 4), frame), QRectF(260.625, 210, 933.75, 1245));
    // Here the width is the limit: 1455 - 2 * 120 = 1215, and 1215 * 3 / 4 = 911.25 high. The
    // photo is centred in the empty-photo square: 240 + (1215 - 911.25) / 2 = 391.875.
    EXPECT_EQ(photoRectInFrame(QSizeF(4, 3), frame), QRectF(120, 391.875, 1215, 911.25));
    EXPECT_EQ(emptyPhotoRect(frame), QRectF(120, 240, 1215, 1215));
}

TEST(Preview, ShowsTheCurrentPersonAndTreatsBadPhotosAsNone)
{
    const QString portrait = writePhoto(tempPath("portrait.jpg"), 30, 40);
    const QString large = writePhoto(tempPath("large2.jpg"), 30, 40, 512001);
    const QString broken = tempPath("broken2.jpg");
    {
        QFile f(broken);
        f.open(QIODevice::WriteOnly);
        // The first bytes announce a GIF, so the file can pass a check of its signature and still
        // fail to decode.
        f.write("GIF89a but not really");
    }
    PhotoBoard t({portrait, large, broken, tempPath("missing.jpg")});
    int shown = 0;
    // Set before Init_Grille, because the build itself is expected to show a preview.
    t.grid.hooks().showPreview = [&shown](const PreviewState &) { ++shown; };
    MsgBoxResponder boxes;
    t.grid.Init_Grille();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(t.notices, 0) << "without thumbnails, the large photo of row 2 is met only when shown";

    // Row 0 is the header and holds no person; the call is expected to move the selection to row
    // 1.
    t.model.setRow(0);
    PreviewState p = t.grid.Affiche_Personne_Sel();
    EXPECT_EQ(t.model.Row(), 1);
    EXPECT_EQ(p.caption, "P0 X");
    ASSERT_TRUE(p.hasPhoto);
    EXPECT_EQ(p.photo.size(), QSize(30, 40));
    // A 30 x 40 photo has the 3:4 shape of the geometry test, hence the same rectangle.
    EXPECT_EQ(p.photoRect, QRectF(260.625, 210, 933.75, 1245));

    t.tickNeverAgain = true;
    t.model.setRow(2);
    p = t.grid.Affiche_Personne_Sel();
    EXPECT_FALSE(p.hasPhoto);
    EXPECT_TRUE(p.largePhoto);
    EXPECT_TRUE(p.noticeDue);
    EXPECT_TRUE(t.lastNotice.endsWith("\"Photos > Traitement par lot des photos\"."));
    EXPECT_EQ(p.photoRect, QRectF(120, 240, 1215, 1215));
    EXPECT_EQ(t.notices, 1);
    t.grid.Affiche_Personne_Sel();
    EXPECT_EQ(t.notices, 1) << "\"Ne plus afficher ce message\" holds until the next rebuild";
    EXPECT_EQ(LireINI("Options", "InfoRedimPic"), "1");
    // The rebuild makes the notice due again, so the same row raises the count from 1 to 2.
    t.grid.Init_Grille();
    t.model.setRow(2);
    t.grid.Affiche_Personne_Sel();
    EXPECT_EQ(t.notices, 2);

    // Row 3 is the undecodable file, row 4 a path that was never created. Neither may be reported
    // as a large photo.
    for (int row : {3, 4}) {
        t.model.setRow(row);
        p = t.grid.Affiche_Personne_Sel();
        EXPECT_FALSE(p.hasPhoto);
        EXPECT_FALSE(p.largePhoto);
        EXPECT_TRUE(p.photo.isNull());
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(Preview, FontCaptions)
{
    // Empty flags are not read alike: an empty bold counts as bold, an empty italic as not italic.
    // Captions are compared exactly, including the two spaces before Italique.
    struct Case {
        QString bold, italic, caption;
        bool isBold, isItalic;
    };
    const std::vector<Case> cases = {
        {"0", "0", "Arial; 12; Standard", false, false},
        {"0", "1", "Arial; 12;  Italique", false, true},
        {"1", "0", "Arial; 12; Gras", true, false},
        {"1", "1", "Arial; 12; Gras italique", true, true},
        {"", "", "Arial; 12; Gras", false, false},
    };
    for (const Case &c : cases) {
        const FontCaption f = Affiche_Police("Arial", "12", c.bold, c.italic);
        EXPECT_EQ(f.caption, c.caption);
        EXPECT_EQ(f.bold, c.isBold);
        EXPECT_EQ(f.italic, c.isItalic);
    }
}

TEST(Photos, DevicesFifosAndFoldersCountAsNoPhotoAndNeverBlock)
{
    const QString fifo = tempPath("tube.jpg");
    // Opening a FIFO for reading normally waits for a writer, so a regression here would show as a
    // hanging test rather than a failed check.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString small = writePhoto(tempPath("small3.jpg"), 40, 20);
    // Sorted by name: P0 a FIFO (nobody ever writes into it), P1 a device that never ends, P2 a
    // folder, P3 a real photo.
    PhotoBoard t({fifo, QStringLiteral("/dev/zero"), QDir::tempPath(), small});
    // With thumbnails on, both paths meet these files: the build through the thumbnails, then the
    // selection through the preview.
    t.fx.settings.write("Options", "Photos réduites", "1");
    MsgBoxResponder boxes;
    t.grid.Init_Grille();
    for (int row : {1, 2, 3}) {
        EXPECT_TRUE(t.model.CellPicture(row, 4).isNull()) << row;
        t.model.setRow(row);
        const PreviewState p = t.grid.Affiche_Personne_Sel();
        EXPECT_FALSE(p.hasPhoto) << row;
        EXPECT_FALSE(p.largePhoto) << row;
    }
    // The real photo comes last, so its thumbnail proves that the three entries before it did not
    // switch thumbnails off.
    EXPECT_FALSE(t.model.CellPicture(4, 4).isNull());
    EXPECT_EQ(t.notices, 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
