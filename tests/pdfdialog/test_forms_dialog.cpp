// The PDF dialog driven as a user would: settings shown, changed, created and shown again; bad
// input refused with its message and nothing written.
#include "BoardFixture.h"

#include "core/routines/Colours.h"
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "outputs/pdf/dialog/forms/frmChoicePDF.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QProcess>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::pdfdialog;
using fixture::Board;

namespace {

// Pairs the dialog with the record of what it passed on. An empty choices list after Create means
// the dialog stopped before the choice window.
struct Opened {
    std::unique_ptr<frmExportPDF> dlg;
    QList<PdfExportSettings> choices; // what the choice window received
};

// Opens the dialog on the board and puts a recorder where the choice window would run, so
// cmdCreate_Click returns without waiting for a user. The tests declare the board and the box
// responder before the result, which makes the dialog the first of them to be destroyed.
Opened open(Board &b)
{
    Opened o;
    o.dlg = std::make_unique<frmExportPDF>(b.context());
    auto *choices = &o.choices;
    o.dlg->setChoiceRunner([choices](const PdfExportSettings &s) { choices->append(s); });
    return o;
}

} // namespace

TEST(PdfDialogForm, OpensOnTheBoardsSettings)
{
    Board b;
    // Stands in for the message boxes from here on. It comes before open so that a box raised
    // while the settings are read is recorded too.
    MsgBoxResponder boxes;
    Opened o = open(b);
    frmExportPDF &d = *o.dlg;
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(d.sstPrint->count(), 11);
    // Tab captions count from 1 and indexes from 0, so index 8 is the tab captioned 9.
    EXPECT_EQ(d.sstPrint->tabText(8), QStringLiteral("9- Images"));
    EXPECT_EQ(d.sstPrint->currentIndex(), 0);
    // The proposed name is the board's own, Classe 6A.obz, with the extension changed.
    EXPECT_EQ(d.txtNamePDF->text(), QStringLiteral("Classe 6A.pdf"));
    EXPECT_TRUE(d.optFormat[0]->isChecked());
    EXPECT_EQ(d.cboFormat->currentText(), QStringLiteral("Format A4"));
    EXPECT_EQ(d.lblNbrPicPDF[0]->text(), "3");
    // The stored value is a bare 5; the unit is added for display.
    EXPECT_EQ(d.txtMarge[4]->text(), "5 mm");
    EXPECT_EQ(d.cboLargPic->currentText(), "70");
    EXPECT_EQ(d.cboSizeLogo->count(), 37);
    // Six columns and an empty first choice make 7. Column numbers in the sort lists therefore
    // start at 1, and 0 means no sort.
    EXPECT_EQ(d.cboTri[0]->count(), 7);
    EXPECT_EQ(d.cboCol_EMail->count(), 3);
    EXPECT_FALSE(d.cboLink->isEnabled());
    // The page list follows option entry 15, which is 0 in this board.
    EXPECT_FALSE(d.txtPages->isEnabled());
    // The preview shows the cells of the layout.
    EXPECT_EQ(d.lblLargHautCase[0]->text(), d.lblLargHautCase[3]->text());
    EXPECT_TRUE(d.lblLargHautCase[0]->text().endsWith(" mm"));
}

// The folder box shows a long folder from its start with its middle elided, so that both the place
// it starts from and the folder itself are seen; the whole folder is its tooltip and stays the target.
TEST(PdfDialogForm, TheFolderBoxShowsALongFolderFromItsStart)
{
    Board b;
    MsgBoxResponder boxes;
    Opened o = open(b);
    frmExportPDF &d = *o.dlg;
    // The box has to be on screen for its width and its resizing to take effect as they would for
    // a user.
    d.show();
    QApplication::processEvents();
    const QString folder = QStringLiteral("/home/marie-christine/Documents/Kavel/Ombrix/Établissement/Année 2026/");
    // The width is measured with the box's own font, plus 20 pixels to spare, so the first check
    // holds whatever font the machine has.
    d.dibPDF->setFixedWidth(d.dibPDF->fontMetrics().horizontalAdvance(folder) + 20);
    d.setPdfFolder(folder);
    EXPECT_EQ(d.dibPDF->text(), folder); // a folder that fits is shown whole
    EXPECT_TRUE(d.dibPDF->toolTip().isEmpty());
    d.dibPDF->setFixedWidth(200); // the box narrower than the folder: shortened at once
    QApplication::processEvents();
    const QString narrow = d.dibPDF->text();
    EXPECT_TRUE(narrow.startsWith(QStringLiteral("/home/"))) << qPrintable(narrow);
    EXPECT_TRUE(narrow.endsWith(QStringLiteral("2026/"))) << qPrintable(narrow);
    // 0x2026 is the code of the ellipsis character; its likeness to the year in the folder name is
    // chance.
    EXPECT_TRUE(narrow.contains(QChar(0x2026))) << qPrintable(narrow);
    EXPECT_LE(d.dibPDF->fontMetrics().horizontalAdvance(narrow), 200);
    // With the cursor at the start, the field does not scroll away from the beginning of the text.
    EXPECT_EQ(d.dibPDF->cursorPosition(), 0);
    EXPECT_EQ(d.dibPDF->toolTip(), folder);
    // Both must give the full folder and not the shortened text, or the PDF would be aimed at a
    // folder that does not exist.
    EXPECT_EQ(d.dossierPDF(), folder);
    EXPECT_EQ(d.snapshot().dibPDF, folder);
    d.close();
}

