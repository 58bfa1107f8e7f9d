// Every table-editing dialog opened from its entry of the main window and driven as a user would;
// the board file holds the result.
#include "WindowDriver.h"

#include "core/settings/RecentFiles.h"
#include "editing/forms/FrmColumnDialogs.h"
#include "editing/forms/FrmCorbeille.h"
#include "editing/forms/FrmMultiLine.h"
#include "editing/forms/FrmNameCol.h"
#include "editing/forms/FrmRemplace.h"
#include "editing/forms/FrmSuppr.h"
#include "editing/table/Recycle.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {


// Records the files sent to the trash instead of moving them.
struct TrashRecorder {
    TrashRecorder()
    {
        // setTrashFunction hands back the function it replaces, which is what the destructor needs
        // to undo the swap.
        previous = table::setTrashFunction([this](const QString &p, QString *) {
            files << p;
            // Returning true reports success to the caller although the file stays on disk, so a
            // test reads the list of paths and not the folder.
            return true;
        });
    }
    // Puts the earlier function back even when a failed ASSERT leaves the test early. Without
    // this, later tests would call a lambda whose recorder is gone.
    ~TrashRecorder() { table::setTrashFunction(previous); }
    QStringList files;
    table::TrashFunction previous;
};

} // namespace

// A precondition of the tests below: with a board open and no person explicitly selected, these
// entries can be triggered. The name streamed after the check tells which entry failed.
TEST_F(WindowDriver, EntriesOfTheTableDialogsAreEnabled)
{
    startWith(troisEleves());
    for (const char *name : {"Mnu_Suppr", "Mnu_Remplace", "Mnu_SupprOmbrix", "Mnu_SupprCol", "Mnu_Fusion", "Mnu_MajSaisie",
                             "Mnu_Insert", "Mnu_Copy", "Mnu_CopyPic", "Mnu_Resize"})
        EXPECT_TRUE(window->menus().action(u(name))->isEnabled()) << name;
}

TEST_F(WindowDriver, DeletingAPersonAsksThenRemovesItFromTheGridAndTheFile)
{
    startWith(troisEleves());
    // "Non" changes nothing.
    select(rowOf("Durand"), 0);
    // The handler is registered before the entry is triggered, because the dialog is driven while
    // trigger runs: the checks right after trigger already count on its clicks.
    whenShown<FrmSuppr>([](FrmSuppr *d) {
        EXPECT_EQ(d->lblInfo()->text(), u("Êtes-vous sûr de vouloir supprimer DURAND Anne de la liste ?"));
        EXPECT_TRUE(d->chkPhoto()->isHidden()); // no photo path
        // The question shows no progress: nothing runs yet.
        EXPECT_FALSE(d->findChild<QProgressBar *>(QStringLiteral("pgbSuppr"))->isVisible());
        // Button 1 is "Non" and button 0 is "Oui"; the same pair is used further down.
        d->cmdChoix(1)->click();
    });
    trigger("Mnu_Suppr");
    EXPECT_EQ(keysOf(saved()).size(), 3);

    // "Oui" on Martin, whose photo goes to the trash after the desktop's question.
    TrashRecorder trash;
    select(rowOf("Martin"), 0);
    // The progress shows while the deletion runs (the box about the photo comes during it).
    QProgressBar *bar = nullptr;
    bool barShownDuringWork = false;
    // Keeps a pointer to the dialog's bar so that the message box handler below can look at it. It
    // is read only while the deletion runs, when the dialog still exists.
    whenShown<FrmSuppr>([&bar](FrmSuppr *d) {
        EXPECT_FALSE(d->chkPhoto()->isHidden());
        bar = d->findChild<QProgressBar *>(QStringLiteral("pgbSuppr"));
        d->cmdChoix(0)->click();
    });
    // Wraps the current message box handler: it notes whether the bar is visible at the moment a
    // box appears, then passes the call on, so the queued answers and the record of boxes still
    // work. The lambda uses the variable being initialised here, which is sound because it is
    // first called after the assignment.
    const MsgBoxHandler answering = setMsgBoxHandler([&](const QString &text, int style, const QString &title) {
        barShownDuringWork = bar && bar->isVisible();
        return answering(text, style, title);
    });
    // Answers the question about the photo. The later box that reports the missing file gets no
    // queued answer.
    boxes.queue(vbYes);
    trigger("Mnu_Suppr");
    // The wrapper refers to locals of this test, so the former handler must be back before they go
    // out of scope.
    setMsgBoxHandler(answering);
    EXPECT_TRUE(barShownDuringWork);
    EXPECT_EQ(rowOf("Martin"), -1);
    // A person's key is the surname and the first name joined by an asterisk. Comparing the whole
    // list checks the order of those left as well as the removal.
    EXPECT_EQ(keysOf(saved()), QStringList({"Durand*Anne", u("Petit*Zoé")}));
    EXPECT_EQ(window->lblNbrRow()->text(), u("Nombre de personnes enregistrées :  2"));
    EXPECT_EQ(trash.files.size(), 0); // /p/paul.jpg does not exist: reported, nothing moved
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.boxes().last().text.contains(u("/p/paul.jpg")));
}

