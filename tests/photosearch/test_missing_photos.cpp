// The missing-photo list that the choice windows of the outputs show before they go on: when it is
// shown, what it lists, and what its answers do; and the viewer's arithmetic.
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "photos/viewer/MissingPhotos.h"
#include "photos/viewer/VisuPicFit.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::photos;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// Three persons ticked by name: A with a photo that exists, B and C with photos that do not; D
// without photo; C unticked.
struct Choice {
    QTemporaryDir dir;
    FlexGridModel grid;
    pdfdialog::PdfChoiceList list;
    QString ini;
    Choice()
    {
        ini = dir.filePath("Config_Ombrix.ini");
        const QString present = dir.filePath("a.jpg");
        QFile f(present);
        f.open(QIODevice::WriteOnly);
        grid.setCols(6);
        grid.setRows(5);
        const QStringList rows[] = {{"A", "a", present}, {"B", "b", dir.filePath("b.jpg")},
                                    {"C", "c", dir.filePath("c.jpg")}, {"D", "d", ""}};
        list.position = 1;
        for (int r = 0; r < 4; ++r) {
            grid.setTextMatrix(r + 1, 0, rows[r][0]);
            grid.setTextMatrix(r + 1, 1, rows[r][1]);
            grid.setTextMatrix(r + 1, 4, rows[r][2]);
            list.entries.append({rows[r][0] + QChar(0xA0) + rows[r][1], r != 2});
        }
    }
};
} // namespace

TEST(MissingPhotos, TheChoiceWindowsAskThroughTheList)
{
    Choice c;
    ListePhotoResponder window;
    window.queue(false);
    // "Non" stops the output; the list holds the ticked persons' missing paths, each with CR LF.
    EXPECT_FALSE(pdfdialog::Poursuivre_Sans_Photo(c.ini, c.list, &c.grid));
    ASSERT_EQ(window.texts().size(), 1);
    EXPECT_EQ(window.texts()[0], c.dir.filePath("b.jpg") + u("\r\n"));
    // "Oui" (or the close box) goes on.
    window.queue(true);
    EXPECT_TRUE(pdfdialog::Poursuivre_Sans_Photo(c.ini, c.list, &c.grid));
    // The option at "0": no check, no list.
    EcrireINI(c.ini, u("Options"), u("Absence photo du répertoire"), u("0"));
    EXPECT_TRUE(pdfdialog::Poursuivre_Sans_Photo(c.ini, c.list, &c.grid));
    EXPECT_EQ(window.texts().size(), 2);
    // Nothing missing among the ticked: not shown.
    EcrireINI(c.ini, u("Options"), u("Absence photo du répertoire"), u("1"));
    c.list.entries[1].ticked = false;
    EXPECT_TRUE(pdfdialog::Poursuivre_Sans_Photo(c.ini, c.list, &c.grid));
    EXPECT_EQ(window.texts().size(), 2);
}

TEST(MissingPhotos, ListInGridOrderAndAMessageWhenNoWindowIsInstalled)
{
    EXPECT_EQ(missingPhotosText({u("/a.jpg"), u("/b.jpg")}), u("/a.jpg\r\n/b.jpg\r\n"));
    EXPECT_TRUE(Lister_Photos_Absentes({}));
    MsgBoxResponder boxes;
    boxes.queue(vbNo);
    EXPECT_FALSE(Lister_Photos_Absentes({u("/a.jpg")}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, u("Erreur sur chemin d'accés à des photographies"));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("/a.jpg\r\n")));
}

TEST(PhotoViewerFit, OpeningSizeAndPlace)
{
    const QSize main(1000, 700);
    // A landscape photo: half the main window's width, the design height.
    EXPECT_EQ(openingSize(QSize(1000, 600), main), QSize(500, visuDesignSize().height()));
    // A portrait photo: half its height.
    EXPECT_EQ(openingSize(QSize(600, 1000), main), QSize(visuDesignSize().width(), 350));
    // No photo: as a landscape one.
    EXPECT_EQ(openingSize(QSize(), main), QSize(500, visuDesignSize().height()));

    // As wide as the window when the height allows it, shifted 4 pixels left.
    EXPECT_EQ(viewerPhotoPlace(QSize(500, 348), QSize(1000, 600)), QRect(-4, 6, 500, 300));
    // Otherwise as high as the window less the bottom space, proportions kept, centred.
    EXPECT_EQ(viewerPhotoPlace(QSize(500, 335), QSize(1000, 600)), QRect(-4, 0, 500, 300));
    EXPECT_EQ(viewerPhotoPlace(QSize(500, 235), QSize(1000, 600)), QRect(79, 0, 333, 200));
    // A window too small for the photo draws nothing new; no picture, nothing.
    EXPECT_TRUE(viewerPhotoPlace(QSize(500, 40), QSize(1000, 600)).isEmpty());
    EXPECT_TRUE(viewerPhotoPlace(QSize(500, 300), QSize()).isEmpty());
}