TEST(PdfDialogForm, ChangedSettingsAreCreatedAndComeBack)
{
    Board b;
    MsgBoxResponder boxes;
    {
        // The first dialog is destroyed at the end of this block, so what the second one shows
        // cannot come from widgets still alive.
        Opened o = open(b);
        frmExportPDF &d = *o.dlg;
        d.optFormat[3]->setChecked(true);
        d.optOrientation[1]->setChecked(true);
        d.cboLargPic->setCurrentIndex(4);
        d.vsbNbrPicPDF[0]->setValue(4);
        d.vsbMarge[2]->setValue(15);
        d.cboTri[0]->setCurrentIndex(3); // Classe, values Sixième then Cinquième
        d.optTri[1]->setChecked(true);   // descending
        d.cboTri[1]->setCurrentIndex(1);
        // Typed in box 1, this text is saved in PDFTitre_Texte and is looked for in box 0 after
        // reopening.
        d.txtTitre[1]->setPlainText(QStringLiteral("Collège\nAnnée 2026"));
        d.chkOption[8]->setChecked(false);
        d.optPages[1]->setChecked(true);
        d.txtPages->setText("1-3; 7");
        d.txtCartouche[0]->setText(QStringLiteral("N°2"));
        d.txtCommentaires->setPlainText(QStringLiteral("Bonne rentrée"));
        d.picAlign_Click(8);
        d.chkSendEmail->setChecked(true);
        d.txtCorpsMsgEmail->setPlainText(QStringLiteral("Bonjour\nCi-joint"));
        d.txtNamePDF->setText(QStringLiteral("Visagerie 2026"));
        EXPECT_EQ(d.PDF_Format_Choisi(), 3);
        EXPECT_EQ(d.flgTriModel[0]->Rows(), 3); // header and two values
        // Descending turns round the column's own order, Sixième then Cinquième. It is not
        // alphabetical, which would have put Sixième on top.
        EXPECT_EQ(d.flgTriModel[0]->TextMatrix(1, 1), QStringLiteral("Cinquième")); // shown descending

        d.cmdCreate_Click();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().value(0).text.toStdString();
        // Stops the test here if nothing was recorded, since the next lines index the list.
        ASSERT_EQ(o.choices.size(), 1);
        EXPECT_EQ(o.choices[0].optFormat, 3);
        // The name is passed on as typed, without an extension.
        EXPECT_EQ(o.choices[0].txtNamePDF, QStringLiteral("Visagerie 2026"));
    }
    // The board file holds them under the family's names.
    const QDomDocument f = b.fileDoc();
    EXPECT_EQ(fixture::text(f, "PDFType"), "3");
    EXPECT_EQ(fixture::text(f, "PDFOrientation"), "1");
    // The percentage itself is saved, 30, and not the list index 4.
    EXPECT_EQ(fixture::text(f, "PDFBadgeTauxPhoto"), "30");
    EXPECT_EQ(fixture::text(f, "PDFPics_X"), "4");
    EXPECT_EQ(fixture::attr(f, "PDFMarge", "PDFMargeValue", 2), "15");
    EXPECT_EQ(fixture::attr(f, "PDFTri", "PDFTriValue", 0), "3");
    EXPECT_EQ(fixture::text(f, "PDFTriOrdre", 0), "1");
    // Columns count from 0 here, so Classe is 2 although its sort choice is 3. The values are kept
    // in ascending order; the direction is stored apart, in PDFTriOrdre.
    EXPECT_EQ(fixture::attr(f, "HIERARCol", "HIERARValue", 2),
              QStringLiteral("Sixième") + QChar(0x178) + QStringLiteral("Cinquième"));
    // A line break in the title is stored as a no-break space and turned back into a line break on
    // reading.
    EXPECT_EQ(fixture::text(f, "PDFTitre_Texte"), QStringLiteral("Collège") + QChar(0xA0) + QStringLiteral("Année 2026"));
    // Entry 15 tells that a page list is in use and entry 16 holds the list as typed.
    EXPECT_EQ(fixture::attr(f, "PDFOption", "PDFOptionValue", 15), "1");
    EXPECT_EQ(fixture::attr(f, "PDFOption", "PDFOptionValue", 16), "1-3; 7");
    EXPECT_EQ(fixture::attr(f, "PDFOption", "PDFOptionValue", 22), "0");
    EXPECT_EQ(fixture::text(f, "PDFCOMMENTAIRES_Alignment"), "8");
    EXPECT_EQ(fixture::text(f, "EMAIL_send"), "1");
    EXPECT_EQ(ombrix::LireINI(b.ini, "File", "Path PDF Files"), b.dir.path() + "/");

    // Reopened, every setting comes back.
    Opened o = open(b);
    frmExportPDF &d = *o.dlg;
    EXPECT_TRUE(d.optFormat[3]->isChecked());
    EXPECT_TRUE(d.optOrientation[1]->isChecked());
    EXPECT_EQ(d.cboLargPic->currentIndex(), 4);
    EXPECT_EQ(d.vsbNbrPicPDF[0]->value(), 4);
    EXPECT_EQ(d.txtMarge[2]->text(), "15 mm");
    EXPECT_EQ(d.cboTri[0]->currentIndex(), 3);
    EXPECT_TRUE(d.optTri[1]->isChecked());
    EXPECT_EQ(d.flgTriModel[0]->TextMatrix(1, 1), QStringLiteral("Cinquième"));
    EXPECT_EQ(d.cboTri[1]->currentIndex(), 1);
    EXPECT_EQ(d.txtTitre[0]->toPlainText(), QStringLiteral("Collège\nAnnée 2026"));
    EXPECT_FALSE(d.chkOption[8]->isChecked());
    EXPECT_TRUE(d.optPages[1]->isChecked());
    // Restoring the choice must also enable the field that depends on it, not just fill it.
    EXPECT_TRUE(d.txtPages->isEnabled());
    EXPECT_EQ(d.txtPages->text(), "1-3; 7");
    EXPECT_EQ(d.txtCartouche[0]->text(), QStringLiteral("N°2"));
    EXPECT_EQ(d.txtCommentaires->toPlainText(), QStringLiteral("Bonne rentrée"));
    EXPECT_TRUE(d.chkSendEmail->isChecked());
    EXPECT_EQ(d.txtCorpsMsgEmail->toPlainText(), QStringLiteral("Bonjour\nCi-joint"));
    EXPECT_EQ(d.snapshot().picAlign, 8);
}

