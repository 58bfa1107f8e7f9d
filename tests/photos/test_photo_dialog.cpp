// The photo dialog opened from the main window: where it opens, the pre-selection, assigning and
// clearing a person's photo, the trash, the retouch tab and its save, and bad pictures.
#include "PhotoDialogFixture.h"
#include "ScreenReaderEvents.h"

#include "platform/files/ProgramFolder.h"

#include <QDirIterator>

using namespace ombrix;
using namespace ombrix::test;
using photos::FrmDrive;

namespace {
// Each inner list fills one person's cells from column 0: name, first name, then, in the longer
// rows of later tests, two blanks and the photo path in column 4. These three stop at the first
// name, so their photo cell is empty and the dialog must choose its folder without help from the
// person.
QList<QStringList> people() { return {{"Arvanne", "Lise"}, {"Berthe", "Paul"}, {"Cazal", "Anne"}}; }
} // namespace

// With no photo and no remembered folder, the opening has only the data folder left. The same
// opening then writes that folder to the board file as the remembered one, so the last check reads
// the file after the dialog has closed.
TEST_F(PhotoDialogTest, EntriesAreEnabledAndOpenOnTheDataFolderWithoutPhoto)
{
    startWith(people());
    // Each name is looked up among the toolbar actions first and then among the menu actions, so
    // the same checks serve an entry that exists in one place only.
    for (const char *name : {"Mnu_ModifPic", "Photo_Sel"}) {
        QAction *a = window->menus().toolbarAction(u(name)) ? window->menus().toolbarAction(u(name))
                                                             : window->menus().action(u(name));
        ASSERT_TRUE(a) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
        EXPECT_FALSE(a->toolTip().contains(u("indisponible"))) << name;
    }
    // The checks in the lambda run while the dialog is open. That is why the menu entry must be
    // checked here and unchecked again once onDialog has returned.
    onDialog("Berthe", [&](FrmDrive &d) {
        EXPECT_EQ(d.windowTitle(), u("Sélection et retouche de la photographie pour BERTHE Paul"));
        EXPECT_TRUE(window->menus().action(u("Mnu_ModifPic"))->isChecked());
        // path() comes without a final "/", while dataFolder() ends with one, hence the added
        // character. The same holds wherever the two are compared below.
        EXPECT_EQ(d.lists()->path() + "/", dataFolder());
        EXPECT_TRUE(d.txtDir->text().isEmpty());
        EXPECT_EQ(d.lists()->fileList()->currentRow(), -1);
        EXPECT_FALSE(d.cmdKill->isEnabled());
        EXPECT_EQ(d.sstRedrawPic->currentIndex(), 0);
        EXPECT_EQ(d.lblPixelsPic->text(), u("aucune image"));
    });
    EXPECT_FALSE(window->menus().action(u("Mnu_ModifPic"))->isChecked());
    // The opening remembers its folder in the board file.
    EXPECT_EQ(readBoard(boardPath).elementsByTagName("DrivePicDefault").item(0).toElement().text(), dataFolder());
}

TEST_F(PhotoDialogTest, PreselectsTheFileWhateverItsAccentsCaseAndDashes)
{
    makePhoto("autre.jpg");
    makePhoto("eleve_dix.jpg");
    // This path names no file made above: accents, case and dash all differ from eleve_dix.jpg.
    // The row is found by the loose comparison, and selecting it replaces the name box text with
    // the real file name, so the box must not show the spelling held in the cell.
    startWith({{"Dix", "Eleve", "", "", photoFolder() + u("/Élève-Dix.JPG")},
               {"Douze", "Photo", "", "", photoFolder() + u("/Album.bmp/Photo12.jpg")}});
    onDialog("Dix", [&](FrmDrive &d) {
        EXPECT_EQ(d.lists()->path(), photoFolder());
        EXPECT_EQ(entries(d), (QStringList{"autre.jpg", "eleve_dix.jpg"}));
        EXPECT_EQ(d.lists()->currentFile(), u("eleve_dix.jpg"));
        EXPECT_FALSE(d.picOriginal().isNull());
        EXPECT_EQ(d.txtDir->text(), u("eleve_dix.jpg"));
        EXPECT_TRUE(d.cmdKill->isEnabled());
        EXPECT_TRUE(d.optFormat[1]->isChecked());
        EXPECT_EQ(d.lblPixelsPic->text(), u("300 x 200 pixels"));
    });
    // A folder named .bmp that is not there: the box proposes Photo12.bmp (the later of jpg, bmp,
    // gif), the lists fall back on the data folder and nothing is selected.
    onDialog("Douze", [&](FrmDrive &d) {
        EXPECT_EQ(d.txtDir->text(), u("Photo12.bmp"));
        EXPECT_EQ(d.lists()->path() + "/", dataFolder());
        EXPECT_EQ(d.lists()->fileList()->currentRow(), -1);
    });
}