// Replaces part of a cell: "6" becomes "Sixième ", so "6A" turns into "Sixième A" for Martin and
// Petit, while Durand's "5B" has no match. That gives the 2 replacements the closing message
// announces.
TEST_F(WindowDriver, FindAndReplaceFromItsMenuEntry)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    whenShown<FrmRemplace>([](FrmRemplace *d) {
        EXPECT_EQ(d->cboRemplace()->count(), 3); // Classe, Ville, the photo path
        EXPECT_EQ(d->cboRemplace()->itemText(0), u("Classe"));
        // The search text goes in as key events, while the replacement is set directly and ends
        // with a space that must survive into the cell.
        QTest::keyClicks(d->txtRemplace(0), u("6"));
        d->txtRemplace(1)->setText(u("Sixième "));
        d->cmdRemplace()->click();
        d->cmdCancel()->click();
    });
    trigger("Mnu_Remplace");
    const QDomDocument doc = saved();
    EXPECT_EQ(cellOf(doc, "Martin*Paul", 2), u("Sixième A"));
    EXPECT_EQ(cellOf(doc, u("Petit*Zoé"), 2), u("Sixième A"));
    // No "6" in this cell, so it must come through untouched.
    EXPECT_EQ(cellOf(doc, "Durand*Anne", 2), u("5B"));
    // The replacement alone ("Sixième ") is held by no cell; the new value is.
    EXPECT_EQ(assistedListAt(doc, 2), u("Sixième A"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("La zone de recherche spécifiée a été parcourue. 2 remplacements effectués."));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Rechercher/Remplacer"));
    EXPECT_EQ(boxes.boxes()[0].style, vbInformation);
}

TEST_F(WindowDriver, FindAndReplaceWithNothingTypedSaysSoAndKeepsTheData)
{
    startWith(troisEleves());
    // The raw bytes are taken before the dialog opens; comparing them at the end catches a change
    // anywhere in the file, not just in the cells.
    const QByteArray before = fileBytes(boardPath);
    whenShown<FrmRemplace>([](FrmRemplace *d) {
        d->cmdRemplace()->click();
        d->cmdCancel()->click();
    });
    trigger("Mnu_Remplace");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Veuillez saisir le texte à rechercher ou le texte de remplacement."));
    EXPECT_EQ(fileBytes(boardPath), before);
}