TEST(PdfDialogForm, BadInputIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char *what;
        std::function<void(frmExportPDF &)> edit;
        QString message;
        // Index of the tab the refusal must bring forward, or -1 when the case does not check it.
        int tab;
    };
    const QList<Case> cases = {
        {"empty name", [](frmExportPDF &d) { d.txtNamePDF->setText("   "); },
         QStringLiteral("Vous devez saisir le nom du fichier PDF à créer."), -1},
        {"page list", [](frmExportPDF &d) {
             d.optPages[1]->setChecked(true);
             // One range runs backwards and one item is not a number, unlike the list 1-3; 7 that
             // another test sees accepted.
             d.txtPages->setText("3-1,x");
         }, QStringLiteral("Le groupe de pages à publier n'est pas valide."), 7},
        {"no sort", [](frmExportPDF &d) { d.cboTri[0]->setCurrentIndex(0); },
         QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri."), 4},
    };
    for (const Case &c : cases) {
        Board b;
        // The fixture has no sort at level 1, which is itself a reason for refusal. With column 3
        // set, each case has its own fault and no other.
        b.doc.elementsByTagName("PDFTri").item(0).toElement().setAttribute("PDFTriValue", "3");
        b.writeFile();
        // Taken before the dialog opens, so the later comparison covers a write made on opening as
        // well as one made by Create.
        const QByteArray before = b.fileBytes();
        MsgBoxResponder boxes;
        Opened o = open(b);
        // Tab 0 is none of the expected tabs, so a check on 7 or 4 proves that the refusal changed
        // it.
        o.dlg->sstPrint->setCurrentIndex(0);
        c.edit(*o.dlg);
        // Drops what opening or editing may have raised; the count that follows belongs to Create
        // alone.
        boxes.clear();
        o.dlg->cmdCreate_Click();
        ASSERT_EQ(boxes.boxes().size(), 1) << c.what;
        EXPECT_EQ(boxes.boxes()[0].text, c.message) << c.what;
        if (c.tab >= 0) {
            EXPECT_EQ(o.dlg->sstPrint->currentIndex(), c.tab) << c.what;
        }
        EXPECT_TRUE(o.choices.isEmpty()) << c.what;
        EXPECT_EQ(b.fileBytes(), before) << c.what;
    }
}