// The list opens on the person's own photo, the file her photo cell names in that folder, even where
// the name of another file holds hers ("a_martin.jpg" holds "martin.jpg"): namesakes each open on
// their own, and Tab into the list comes onto it.
TEST_F(PhotoDialogTest, OpensOnThePersonsOwnPhotoBeforeAFileThatHoldsItsName)
{
    makePhoto("a_martin.jpg");
    makePhoto("martin.jpg");
    makePhoto("martin_hugo.jpg");
    // For Lucie, a_martin.jpg is listed before martin.jpg and contains it, so a search that takes
    // the first entry holding the key would stop on Hugo's photo. The exact file therefore has to
    // win before the loose match. Paul's cell, in capitals, checks that a name differing only by
    // case still finds its file.
    startWith({{"Martin", "Lucie", "", "", photoFolder() + u("/martin.jpg")},
               {"Martin", "Hugo", "", "", photoFolder() + u("/a_martin.jpg")},
               {"Martin", "Paul", "", "", photoFolder() + u("/MARTIN_HUGO.jpg")}});
    const struct {
        const char *firstName;
        const char *own;
    } cases[] = {{"Lucie", "martin.jpg"}, {"Hugo", "a_martin.jpg"}, {"Paul", "martin_hugo.jpg"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstName);
        int row = -1;
        // The three people share a last name, so the row is found by the first name in column 1.
        // Row 0 is skipped, and -1 remains if nobody matches, which the assertion after the loop
        // catches.
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().TextMatrix(r, 1) == u(c.firstName))
                row = r;
        ASSERT_GT(row, 0);
        // The menu command opens the dialog for the grid's current row, so the row has to be set
        // before the trigger.
        grid().setRow(row);
        withModal<FrmDrive>([&] { trigger("Mnu_ModifPic"); }, [&](FrmDrive &d) {
            QListWidget *files = d.lists()->fileList();
            EXPECT_EQ(d.lists()->currentFile(), u(c.own));
            EXPECT_EQ(d.txtDir->text(), u(c.own));
            // A Qt list that receives the focus without a current item takes its first one, which
            // here would be a_martin.jpg. Looking again after the focus has come shows that the
            // person's photo was already current; current and selected are separate states in Qt,
            // so both are checked.
            files->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_NE(files->currentItem(), nullptr);
            EXPECT_EQ(files->currentItem()->text(), u(c.own));
            EXPECT_TRUE(files->currentItem()->isSelected());
        });
    }
}