// Clearing empties a column's cells but keeps the column. Entry 1 of the box is "Ville", grid
// column 3 counted from 0, which the question calls the 4th because it counts from 1.
TEST_F(WindowDriver, ClearingAColumnAsksWithItsNumberAndTitle)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    whenShown<FrmSupprCol>([this](FrmSupprCol *d) {
        EXPECT_EQ(d->cboSupprCol()->currentIndex(), 2);
        d->cboSupprCol()->setCurrentIndex(1);
        // Each answer is queued just before the click that asks for it, so the refusal and the
        // acceptance cannot be taken in the wrong order.
        boxes.queue(vbNo);
        d->cmdOK()->click(); // No: the dialog stays
        EXPECT_TRUE(d->isVisible());
        boxes.queue(vbYes);
        d->cmdOK()->click();
    });
    trigger("Mnu_SupprCol");
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text,
              u("Etes-vous sûr de vouloir supprimer les données de la  4ème colonne\r\nintitulée : Ville ?"));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Confirmation suppression"));
    EXPECT_EQ(cellOf(saved(), "Martin*Paul", 3), "");
    // The neighbouring column keeps its value, so an index off by one would show here.
    EXPECT_EQ(cellOf(saved(), "Martin*Paul", 2), "6A");
    EXPECT_EQ(grid().TextMatrix(rowOf("Durand"), 3), "");
}

// The target's own text comes first, then the separator, then the other column's text: "Lyon" and
// "6A" give "Lyon / 6A". The column merged from ends up empty.
TEST_F(WindowDriver, MergingAColumnIntoItselfIsRefusedThenARealMergeIsSaved)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    whenShown<FrmFusionCol>([this](FrmFusionCol *d) {
        EXPECT_EQ(d->cboColFusion()->count(), 2); // entries 0 and 1 selected at start
        // The box of target columns follows the list's selection: deselecting one entry takes it
        // out, leaving a single choice.
        d->lsbCol()->item(0)->setSelected(false);
        ASSERT_EQ(d->cboColFusion()->count(), 1);
        d->cmdOK()->click(); // one column only: refused, nothing asked
        // Exactly one box so far, the refusal. The confirmation must therefore be the second,
        // which is why index 1 is read after the dialog closes.
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(d->isVisible());
        // Selecting the entry again brings the target box back to two choices, so index 1 exists
        // for the next line.
        d->lsbCol()->item(0)->setSelected(true);
        d->cboColFusion()->setCurrentIndex(1); // into "Ville"
        d->txtCar()->setText(u(" / "));
        boxes.queue(vbYes);
        d->cmdOK()->click();
    });
    trigger("Mnu_Fusion");
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[1].text, u("Etes-vous sûr de vouloir fusionner ces colonnes ?"));
    const QDomDocument doc = saved();
    EXPECT_EQ(cellOf(doc, "Martin*Paul", 3), u("Lyon / 6A"));
    EXPECT_EQ(cellOf(doc, "Martin*Paul", 2), u(""));
    // Petit has no town, so the class moves over alone, with no separator in front.
    EXPECT_EQ(cellOf(doc, u("Petit*Zoé"), 3), u("6A"));
    EXPECT_EQ(grid().TextMatrix(rowOf("Durand"), 3), u("Paris / 5B"));
}

TEST_F(WindowDriver, RebuildingTheAssistedInputOfOneColumn)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    // The lists of a board written by hand start empty.
    whenShown<FrmMajSaisie>([](FrmMajSaisie *d) {
        EXPECT_TRUE(d->optMajSaisie(0)->isChecked());
        d->cboCOL()->setCurrentIndex(1);
        d->cmdStart()->click();
        d->cmdCancel()->click();
    });
    trigger("Mnu_MajSaisie");
    const QDomDocument doc = saved();
    // Each distinct value is preceded by the separator, the first one included. Petit's empty town
    // adds no entry.
    EXPECT_EQ(assistedListAt(doc, 3), kAssistedList + u("Lyon") + kAssistedList + u("Paris"));
    // Only the chosen column is rebuilt; the list of the class column stays empty although its
    // cells hold values.
    EXPECT_EQ(assistedListAt(doc, 2), "");
}

