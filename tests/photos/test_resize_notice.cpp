// The large-photo notice on the person grid's hook: its text and settings, and the photo dialog
// stepping aside while it shows.
#include "PhotoDialogFixture.h"

#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/files/IniFile.h"

using namespace ombrix;
using namespace ombrix::test;
using photos::FrmDrive;
using photos::FrmInfoRedim;

namespace {
// A file of exactly `bytes` bytes that is a JPEG (padded after its end marker).
QString paddedPhoto(const QString &path, qint64 bytes)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    data.append(QByteArray(bytes - data.size(), '\0'));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}
} // namespace

TEST_F(PhotoDialogTest, NoticeAtOneByteAbove500KbWithTheThumbnailParagraph)
{
    const QString small = paddedPhoto(photoFolder() + "/juste.jpg", 512000);
    const QString big = paddedPhoto(photoFolder() + "/lourde.jpg", 512001);
    SpecialFolders::createPath(dataFolder());
    EcrireINI(iniPath(), "Options", u("Photos réduites"), "1");
    QStringList texts;
    NoticeAnswerer notices([&](FrmInfoRedim &n) {
        texts << n.lblInfoRedim->text();
        EXPECT_EQ(n.windowTitle(), u("OMBRIX - Taille des fichiers des photographies"));
        EXPECT_FALSE(n.chkInfoRedim->isChecked());
        n.cmdOK->click();
    });
    startWith({{"Arvanne", "Lise", "", "", small}, {"Berthe", "Paul", "", "", big}});
    QApplication::processEvents();
    EXPECT_EQ(notices.count(), 1);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(u("Un des fichiers-photographies a une taille supérieure à 500 koctets.")));
    EXPECT_TRUE(texts[0].contains(u("\"Photos > Traitement par lot des photos\".")));
    EXPECT_TRUE(texts[0].contains(u("L'affichage des photos réduites dans la grille va être désactivé")));
    EXPECT_EQ(LireINI(iniPath(), "Options", u("Photos réduites")), "0");
}

// The program started on a visagerie whose current person has a photo above 500 KB: the preview is
// refreshed several times while the window starts, yet the notice comes once. Moving to another
// person and back is a new display of the photo, which brings it once more; a refresh of the same
// display does not.
TEST_F(PhotoDialogTest, OneNoticePerDisplayOfALargePhotoFromStartUp)
{
    const QString big = paddedPhoto(photoFolder() + "/lourde.jpg", 600 * 1024);
    for (const char *thumbnails : {"0", "1"}) {
        SCOPED_TRACE(thumbnails);
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        EcrireINI(iniPath(), "Options", u("Photos réduites"), thumbnails);
        NoticeAnswerer notices([](FrmInfoRedim &n) { n.cmdOK->click(); });
        startWith({{"Arvanne", "Lise", "", "", big}, {"Berthe", "Paul"}});
        QApplication::processEvents();
        ASSERT_EQ(grid().Row(), rowOf("Arvanne"));
        EXPECT_EQ(notices.count(), 1);
        EXPECT_TRUE(window->persons().preview().largePhoto);

        window->Affiche_Personne_Sel(); // the same person's preview drawn again
        QApplication::processEvents();
        EXPECT_EQ(notices.count(), 1);

        clickCell(rowOf("Berthe"), 2);
        QApplication::processEvents();
        EXPECT_EQ(notices.count(), 1);
        clickCell(rowOf("Arvanne"), 2);
        QApplication::processEvents();
        EXPECT_EQ(notices.count(), 2);
        window->close();
        window.reset();
    }
}

TEST_F(PhotoDialogTest, NeverAgainUntilTheGridIsBuiltAgain)
{
    startWith({{"Arvanne", "Lise"}, {"Berthe", "Paul"}});
    persons::PersonGrid &pg = window->persons();
    pg.Info_Redim_Pic = "0";
    EcrireINI(iniPath(), "Options", u("Photos réduites"), "0");
    NoticeAnswerer notices([&](FrmInfoRedim &n) {
        EXPECT_FALSE(n.lblInfoRedim->text().contains(u("photos réduites"))); // thumbnails off: three paragraphs
        n.chkInfoRedim->click();
        n.cmdOK->click();
    });
    pg.hooks().showResizeNotice(pg);
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(pg.Info_Redim_Pic, "1");
    EXPECT_EQ(LireINI(iniPath(), "Options", "InfoRedimPic"), "1");
}