// Gone into a sub-folder and back, the file list stands on the person's own photo again, selected,
// and a screen reader is told that entry as the focus comes into the list (not the bare list).
TEST_F(PhotoDialogTest, BackInItsFolderTheListStandsOnThePersonsOwnPhotoAgain)
{
    // a_martin.jpg is again the decoy: it sorts first and contains the wanted name, so returning
    // to the folder with a plain first match or the first row would fail the test.
    makePhoto("a_martin.jpg");
    makePhoto("martin.jpg");
    ASSERT_TRUE(QDir(photoFolder()).mkpath(u("Classe")));
    startWith({{"Martin", "Lucie", "", "", photoFolder() + u("/martin.jpg")}});
    grid().setRow(1);
    withModal<FrmDrive>([&] { trigger("Mnu_ModifPic"); }, [&](FrmDrive &d) {
        QListWidget *folders = d.lists()->folderList();
        QListWidget *files = d.lists()->fileList();
        ASSERT_EQ(d.lists()->currentFile(), u("martin.jpg"));
        // The window is made active and the focus put on the folder list first, so that the later
        // setFocus on the file list is a real change of focus. A widget that already has the focus
        // sends no new event.
        d.activateWindow();
        folders->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        d.lists()->openFolder(u("Classe"));
        QApplication::processEvents();
        // The sub-folder is empty, so the file list loses its entries and its current row. On the
        // way back the selection has to be made anew, not merely kept.
        EXPECT_EQ(files->count(), 0);
        d.lists()->openFolder(u(".."));
        QApplication::processEvents();
        // The recorder is created after the return to the folder and just before the focus moves,
        // so events from the earlier navigation stay out of the result.
        test::ScreenReaderEvents heard;
        files->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_NE(files->currentItem(), nullptr);
        EXPECT_EQ(files->currentItem()->text(), u("martin.jpg"));
        EXPECT_TRUE(files->currentItem()->isSelected());
        EXPECT_EQ(d.txtDir->text(), u("martin.jpg"));
        QStringList told;
        // A focus event whose name is the list's own accessible name announces the bare list, so
        // it is left out. What remains must be exactly one event with the file name: silence, a
        // wrong entry or a repeated announcement would each fail the comparison.
        for (const test::HeardEvent &e : heard.events)
            if (e.type == QAccessible::Focus && e.object == files && e.name != files->accessibleName())
                told << e.name;
        EXPECT_EQ(told, QStringList{u("martin.jpg")}) << "the entry the list stands on, as the focus comes";
    });
}

TEST_F(PhotoDialogTest, AssignWritesTheGridTheBoardAndTheSearchBox)
{
    const QString photo = makePhoto("cazal.jpg");
    startWith(people());
    // Choice 2 of the search box is last name then first name, so assigning Cazal's photo must
    // leave "Cazal Anne" in the search text.
    window->search()->cboSearch->setCurrentIndex(2);
    const int row = rowOf("Cazal");
    onDialog("Cazal", [&](FrmDrive &d) {
        // Berthe and Cazal have no photo, so the folder is changed by hand; row 0 is then
        // cazal.jpg, the single photo made in it, and selecting it loads the picture.
        d.lists()->setPath(photoFolder());
        d.lists()->fileList()->setCurrentRow(0);
        EXPECT_FALSE(d.picOriginal().isNull());
        // The spaces around the name are trimmed before it is joined to the folder. Without that,
        // the path written to the grid would differ from the file's real path.
        d.txtDir->setText(u("  cazal.jpg "));
        d.cmdOK->click();
    });
    EXPECT_EQ(grid().TextMatrix(row, 4), photo);
    EXPECT_EQ(window->edit().Photo_Courante, photo);
    EXPECT_EQ(personCell(boardPath, u("Cazal*Anne"), 4), photo); // saved at once
    EXPECT_EQ(window->search()->txtNom->text(), u("Cazal Anne"));
    EXPECT_EQ(grid().Row(), rowOf("Cazal"));
    EXPECT_EQ(readBoard(boardPath).elementsByTagName("DrivePicDefault").item(0).toElement().text(), photoFolder() + "/");
    // The next opening starts on that folder and that file.
    onDialog("Cazal", [&](FrmDrive &d) { EXPECT_EQ(d.lists()->currentFile(), u("cazal.jpg")); });
}

TEST_F(PhotoDialogTest, AssignWithAnEmptyNameAndClear)
{
    const QString photo = makePhoto("a.jpg");
    startWith({{"Arvanne", "Lise", "", "", photo}, {"Berthe", "Paul"}});
    // Joining the folder to an empty name gives the folder with its "/", which becomes
    // Photo_Courante. It must not reach the person's cell, since a folder is not a photo.
    onDialog("Berthe", [&](FrmDrive &d) {
        d.txtDir->clear();
        d.cmdOK->click();
    });
    EXPECT_TRUE(grid().TextMatrix(rowOf("Berthe"), 4).isEmpty());
    EXPECT_EQ(window->edit().Photo_Courante, dataFolder()); // the folder alone, nothing assigned
    // cmdSuppr clears the path in the grid and in the board file and leaves the picture on disk,
    // unlike cmdKill, which puts the file itself in the trash.
    onDialog("Arvanne", [&](FrmDrive &d) { d.cmdSuppr->click(); });
    EXPECT_TRUE(grid().TextMatrix(rowOf("Arvanne"), 4).isEmpty());
    EXPECT_TRUE(personCell(boardPath, u("Arvanne*Lise"), 4).isEmpty());
    EXPECT_TRUE(QFile::exists(photo)); // the file itself stays
}