TEST(PdfDialogForm, MarginsThatLeaveNoRoomAreRefused)
{
    Board b;
    MsgBoxResponder boxes;
    {
        Opened o = open(b);
        frmExportPDF &d = *o.dlg;
        // A bar that would leave cells under 10 mm goes back to its value, silently.
        d.vsbNbrPicPDF[0]->setValue(8); // (210 - 40 - 7 x 5) / 8 = 16.9 mm
        EXPECT_EQ(d.lblNbrPicPDF[0]->text(), "8");
        // (210 - 120 - 35) / 8 = 6.9, under the limit of 10. Both the bar and its label must
        // return to 20, or they would disagree.
        d.vsbMarge[0]->setValue(100);   // 6.9 mm
        EXPECT_EQ(d.vsbMarge[0]->value(), 20);
        EXPECT_EQ(d.txtMarge[0]->text(), "20 mm");
        // (210 - 40 - 11 x 5) / 12 = 9.6, so the count returns to 8, the last accepted value, and
        // not to the 3 of the board.
        d.vsbNbrPicPDF[0]->setValue(12); // 9.6 mm
        EXPECT_EQ(d.lblNbrPicPDF[0]->text(), "8");
        EXPECT_EQ(d.vsbNbrPicPDF[0]->value(), 8);
        // (210 - 80 - 35) / 8 = 11.9 mm, so a large margin is accepted as long as the cells stay
        // wide enough.
        d.vsbMarge[0]->setValue(60);
        EXPECT_EQ(d.txtMarge[0]->text(), "60 mm");
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
    // A board whose stored margins leave no room: Create says so and writes nothing.
    b.doc.elementsByTagName("PDFTri").item(0).toElement().setAttribute("PDFTriValue", "3");
    // Two side margins of 95 leave 20 mm; less two gaps of 5, that is 10 mm for three pictures, or
    // 3.3 mm each.
    for (int i : {0, 1})
        b.doc.elementsByTagName("PDFMarge").item(i).toElement().setAttribute("PDFMargeValue", "95");
    b.writeFile();
    const QByteArray before = b.fileBytes();
    Opened o = open(b);
    boxes.clear();
    o.dlg->cmdCreate_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("moins de 10 mm")));
    // The margins tab comes forward, so the user lands on the values to change.
    EXPECT_EQ(o.dlg->sstPrint->currentIndex(), 1);
    EXPECT_TRUE(o.choices.isEmpty());
    EXPECT_EQ(b.fileBytes(), before);
}

TEST(PdfDialogForm, ForbiddenCharactersTypedOrPastedAreCutOut)
{
    Board b;
    MsgBoxResponder boxes;
    Opened o = open(b);
    QLineEdit *name = o.dlg->txtNamePDF;
    name->setText("a");
    name->setText("a?");
    name->setText("a?b"); // the ? was cut at once, so this is a new paste holding it
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le caractère ? n'est pas autorisé dans le nom de fichier."));
    EXPECT_EQ(boxes.boxes()[0].style, vbInformation);
    EXPECT_EQ(name->text(), "ab");
    // The cursor goes where the removed character stood and not to the end, so typing goes on at
    // the right place.
    EXPECT_EQ(name->cursorPosition(), 1);
    boxes.clear();
    name->setText(QStringLiteral("Classe/6A:<b>.pdf"));
    // Four characters are cut from this text but a single box appears, naming the first of them.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le caractère / n'est pas autorisé dans le nom de fichier."));
    EXPECT_EQ(name->text(), QStringLiteral("Classe6Ab.pdf"));
}

TEST(PdfDialogForm, TypedForbiddenCharacterIsAnnouncedOnce)
{
    Board b;
    MsgBoxResponder boxes;
    Opened o = open(b);
    QLineEdit *name = o.dlg->txtNamePDF;
    // The field opens with the name taken from the board, which would otherwise stay in front of
    // the keys.
    name->clear();
    name->setFocus();
    // Keys arrive one at a time, so the ? is already gone when b is typed. That is why one box is
    // expected here, against two when the whole text is set again.
    QTest::keyClicks(name, "a?");
    EXPECT_EQ(name->cursorPosition(), 1); // where the ? stood
    QTest::keyClicks(name, "b");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le caractère ? n'est pas autorisé dans le nom de fichier."));
    EXPECT_EQ(name->text(), "ab");
}