TEST_F(PhotoDialogTest, ThePhotoDialogStepsAsideAndComesBackUnchanged)
{
    makePhoto("p.jpg", 300, 200);
    startWith({{"Arvanne", "Lise", "", "", photoFolder() + "/p.jpg"}});
    persons::PersonGrid &pg = window->persons();
    onDialog("Arvanne", [&](FrmDrive &d) {
        d.sstRedrawPic->setCurrentIndex(1);
        d.cmdRotDroite->click();
        const QImage before = d.picHidden();
        bool hiddenMeanwhile = false;
        answerNext<FrmInfoRedim>([&](FrmInfoRedim &n) {
            hiddenMeanwhile = !d.isVisible();
            n.cmdOK->click();
        });
        pg.Info_Redim_Pic = "0";
        pg.hooks().showResizeNotice(pg);
        EXPECT_TRUE(hiddenMeanwhile);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &d); // still the modal window, still open
        EXPECT_EQ(d.sstRedrawPic->currentIndex(), 1);
        EXPECT_EQ(d.picHidden(), before);
        EXPECT_EQ(d.lblPixelsPic->text(), u("200 x 300 pixels"));
    });
}

TEST_F(PhotoDialogTest, ThePdfDialogStepsAsideToo)
{
    startWith({{"Arvanne", "Lise"}});
    persons::PersonGrid &pg = window->persons();
    withModal<pdfdialog::frmExportPDF>([&] { trigger("Mnu_CreatePDF"); }, [&](pdfdialog::frmExportPDF &pdf) {
        bool hiddenMeanwhile = false;
        answerNext<FrmInfoRedim>([&](FrmInfoRedim &n) {
            hiddenMeanwhile = !pdf.isVisible();
            n.cmdOK->click();
        });
        pg.Info_Redim_Pic = "0";
        pg.hooks().showResizeNotice(pg);
        EXPECT_TRUE(hiddenMeanwhile);
        EXPECT_TRUE(pdf.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &pdf);
    });
}

// "Fiche suivante" onto a person whose photo is above 500 KB: the notice opens above the card, which
// stays on top of the main window, owned by it; while it waits for its OK, the card shows that person
// whole (heading, fields and photo of one person), as it does once the notice is gone.
TEST_F(PhotoDialogTest, TheNoticeOpensAboveThePersonCardWhichShowsOnePersonWhole)
{
    const QString small = makePhoto("petite.jpg", 300, 200);
    const QString big = paddedPhoto(photoFolder() + "/lourde.jpg", 600 * 1024);
    SpecialFolders::createPath(dataFolder());
    EcrireINI(iniPath(), "Options", u("Photos réduites"), "0");
    startWith({{"Arvanne", "Lise", "6A", "", small}, {"Berthe", "Paul", "5B", "", big}});
    window->show();
    QApplication::processEvents();
    ASSERT_EQ(grid().Row(), rowOf("Arvanne"));
    struct Shown {
        QString heading, firstName, field, photoText;
        QSize photo;
    };
    auto shownBy = [](FrmFiche &card) {
        return Shown{card.lblFiche(0)->text(), card.lblFiche(1)->text(), card.card().Grid().TextMatrix(1, 1),
                     card.picPersonne()->text(), card.picPersonne()->pixmap().size()};
    };
    Shown during, after;
    bool ownedByTheCard = false;
    QString ownerOfNotice = u("none");
    bool noticeOnTop = false, cardOnTop = false;
    int notices = 0;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        ASSERT_EQ(card.lblFiche(1)->text(), u("Lise"));
        cardOnTop = card.windowFlags() & Qt::WindowStaysOnTopHint;
        answerNext<FrmInfoRedim>([&](FrmInfoRedim &n) {
            ++notices;
            during = shownBy(card);
            ownedByTheCard = n.parentWidget() == &card;
            if (n.parentWidget())
                ownerOfNotice = QString::fromLatin1(n.parentWidget()->metaObject()->className());
            noticeOnTop = n.windowFlags() & Qt::WindowStaysOnTopHint;
            n.cmdOK->click();
        });
        card.cmdNext()->click();
        QApplication::processEvents();
        after = shownBy(card);
        EXPECT_EQ(QApplication::activeModalWidget(), &card);
    });
    ASSERT_EQ(notices, 1);
    EXPECT_EQ(after.firstName, u("Paul"));
    EXPECT_EQ(after.field, u("5B"));
    EXPECT_EQ(during.heading, after.heading);
    EXPECT_EQ(during.firstName, after.firstName);
    EXPECT_EQ(during.field, after.field);
    EXPECT_EQ(during.photoText, after.photoText);
    EXPECT_EQ(during.photo, after.photo);
    EXPECT_NE(after.photo, QSize(300, 200)); // not Arvanne's photo
    EXPECT_TRUE(ownedByTheCard) << ownerOfNotice.toStdString();
    EXPECT_TRUE(!cardOnTop || noticeOnTop);
}