TEST_F(PhotoDialogTest, ClickOnAPhotoCellAndTheToolbarKeyOpenTheDialog)
{
    const QString photo = makePhoto("b.jpg");
    startWith({{"Arvanne", "Lise"}, {"Berthe", "Paul", "", "", photo}});
    const int row = rowOf("Berthe");
    // Clicking the photo cell both picks the person and opens the dialog, so no setRow is needed
    // here. The toolbar route below works from the current row and needs it.
    withModal<FrmDrive>([&] { clickCell(row, 4); }, [&](FrmDrive &d) {
        EXPECT_EQ(window->edit().Photo_Courante, photo);
        EXPECT_EQ(d.lists()->currentFile(), u("b.jpg"));
    });
    grid().setRow(row);
    withModal<FrmDrive>([&] { clickToolbar("Photo_Sel"); }, [&](FrmDrive &d) {
        EXPECT_EQ(d.lists()->currentFile(), u("b.jpg"));
    });
}

TEST_F(PhotoDialogTest, SupprimerPhotoAsksNamingTheFileThenUsesTheTrash)
{
    const QString photo = makePhoto("jeter.jpg");
    startWith({{"Arvanne", "Lise", "", "", photo}});
    onDialog("Arvanne", [&](FrmDrive &d) {
        ASSERT_TRUE(d.cmdKill->isEnabled());
        // The answer is queued before the click because the question is asked and answered inside
        // click(). The first answer, No, must leave the file and its selection untouched; the
        // second run then starts from the same state.
        boxes.queue(vbNo);
        d.cmdKill->click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.contains(photo));
        // The low three bits of the style hold the set of buttons, and higher bits carry the icon.
        // With a question icon, for instance, 4 + 32 = 36, and 36 & 7 gives 4, which is vbYesNo.
        EXPECT_EQ(boxes.boxes()[0].style & 7, vbYesNo);
        EXPECT_TRUE(QFile::exists(photo));
        EXPECT_EQ(d.lists()->currentFile(), u("jeter.jpg"));
        boxes.queue(vbYes);
        d.cmdKill->click();
        // jeter.jpg was the folder's single photo, so after Yes nothing is left to select: the
        // list, name box, size label, preview and delete button must all return to their empty
        // state.
        EXPECT_FALSE(QFile::exists(photo));
        EXPECT_TRUE(entries(d).isEmpty());
        EXPECT_FALSE(d.cmdKill->isEnabled());
        EXPECT_TRUE(d.txtDir->text().isEmpty());
        EXPECT_EQ(d.lblPixelsPic->text(), u("aucune image"));
        EXPECT_FALSE(d.picPhoto[0]->hasPicture());
    });
    EXPECT_TRUE(QFile::exists(QDir::homePath() + "/.local/share/Trash/files/jeter.jpg"));
    EXPECT_EQ(grid().TextMatrix(rowOf("Arvanne"), 4), photo); // the person keeps the path
}