TEST(PdfDialogForm, OverwriteQuestionIsAboutTheFileThatWillBeWritten)
{
    Board b;
    b.doc.elementsByTagName("PDFTri").item(0).toElement().setAttribute("PDFTriValue", "3");
    b.writeFile();
    // An empty file is enough, as the question depends on its being there and not on its content.
    QFile existing(b.dir.filePath("Visagerie.pdf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QByteArray before = b.fileBytes();
    MsgBoxResponder boxes;
    Opened o = open(b);
    o.dlg->txtNamePDF->setText("Visagerie"); // typed without its extension
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    boxes.queue(vbNo);
    o.dlg->cmdCreate_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Un fichier portant le même nom est déjà présent sur ce répertoire.\r\n"
                                                     "Voulez-vous écraser le fichier existant ?"));
    // The second button, No, is the default, so pressing Enter by reflex does not overwrite the
    // file.
    EXPECT_EQ(boxes.boxes()[0].style, vbYesNo | vbInformation | vbDefaultButton2);
    EXPECT_TRUE(o.choices.isEmpty());
    // After No the board is unchanged: the question comes before the settings are saved.
    EXPECT_EQ(b.fileBytes(), before);

    boxes.clear();
    boxes.queue(vbYes);
    o.dlg->cmdCreate_Click();
    EXPECT_EQ(o.choices.size(), 1);
    EXPECT_NE(b.fileBytes(), before);
}

TEST(PdfDialogForm, FormatAndPickerKeepTheControlsConsistent)
{
    Board b;
    MsgBoxResponder boxes;
    Opened o = open(b);
    frmExportPDF &d = *o.dlg;
    d.optFormat[4]->setChecked(true); // COLONNES
    EXPECT_FALSE(d.vsbNbrPicPDF[0]->isEnabled());
    EXPECT_FALSE(d.vsbMarge[5]->isEnabled());
    // This dialog is never shown, so isVisible would be false for any control. isHidden tells
    // whether the code hid this one.
    EXPECT_TRUE(d.fraLargPic->isHidden());
    d.optFormat[6]->setChecked(true); // business card
    EXPECT_TRUE(d.fraFormat->isHidden());
    EXPECT_TRUE(d.fraEspacement->isHidden());
    EXPECT_EQ(d.lblLargPic->text(), QStringLiteral("% largeur photos :"));
    d.optFormat[0]->setChecked(true);

    // The picker: a picture of the first row sets one row, no vertical spacing, 10 mm across.
    d.picEtq_MouseMove(3);
    // The index counts from 0, so picture 3 is the fourth of the first row: 4 across and 1 down.
    EXPECT_EQ(d.lblNbrPicPDF[0]->text(), "4");
    EXPECT_EQ(d.lblNbrPicPDF[1]->text(), "1");
    EXPECT_EQ(d.vsbMarge[4]->value(), 0);
    EXPECT_EQ(d.vsbMarge[5]->value(), 10);
    EXPECT_TRUE(d.vsbMarge[4]->isHidden());
    // One picture alone has no neighbour in either direction, so the whole spacing frame goes. The
    // 10 set before is kept.
    d.picEtq_MouseMove(0);
    EXPECT_TRUE(d.fraEspacement->isHidden());
    EXPECT_EQ(d.vsbMarge[5]->value(), 10);

    // Centring: 21 and 24 give 22 on both sides.
    d.vsbMarge[0]->setValue(21);
    d.vsbMarge[1]->setValue(24);
    // (21 + 24) / 2 is 22.5, brought down to a whole 22 on both sides.
    d.imgRecentrer_Click();
    EXPECT_EQ(d.vsbMarge[0]->value(), 22);
    EXPECT_EQ(d.vsbMarge[1]->value(), 22);

    // Level 1 on the name turns the page break and the category images off.
    d.chkIMAGES_View->setChecked(true);
    d.cboTri[0]->setCurrentIndex(1);
    EXPECT_FALSE(d.chkTri[0]->isChecked());
    EXPECT_FALSE(d.chkIMAGES_View->isChecked());
    // Leaving the name column brings the page break back but not the category images, which the
    // user has to tick again.
    d.cboTri[0]->setCurrentIndex(4);
    EXPECT_TRUE(d.chkTri[0]->isChecked());
    EXPECT_FALSE(d.chkIMAGES_View->isChecked());
    // Emptying level 2 resets the levels after it.
    d.cboTri[1]->setCurrentIndex(3);
    d.cboTri[2]->setCurrentIndex(2);
    // Level 3 sorts inside level 2, so it cannot stay set without it. Its frame is hidden, and the
    // order buttons of level 2 are disabled.
    d.cboTri[1]->setCurrentIndex(0);
    EXPECT_EQ(d.cboTri[2]->currentIndex(), 0);
    EXPECT_TRUE(d.fraTri[2]->isHidden());
    EXPECT_FALSE(d.optTri[2]->isEnabled());
}