// Goes through the refusals in one dialog, then a valid list. The first two refusals and the valid
// list each ask a question first, hence the "Yes" queued before each of them; the blank list is
// turned down without a question.
TEST_F(WindowDriver, ColumnListEditorInsertsAColumnAndRefusesBadLists)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    whenShown<FrmNameCol>([this](FrmNameCol *d) {
        EXPECT_EQ(d->txtListeCol()->toPlainText(), u("Classe\nVille"));
        EXPECT_EQ(d->lsbListeCol()->count(), 2);
        // One name only: the minimum-count message, the dialog keeps the text.
        d->txtListeCol()->setPlainText(u("Classe"));
        boxes.queue(vbYes);
        d->cmdOK()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->txtListeCol()->toPlainText(), u("Classe"));
        // A name that is already on the list.
        d->txtListeCol()->setPlainText(u("Classe\nVille\nclasse"));
        boxes.queue(vbYes);
        d->cmdOK()->click();
        EXPECT_TRUE(d->isVisible());
        // Spaces only.
        d->txtListeCol()->setPlainText(u("   "));
        d->cmdOK()->click();
        // Tab typed at the end of the list leaves it for the next control, typing no tab.
        d->txtListeCol()->setPlainText(u("Classe\nVille"));
        d->txtListeCol()->setFocus(Qt::MouseFocusReason);
        d->txtListeCol()->moveCursor(QTextCursor::End);
        QTest::keyClick(d->txtListeCol(), Qt::Key_Tab);
        EXPECT_NE(d->focusWidget(), d->txtListeCol());
        EXPECT_EQ(d->txtListeCol()->toPlainText(), u("Classe\nVille"));
        // A new column between the two.
        d->txtListeCol()->setPlainText(u("Classe\nNiveau\nVille"));
        boxes.queue(vbYes);
        d->cmdOK()->click();
    });
    trigger("Mnu_Insert");
    QStringList texts = boxTexts();
    // Six boxes in order: question and minimum count (0, 1), question and repeated name (2, 3),
    // blank list (4), final question (5). The indexes used below depend on this sequence.
    ASSERT_EQ(texts.size(), 6) << texts.join(u("\n")).toStdString();
    EXPECT_EQ(texts[1], u("Vous devez laisser au minimum 2 colonnes en plus\r\nde celles des Nom, Prénom et Répertoire "
                          "Photographie.\r\nVeuillez modifier votre sélection."));
    EXPECT_TRUE(texts[3].startsWith(u("La colonne « Classe » existe déjà : elle figure plusieurs fois dans la liste.")));
    EXPECT_EQ(texts[4], u("Vous devez laisser au moins deux colonnes."));
    EXPECT_EQ(fileBytes(boardPath).isEmpty(), false);
    const QDomDocument doc = saved();
    EXPECT_EQ(persons::colElements(doc)[3].attribute(QStringLiteral("NameCOL")), u("Niveau"));
    EXPECT_EQ(persons::colElements(doc)[5].attribute(QStringLiteral("NameCOL")), u("Ville"));
    EXPECT_EQ(cellOf(doc, "Martin*Paul", 6), u("Lyon"));
    // The inserted column starts empty; before the insertion, index 3 held Martin's "Lyon".
    EXPECT_EQ(cellOf(doc, "Martin*Paul", 3), u(""));
    EXPECT_EQ(grid().Cols(), 7);
    EXPECT_EQ(grid().TextMatrix(rowOf("Martin"), 6), u("Lyon"));
}