TEST_F(PhotoDialogTest, RetouchCropTurnGreySaveAndReload)
{
    makePhoto("portrait.jpg", 600, 400);
    startWith({{"Arvanne", "Lise", "", "", photoFolder() + "/portrait.jpg"}});
    onDialog("Arvanne", [&](FrmDrive &d) {
        d.sstRedrawPic->setCurrentIndex(1);
        ASSERT_TRUE(d.picPhoto[0]->hasPicture());
        // 600 x 400 pixels shown on 3780 x 2520 twips makes 6.3 twips per photo pixel. The drag
        // below to x = 1890 therefore covers 1890 / 6.3 = 300 pixels, half the width, and 2520 /
        // 6.3 = 400 pixels, the full height.
        EXPECT_EQ(d.picPhoto[0]->sizeTwips(), QSizeF(3780, 2520));
        // A click without a drag changes nothing; a drag crops the left half.
        d.picPhoto_MouseDown(Qt::LeftButton, {100, 100});
        d.picPhoto_MouseUp(Qt::LeftButton, {100, 100});
        EXPECT_EQ(d.lblPixelsPic->text(), u("600 x 400 pixels"));
        d.picPhoto_MouseDown(Qt::LeftButton, {0, 0});
        // Moving with the button down only draws the rectangle; the crop happens on release, which
        // also hides the rectangle.
        d.picPhoto_MouseMove(Qt::LeftButton, {1890, 2520});
        EXPECT_TRUE(d.picPhoto[0]->selectionVisible());
        d.picPhoto_MouseUp(Qt::LeftButton, {1890, 2520});
        EXPECT_FALSE(d.picPhoto[0]->selectionVisible());
        EXPECT_EQ(d.lblPixelsPic->text(), u("300 x 400 pixels"));
        // A quarter turn swaps the sides, so the 300 x 400 crop becomes 400 x 300. The slider at
        // 50 further down then halves both, to 200 x 150.
        d.cmdRotDroite->click();
        EXPECT_EQ(d.lblPixelsPic->text(), u("400 x 300 pixels"));
        EXPECT_GT(d.picHidden().width(), d.picHidden().height());
        d.optColor[1]->click();
        const QRgb p = d.picHidden().pixel(d.picHidden().width() / 2, d.picHidden().height() / 2);
        EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        d.sldDimPic->setValue(50);
        EXPECT_EQ(d.lblPixelsPic->text(), u("200 x 150 pixels"));
        // No to the question writes nothing.
        d.optFormat[2]->click();
        // Choosing another format rewrites the extension in the name box, portrait.jpg becoming
        // portrait.gif. The name typed afterwards has to come after this click, or the click would
        // change it.
        EXPECT_EQ(d.txtDir->text(), u("portrait.gif"));
        d.txtDir->setText(u("retouche.gif"));
        boxes.queue(vbNo);
        d.cmdSauve->click();
        EXPECT_FALSE(QFile::exists(photoFolder() + "/retouche.gif"));
        boxes.queue(vbYes);
        d.cmdSauve->click();
        const QString saved = photoFolder() + "/retouche.gif";
        ASSERT_TRUE(QFile::exists(saved));
        QByteArray format;
        const QImage back = readBack(saved, &format);
        // The format is detected from the bytes, not from the name: the file called retouche.gif
        // holds JPEG data.
        EXPECT_EQ(format, "jpeg");
        EXPECT_EQ(back.size(), QSize(800, 600)); // turned: wider than high
        const QRgb q = back.pixel(400, 300);
        // The picture in memory had exactly equal channels, but JPEG compression is lossy, so the
        // file read back is allowed a difference of 2 levels between red and blue.
        EXPECT_LE(std::abs(qRed(q) - qBlue(q)), 2);
        // The new file is selected and loaded; the slider and the bar are back.
        EXPECT_EQ(d.lists()->currentFile(), u("retouche.gif"));
        EXPECT_EQ(d.picOriginal().size(), QSize(800, 600));
        EXPECT_EQ(d.sldDimPic->value(), 100);
        EXPECT_EQ(d.pgbDrive->value(), 0);
        EXPECT_EQ(d.lblPixelsPic->text(), u("800 x 600 pixels"));
        // The saved file already contains the turn, so once it is reloaded the accumulated angle,
        // kept in a state outside the dialog, has to start again from 0.
        EXPECT_EQ(photos::retouchState().Angle_Cumule, 0);
    });
    // Hidden files are listed too, so a temporary file left by the save would show up. The names
    // are sorted before the comparison because the iterator promises no order.
    QDirIterator it(photoFolder(), QDir::Files | QDir::Hidden);
    QStringList files;
    while (it.hasNext()) {
        it.next();
        files << it.fileName();
    }
    files.sort();
    EXPECT_EQ(files, (QStringList{"portrait.jpg", "retouche.gif"})); // no bitmap left anywhere
}