TEST(PdfChoiceWindow, ListsTheGroupsAndHandsTheTickedOnesToTheExport)
{
    Board b;
    FlexGridModel persons;
    persons.setCols(7);
    // Row 0 is the header, so four rows hold three persons, and person r of the list goes to row r
    // + 1.
    persons.setRows(4);
    const QList<QStringList> rows = {{"Durand", "Paul", QStringLiteral("Sixième")},
                                     {"Martin", "Anne", QStringLiteral("Cinquième")},
                                     {"Petit", "Luc", QStringLiteral("Sixième")}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            persons.setTextMatrix(r + 1, c, rows[r][c]);
    PdfBoardContext ctx = b.context();
    // The context keeps a pointer, so persons must outlive the context and the windows made from
    // it.
    ctx.persons = &persons;
    PdfExportSettings s;
    s.columnNames = {"Nom", QStringLiteral("Prénom"), "Classe", "Ville", "Photo", "Email"};
    // Choice 3 is the third column, Classe, found in column 2 of the persons grid.
    s.cboTri[0] = 3;
    s.flgTri[0] = {QStringLiteral("Sixième"), QStringLiteral("Cinquième")};
    s.dibPDF = b.dir.path();
    s.txtNamePDF = "Classe.pdf";

    QList<PdfChoiceList> exported;
    // Takes the place of the export and records the ticked choice, so no PDF is made.
    setPdfExportRunner([&](const PdfExportSettings &, const PdfChoiceList &c) { exported.append(c); });
    MsgBoxResponder boxes;
    {
        frmChoicePDF w(ctx, s);
        FlexGridModel &g = *w.grille();
        EXPECT_EQ(g.TextMatrix(0, 0), "Classe");
        EXPECT_EQ(g.TextMatrix(0, 1), "A cocher ou non");
        EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("Sixième"));
        // Groups start ticked, so a user who changes nothing exports them.
        EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("þ"));
        // Only a left press on a mark toggles it.
        w.HfgdSelect_MouseDown(Qt::LeftButton, 2, 0);
        w.HfgdSelect_MouseDown(Qt::RightButton, 2, 1);
        w.HfgdSelect_MouseDown(Qt::LeftButton, 0, 1);
        EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("þ"));
        EXPECT_EQ(g.TextMatrix(0, 1), "A cocher ou non");
        // Unticks all the groups, which makes the next click on print a refusal.
        w.cmdCoche_Click(1);
        w.cmdPrint_Click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Aucune donnée n'a été cochée."));
        EXPECT_EQ(boxes.boxes()[0].title, "OMBRIX - Erreur");
        EXPECT_TRUE(exported.isEmpty());
        // The refusal leaves the window usable: ticking Sixième again and printing goes through in
        // the same window.
        w.HfgdSelect_MouseDown(Qt::LeftButton, 1, 1);
        w.cmdPrint_Click();
        ASSERT_EQ(exported.size(), 1);
        EXPECT_EQ(exported[0].tickedEntries(), QStringList{QStringLiteral("Sixième")});
        // Row 3 is Petit, in Sixième, the ticked group. Row 2 is Martin, in Cinquième, who must
        // stay out.
        EXPECT_TRUE(isPdfPersonChosen(exported[0], persons, 3));
        EXPECT_FALSE(isPdfPersonChosen(exported[0], persons, 2));
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    // When the filters leave nothing to export, the window closes with its own result, which
    // brings the dialog back on its filters tab.
    {
        setPdfExportRunner([](const PdfExportSettings &, const PdfChoiceList &) { pdfNothingExported() = true; });
        frmChoicePDF w(ctx, s);
        // This press unticks Sixième. Cinquième stays ticked, so printing is not refused for lack
        // of a choice and the runner is reached.
        w.HfgdSelect_MouseDown(Qt::LeftButton, 1, 1);
        w.cmdPrint_Click();
        EXPECT_EQ(w.result(), kChoiceNothingExported);
    }
    // Level 1 on the first name lists the persons, first name first.
    s.cboTri[0] = 2;
    frmChoicePDF w(ctx, s);
    EXPECT_EQ(w.grille()->TextMatrix(0, 0), QStringLiteral("Prénom et nom"));
    // Anne comes first although her row is second in the grid: the list is sorted on the first
    // name. A no-break space joins the two parts.
    EXPECT_EQ(w.grille()->TextMatrix(1, 0), QStringLiteral("Anne") + QChar(0xA0) + "Martin");
    // The runner is not tied to a window and would stay in force for the tests that follow.
    setPdfExportRunner({});
}