// The editor shows a cell's values one per line and joins the lines again with the chosen
// separator when it closes. No OK button is involved: closing the window is what writes.
TEST_F(WindowDriver, DoubleClickOnAFreeCellOpensTheMultiLineEditorWhichWritesOnClose)
{
    startWith({{"Martin", "Paul", u("Paris") + kValues + u("Lyon")}, {"Durand", "Anne", "x"}});
    const int r = rowOf("Martin");
    select(r, 2);
    whenShown<FrmMultiLine>([](FrmMultiLine *d) {
        // The title counts columns from 1, so grid column 2 appears as number 3.
        EXPECT_EQ(d->windowTitle(), u("MARTIN Paul : ") + u("Colonne n°3"));
        EXPECT_TRUE(d->optCHR(0)->isChecked());
        EXPECT_EQ(d->txtMultiLine()->toPlainText(), u("Paris\nLyon"));
        d->txtMultiLine()->setPlainText(u("\n  Nice \nBrest\n"));
        // Choice 1 joins the lines with a no-break space instead of the separator the cell was
        // opened with.
        d->optCHR(1)->setChecked(true);
        d->close();
    });
    // The rectangle is asked for in the viewport's coordinates because the double click is sent to
    // the viewport, not to the grid widget around it.
    const QRect cell = window->gridView()->cellRect(r, 2, window->gridView()->viewport());
    QTest::mouseDClick(window->gridView()->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    // Leading empty lines and the last line break are dropped; only the whole text is trimmed.
    const QString joined = u("Nice ") + QChar(0x00A0) + u("Brest");
    EXPECT_EQ(grid().TextMatrix(r, 2), joined);
    EXPECT_EQ(cellOf(saved(), "Martin*Paul", 2), joined);
}

TEST_F(WindowDriver, DeletingBoardFilesSparesTheOpenBoardAndPrunesTheRecentList)
{
    startWith(troisEleves());
    const QString data = SpecialFolders::dataFolder();
    for (const char *n : {"Ancien.obz", "Vieux.obz"})
        writeBoard(data + u(n), {});
    setRecentFile(0, boardPath);
    setRecentFile(1, data + u("Vieux.obz"));
    setRecentFile(2, data + u("Ancien.obz"));
    TrashRecorder trash;
    // Replaces the recorder's function with one that also deletes the file, since the file list
    // and the recent list are checked after the files have gone. The recorder's destructor still
    // restores the function that was there before both.
    table::setTrashFunction([&trash](const QString &p, QString *) {
        trash.files << p;
        return QFile::remove(p);
    });
    whenShown<FrmCorbeille>([this](FrmCorbeille *d) {
        // Both sides pass through QDir because the data folder's path ends with a separator, which
        // a plain string comparison would count as a difference.
        EXPECT_EQ(QDir(d->path()).absolutePath(), QDir(SpecialFolders::dataFolder()).absolutePath());
        d->cmdKill()->click(); // nothing selected
        for (int i = 0; i < d->flbOBX()->count(); ++i)
            d->flbOBX()->item(i)->setSelected(true);
        // One answer per file that may be deleted. The open board gets a refusal message and uses
        // up no answer.
        boxes.queue(vbYes); // Ancien.obz
        boxes.queue(vbYes); // Vieux.obz
        d->cmdKill()->click();
        // Only the open board is still listed.
        EXPECT_EQ(d->flbOBX()->count(), 1);
        d->cmdCancel()->click();
    });
    trigger("Mnu_SupprOmbrix");
    const QStringList texts = boxTexts();
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts[0], u("Aucun fichier n'est sélectionné"));
    EXPECT_TRUE(texts.contains(u("Vous ne pouvez pas supprimer le fichier : Classe.obz\r\ncar il est actuellement ouvert.")));
    EXPECT_EQ(trash.files.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(boardPath));
    // One click drops only the first vanished entry.
    EXPECT_EQ(recentFile(0), boardPath);
    // "Vieux" stood at index 1 and is dropped, so "Ancien" moves up from 2 to 1 although its file
    // is gone too, and the last place becomes empty.
    EXPECT_EQ(recentFile(1), data + u("Ancien.obz"));
    EXPECT_EQ(recentFile(2), QString());
}