TEST_F(PhotoDialogTest, ResetAndShortDragsAndTurnsWithoutPicture)
{
    makePhoto("p.jpg", 300, 200);
    startWith({{"Arvanne", "Lise", "", "", photoFolder() + "/p.jpg"}, {"Berthe", "Paul"}});
    onDialog("Arvanne", [&](FrmDrive &d) {
        // A drag shorter than 10 twips one way hides the right photo and leaves the rectangle.
        d.picPhoto_MouseDown(Qt::LeftButton, {100, 100});
        // The drag is 1000 - 100 = 900 twips wide but 105 - 100 = 5 high. One side under 10 is
        // enough to refuse the crop.
        d.picPhoto_MouseMove(Qt::LeftButton, {1000, 105});
        d.picPhoto_MouseUp(Qt::LeftButton, {1000, 105});
        EXPECT_FALSE(d.picPhoto[1]->pictureVisible());
        EXPECT_TRUE(d.picPhoto[0]->selectionVisible());
        d.cmdRotGauche->click();
        // Turns are counted clockwise within 0 to 359, so one quarter to the left is 270 and not
        // -90. Reset must undo both this turn and the hidden right photo left by the short drag.
        EXPECT_EQ(photos::retouchState().Angle_Cumule, 270);
        d.cmdReset->click();
        EXPECT_EQ(photos::retouchState().Angle_Cumule, 0);
        EXPECT_TRUE(d.picPhoto[1]->pictureVisible());
        EXPECT_EQ(d.lblPixelsPic->text(), u("300 x 200 pixels"));
    });
    onDialog("Berthe", [&](FrmDrive &d) {
        d.cmdRotDroite->click(); // nothing loaded: nothing to turn, no label
        EXPECT_EQ(d.lblPixelsPic->text(), u("aucune image"));
        d.cmdSauve->click();     // refused silently
        EXPECT_TRUE(boxes.boxes().isEmpty());
    });
}

TEST_F(PhotoDialogTest, BadPicturesAreToldAndTheDialogStaysUsable)
{
    // A PNG named .jpg is read by its content.
    makePhoto("png.jpg", 50, 40, "PNG");
    // A truncated JPEG (its header cut), a 1 x 1 picture, and a bitmap claiming 20000 x 20000.
    QFile cut(photoFolder() + "/coupe.jpg");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffdb"));
    cut.close();
    makePhoto("un.bmp", 1, 1, "BMP");
    // A PNG whose header claims 20000 x 20000 pixels (under the name enorme.bmp: read by content).
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e2008020000006c12d16e"
                                               "0000000c49444154789c6360a03d00000064000186643c35");
    QFile huge(photoFolder() + "/enorme.bmp");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(png);
    huge.close();
    QDir().mkpath(photoFolder() + "/dossier.jpg"); // a folder named like a photo
    startWith({{"Arvanne", "Lise", "", "", photoFolder() + "/dossier.jpg"}});
    onDialog("Arvanne", [&](FrmDrive &d) {
        EXPECT_FALSE(entries(d).contains("dossier.jpg"));
        const QStringList names = entries(d);
        // Rows are looked up by name in the displayed list, so the test does not depend on the
        // sort order of its five entries.
        d.lists()->fileList()->setCurrentRow(names.indexOf("png.jpg"));
        EXPECT_EQ(d.picOriginal().size(), QSize(50, 40));
        // Said in the preview (its reason the label's tooltip), no box taking the focus from the list.
        for (const char *bad : {"coupe.jpg", "enorme.bmp"}) {
            boxes.clear();
            d.lists()->fileList()->setCurrentRow(names.indexOf(bad));
            EXPECT_TRUE(boxes.boxes().isEmpty()) << bad;
            EXPECT_TRUE(d.lblPixelsPic->toolTip().contains(photoFolder())) << bad;
            EXPECT_TRUE(d.picOriginal().isNull());
            EXPECT_EQ(d.lblPixelsPic->text(), u("Photographie illisible"));
        }
        // This check must follow the loop directly: the tooltip still describes enorme.bmp, the
        // last file tried, and the next selection replaces it.
        EXPECT_TRUE(d.lblPixelsPic->toolTip().contains(u("trop grande")));
        d.lists()->fileList()->setCurrentRow(names.indexOf("un.bmp"));
        EXPECT_EQ(d.lblPixelsPic->text(), u("1 x 1 pixels"));
        // The name box still holds un.bmp, so the save replaces the file it was loaded from once
        // Yes is given. The 1 x 1 picture is expected back as 600 x 600: the written size is not
        // the one in the label.
        boxes.queue(vbYes);
        d.cmdSauve->click();
        EXPECT_EQ(readBack(photoFolder() + "/un.bmp").size(), QSize(600, 600));
    });
    EXPECT_TRUE(QFileInfo(photoFolder() + "/dossier.jpg").isDir());
}