// The choice window waits while another program holds the target open, with Annuler as a way out;
// the program's own handles do not count (one test of an open file, the export's own).
TEST(PdfChoiceWindow, WaitsWhileAnotherProgramHoldsTheTarget)
{
    Board b;
    FlexGridModel persons;
    persons.setCols(7);
    persons.setRows(2);
    persons.setTextMatrix(1, 0, "Durand");
    persons.setTextMatrix(1, 1, "Paul");
    PdfBoardContext ctx = b.context();
    ctx.persons = &persons;
    PdfExportSettings s;
    s.columnNames = {"Nom", QStringLiteral("Prénom"), "Classe", "Ville", "Photo", "Email"};
    s.cboTri[0] = 1;
    s.dibPDF = b.dir.path();
    // Given without its extension, so the test of an open file has to look for Classe.pdf while
    // the message still says Classe.
    s.txtNamePDF = "Classe";
    const QString target = b.dir.filePath("Classe.pdf");
    QFile old(target);
    // Stays open to the end of the test, so the second part also runs with a handle of this
    // program on the file.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly)); // held by this program: no box
    old.write("older board");
    old.flush();
    int runs = 0;
    setPdfExportRunner([&](const PdfExportSettings &, const PdfChoiceList &) { ++runs; });
    MsgBoxResponder boxes;
    {
        frmChoicePDF w(ctx, s);
        w.cmdPrint_Click();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().value(0).text.toStdString();
        EXPECT_EQ(runs, 1);
    }
    QProcess holder;
    // The path is passed as $0, so its characters need no quoting in the script. The file is
    // opened on descriptor 3 before ready is printed, and exec turns the shell into sleep, which
    // keeps the descriptor and is the process that kill ends.
    holder.start("sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", target});
    // Waiting for the word ready makes sure the file is held before the window tests it.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    {
        frmChoicePDF w(ctx, s);
        // OK makes the window test the file again. It is still held, so a second box comes, and
        // Cancel ends the wait.
        boxes.queue(vbOK);
        boxes.queue(vbCancel);
        w.cmdPrint_Click();
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le fichier Classe est actuellement ouvert.\r\nVeuillez le "
                                                         "fermer afin de poursuivre la création PDF."));
        // Still the one run of the first part: cancelling exports nothing.
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(w.result(), int(QDialog::Rejected));
    }
    holder.kill();
    holder.waitForFinished();
    // The runner holds a reference to the local runs, so it must not stay set once this test
    // returns.
    setPdfExportRunner({});
}