TEST_F(WindowDriver, CopyEntriesPutTheBlockOnTheClipboard)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    const int r1 = rowOf("Durand"), r2 = rowOf("Martin");
    // The block is selected from its far corner back, column 3 to column 2, to check that the copy
    // still runs top to bottom and left to right.
    select(r2, 3, r1, 2);
    trigger("Mnu_Copy");
    // The titles of the selected columns come first, then the rows. Cells are separated by a tab,
    // and each line, the last included, ends with a carriage return alone.
    const QString title = grid().TextMatrix(0, 2) + u("\t") + grid().TextMatrix(0, 3) + u("\r");
    const int lo = qMin(r1, r2), hi = qMax(r1, r2);
    QString expected = title;
    for (int r = lo; r <= hi; ++r)
        expected += grid().TextMatrix(r, 2) + u("\t") + grid().TextMatrix(r, 3) + u("\r");
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    trigger("Mnu_CopyPic");
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST_F(WindowDriver, FittingTheColumnsStoresTheirWidthsInTheBoard)
{
    startWith({{"Martin", "Paul", "", u("une valeur nettement plus longue que son titre")}}, {u("Classe"), u("Ville")});
    trigger("Mnu_Resize");
    const QDomDocument doc = saved();
    const QVector<QDomElement> cols = persons::colElements(doc);
    // The stored width starts with a space, as checked below, so it is trimmed before the
    // conversion.
    const int ville = persons::childText(cols[3], QStringLiteral("WidthCOL")).trimmed().toInt();
    const int classe = persons::childText(cols[2], QStringLiteral("WidthCOL")).trimmed().toInt();
    EXPECT_TRUE(persons::childText(cols[3], QStringLiteral("WidthCOL")).startsWith(QLatin1Char(' ')));
    EXPECT_EQ(grid().ColWidth(3), ville);
    // "Ville" holds the long value and "Classe" is empty, so a fit that looked only at the titles
    // would not give this clear difference.
    EXPECT_GT(ville, classe);
    EXPECT_EQ(grid().ColWidth(2), classe);
    // However long the text, the fitted width stays within this limit.
    EXPECT_LE(ville, 12000);
}

TEST_F(WindowDriver, ColumnListUnchangedOrNotConfirmedWritesNothing)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    const QByteArray before = fileBytes(boardPath);
    // Only the letter case changes: nothing is applied, the dialog closes.
    whenShown<FrmNameCol>([](FrmNameCol *d) {
        // Differs from the board's list only by letter case and an empty line, and both are
        // ignored. No Cancel click follows, because the dialog closes by itself.
        d->txtListeCol()->setPlainText(u("CLASSE\n\nville"));
        d->cmdOK()->click();
    });
    boxes.queue(vbYes);
    trigger("Mnu_Insert");
    // "Non" to the question: the dialog keeps the edited list and nothing changes.
    whenShown<FrmNameCol>([this](FrmNameCol *d) {
        d->txtListeCol()->setPlainText(u("Ville\nClasse"));
        boxes.queue(vbNo);
        d->cmdOK()->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->txtListeCol()->toPlainText(), u("Ville\nClasse"));
        d->cmdCancel()->click();
    });
    trigger("Mnu_Insert");
    EXPECT_EQ(fileBytes(boardPath), before);
    EXPECT_EQ(grid().Cols(), 6);
    // One question for each of the two openings, the unchanged list included.
    EXPECT_EQ(boxes.boxes().size(), 2);
}