TEST_F(PhotoDialogTest, ClicksOnTheFileListLoadOnceAndAgainOnTheCurrentEntry)
{
    makePhoto("a.jpg", 300, 200);
    makePhoto("b.jpg", 200, 300);
    startWith({{"Arvanne", "Lise", "", "", photoFolder() + "/a.jpg"}});
    onDialog("Arvanne", [&](FrmDrive &d) {
        QListWidget *files = d.lists()->fileList();
        auto clickEntry = [&](int row) {
            // visualItemRect gives viewport coordinates, so the click goes to the viewport and not
            // to the list. A real mouse click is needed because a second click on the current
            // entry changes no row, and the reload cannot rely on a row change signal.
            const QRect r = files->visualItemRect(files->item(row));
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, r.center());
            QApplication::processEvents();
        };
        clickEntry(1);
        EXPECT_EQ(d.txtDir->text(), u("b.jpg"));
        EXPECT_EQ(d.lblPixelsPic->text(), u("200 x 300 pixels"));
        d.cmdRotDroite->click();
        EXPECT_EQ(d.lblPixelsPic->text(), u("300 x 200 pixels"));
        clickEntry(1); // the same entry again: loaded anew, the turn undone
        EXPECT_EQ(d.lblPixelsPic->text(), u("200 x 300 pixels"));
        EXPECT_EQ(photos::retouchState().Angle_Cumule, 0);
    });
}

TEST_F(PhotoDialogTest, F1OpensTheDialogsHelpTopic)
{
    startWith(people());
    const QString aide = ProgramFolder::path() + "/Aide";
    // An existing help page is neither emptied nor removed: the test creates the page only if it
    // is absent, and deletes it at the end only in that case.
    const bool made = !QFileInfo::exists(aide + "/1300.htm");
    QDir().mkpath(aide);
    QFile page(aide + "/1300.htm");
    if (made) {
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.close();
    }
    // The responder has to exist before the key is pressed, since it records what the dialog asks
    // to open and the checks read that record.
    ShellResponder shell;
    onDialog("Berthe", [&](FrmDrive &d) {
        QTest::keyClick(d.txtDir, Qt::Key_F1);
        ASSERT_EQ(shell.opened().size(), 1);
        EXPECT_TRUE(shell.opened()[0].toString().endsWith("1300.htm"));
    });
    if (made)
        QFile::remove(aide + "/1300.htm");
}

TEST_F(PhotoDialogTest, AnUnavailableDriveIsToldAndNothingChanges)
{
    startWith(people());
    onDialog("Berthe", [&](FrmDrive &d) {
        const QString before = d.lists()->path();
        // The entry stays in the list but its stored path now leads nowhere, so choosing it fails
        // as it would for a drive unplugged after the list was filled. One box must say so, and
        // the dialog must stay open on the folder it had.
        d.lists()->driveList()->setItemData(1, "/lecteur-absent"); // a drive gone meanwhile
        d.lists()->chooseDrive(1);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text,
                  u("Le périphérique /lecteur-absent est indisponible.\r\nVeuillez choisir un autre lecteur."));
        EXPECT_EQ(boxes.boxes()[0].title, u("Ombrix - Périphérique indisponible"));
        EXPECT_EQ(d.lists()->path(), before);
        EXPECT_TRUE(d.isVisible());
    });
}