TEST(PdfDialogForm, RemovingACategoryPictureSavesTheBoard)
{
    Board b;
    QDomElement images = b.doc.elementsByTagName("IMAGES").item(0).toElement();
    QDomElement cat = b.doc.createElement("IMAGECat");
    cat.setAttribute("IMAGE_NameCol", "Classe");
    QDomElement list = b.doc.createElement("IMAGE_List");
    // A category's pictures are one text: value, no-break space, path, with 0x178 between one pair
    // and the next.
    list.appendChild(b.doc.createTextNode(QStringLiteral("Sixième") + QChar(0xA0) + "/img/6.jpg" + QChar(0x178)
                                          + QStringLiteral("Cinquième") + QChar(0xA0) + "/img/5.jpg"));
    cat.appendChild(list);
    images.appendChild(cat);
    b.writeFile();
    MsgBoxResponder boxes;
    Opened o = open(b);
    frmExportPDF &d = *o.dlg;
    ASSERT_EQ(d.flgImagesModel->Rows(), 3);
    EXPECT_EQ(d.flgImagesModel->TextMatrix(0, 0), "Classe");
    EXPECT_EQ(d.flgImagesModel->TextMatrix(2, 1), "/img/5.jpg");
    // Picks the row of Cinquième; the button that removes a picture appears once a picture is
    // chosen.
    d.flgImages_Click(2, 1);
    EXPECT_FALSE(d.cmdRAZ->isHidden());
    d.cmdRAZ_Click();
    EXPECT_TRUE(d.flgImagesModel->TextMatrix(2, 1).isEmpty());
    EXPECT_TRUE(d.cmdRAZ->isHidden());
    // The whole pair goes, value and separator included. The file holds the change at once,
    // without Create.
    EXPECT_EQ(fixture::text(b.fileDoc(), "IMAGE_List"), QStringLiteral("Sixième") + QChar(0xA0) + "/img/6.jpg");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(PdfDialogForm, ReadingThatStopsIsReportedAndTheDialogOpensAllTheSame)
{
    Board b;
    // The fixture has 0 here, so finding 1 later proves the value was read from this file.
    fixture::setText(b.doc, "PDFTexte_Align", "1");
    fixture::setText(b.doc, "PDFType", "9");
    b.writeFile();
    MsgBoxResponder boxes;
    Opened o = open(b);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("Erreur dans le module PDF_LoadForm à la ligne 15\r\nErreur n°380 : Valeur de propriété non valide"));
    EXPECT_EQ(boxes.boxes()[0].style, vbOKOnly);
    // PDFType stands before PDFTexte_Align in the file, so the reading follows its own order and
    // not that of the elements.
    EXPECT_EQ(o.dlg->cboAlign[1]->currentIndex(), 1); // read before the stop
    // A full reading ends on tab 0; this one stops before that step.
    EXPECT_EQ(o.dlg->sstPrint->currentIndex(), 6);    // the tab the window was built on
}

TEST(PdfDialogForm, AColourSwatchOpensTheProgramsColourDialog)
{
    Board b;
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
    Opened o = open(b);
    frmExportPDF &d = *o.dlg;
    CommonDialogResult chosen;
    chosen.cancelled = false;
    chosen.colour = QColor(10, 20, 30);
    // Queued before the click, as the click does not return until the colour dialog has its
    // answer.
    dialogs.queue(chosen);
    d.picColor[2]->click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, CommonDialogRequest::Colour);
    EXPECT_EQ(dialogs.requests()[0].title, colourDialogTitle());
    EXPECT_EQ(dialogs.requests()[0].colour, QColor(0xC0, 0xC0, 0xC0)); // the board's colour 12632256
    EXPECT_TRUE(d.optColTxt[2]->isChecked());
    // The three parts differ, so an exchange of red and blue would show here. The grey above could
    // not reveal it.
    EXPECT_EQ(d.snapshot().picColor[2], quint32(RGB(10, 20, 30)));
}

// Enter in a field or a grid of any tab ends what it ends (an edit, a choice) and nothing more: no
// button of the dialog is pressed by it.
TEST(PdfDialogForm, EnterInAFieldOrAGridPressesNoButton)
{
    Board b;
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
    Opened o = open(b);
    frmExportPDF &d = *o.dlg;
    d.show();
    // Keyboard focus goes to widgets of the active window, and the walk depends on it.
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    int tried = 0;
    for (int t = 0; t < d.sstPrint->count(); ++t) {
        // Fields on the other tabs are not visible, so a tab has to be in front before its fields
        // are gathered.
        d.sstPrint->setCurrentIndex(t);
        QApplication::processEvents();
        QList<QWidget *> fields;
        for (QWidget *w : d.sstPrint->widget(t)->findChildren<QWidget *>())
            if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w)) && w->isVisible()
                && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
                fields << w;
        for (QWidget *w : fields) {
            SCOPED_TRACE(qPrintable(d.sstPrint->tabText(t) + QStringLiteral(" / ") + w->objectName()));
            // Counted again before each key, so a box or a colour dialog is blamed on the field
            // that caused it.
            const qsizetype requests = dialogs.requests().size(), shown = boxes.boxes().size();
            w->setFocus();
            // A QDialog presses its default button when a field lets Enter through, which is how a
            // stray box or an export would start.
            QTest::keyClick(w, Qt::Key_Return);
            QApplication::processEvents();
            ++tried;
            EXPECT_EQ(dialogs.requests().size(), requests);
            EXPECT_EQ(boxes.boxes().size(), shown) << qPrintable(boxes.boxes().value(shown).text);
            EXPECT_TRUE(o.choices.isEmpty());
            // Enter must not close the dialog either; the walk stops if it does, as the remaining
            // fields could no longer be tried.
            ASSERT_TRUE(d.isVisible());
        }
    }
    // Without this, a walk that found no field would pass having checked nothing.
    EXPECT_GT(tried, 10); // the walk reached the fields of the tabs
}