// Ctrl+V in the list of names, as the keyboard gives it, with what another program or this one may
// have left on the clipboard. The list takes text alone, as it stands; closing with "Fermer"
// writes nothing.
TEST_F(WindowDriver, PastingIntoTheColumnListTakesTextAloneWhateverTheClipboardHolds)
{
    startWith(troisEleves(), {u("Classe"), u("Ville")});
    const QByteArray before = fileBytes(boardPath);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const struct {
        const char *what;
        // Fills the clipboard just before the dialog opens. One case triggers an entry of the main
        // window, so it has to run while the column dialog is not yet up.
        std::function<void()> fill;
        QString pasted; // what lands after "Classe\nVille\n"
    } cases[] = {
        {"plain text", [] { QApplication::clipboard()->setText(u("Niveau\nÉcole")); }, u("Niveau\nÉcole")},
        {"an empty clipboard", [] { QApplication::clipboard()->clear(); }, u("")},
        {"a picture alone",
         [picture] {
             auto *m = new QMimeData;
             m->setImageData(picture);
             // The clipboard takes ownership of the data object, so nothing here deletes it.
             QApplication::clipboard()->setMimeData(m);
         },
         u("")},
        {"the grid's picture (Edition > Copier une image de la grille)",
         [this] { test::triggerMenuEntry(*window, "Mnu_CopyPic"); }, u("")},
        {"a picture with its text",
         [picture] {
             auto *m = new QMimeData;
             m->setImageData(picture);
             m->setText(u("Niveau"));
             QApplication::clipboard()->setMimeData(m);
         },
         u("Niveau")},
        {"Markdown alone, kept as typed",
         [] {
             auto *m = new QMimeData;
             m->setData(QStringLiteral("text/markdown"), QByteArray("# Niveau\n* Salle"));
             QApplication::clipboard()->setMimeData(m);
         },
         u("# Niveau\n* Salle")},
        {"HTML alone",
         [] {
             auto *m = new QMimeData;
             m->setHtml(u("<b>Niveau</b>"));
             QApplication::clipboard()->setMimeData(m);
         },
         u("")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.fill();
        whenShown<FrmNameCol>([&c](FrmNameCol *d) {
            QPlainTextEdit *box = d->txtListeCol();
            box->setPlainText(u("Classe\nVille\n"));
            box->setFocus(Qt::MouseFocusReason);
            // Setting the text leaves the cursor at the start; the paste has to land after the
            // last line break for the expected text to hold.
            box->moveCursor(QTextCursor::End);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->toPlainText(), u("Classe\nVille\n") + c.pasted);
            // A second paste, the box still there: the same again.
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            // The pasted text goes in with no line break added, so "Niveau, École" pasted twice
            // runs together as "ÉcoleNiveau" in the middle.
            EXPECT_EQ(box->toPlainText(), u("Classe\nVille\n") + c.pasted + c.pasted);
            d->cmdCancel()->click();
        });
        trigger("Mnu_Insert");
        QApplication::processEvents();
    }
    // Checked once after the loop: none of the cases may have written the file or brought up a
    // message box.
    EXPECT_EQ(fileBytes(boardPath), before);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(WindowDriver, DeletingSeveralPersonsUsesThePluralQuestion)
{
    startWith(troisEleves());
    select(rowOf("Petit"), 0, rowOf("Martin"), 0); // upward, Martin has a photo
    // Row is where the selection began and RowSel where it ended, so an upward selection gives a
    // negative difference; hence the absolute value, plus one for the starting row. It is taken
    // before the deletion changes the grid.
    const int count = qAbs(grid().RowSel() - grid().Row()) + 1;
    whenShown<FrmSuppr>([](FrmSuppr *d) {
        EXPECT_EQ(d->lblInfo()->text(), u("Êtes-vous sûr de vouloir supprimer toutes ces personnes de la liste ?"));
        EXPECT_EQ(d->chkPhoto()->text(), u("Si cochée, les photographies seront mises à la Corbeille"));
        // With the box unchecked the photo is left alone, which is why no answer is queued and no
        // box is expected at the end.
        d->chkPhoto()->setChecked(false);
        d->cmdChoix(0)->click();
    });
    trigger("Mnu_Suppr");
    ASSERT_EQ(count, 2);
    EXPECT_EQ(keysOf(saved()), QStringList({"Durand*Anne"}));
    // Rows counts the title row too, so one is taken off: 3 persons less 2 leaves 1.
    EXPECT_EQ(grid().Rows() - 1, 3 - count);
    EXPECT_TRUE(boxes.boxes().isEmpty()); // photos left alone: no question
}
