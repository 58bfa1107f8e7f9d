// The print dialog driven as a user would: the settings shown when it opens, the handlers of its
// tabs, the confirmation and a new opening; bad input refused with its message.
#include "PrintBoardFixture.h"
#include "ProgramFolderScope.h"

#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/tabs/forms/ConditionsTabController.h"
#include "platform/desktop/Shell.h"
#include "outputs/toolkit/canvas/PreviewFrame.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;
using printfixture::PrintBoard;

namespace {
// A dialog together with the settings that its confirmation handed over, one entry for each
// accepted confirmation.
struct Opened {
    std::unique_ptr<frmPrint> dlg;
    QList<PrintSettings> choices;
};

// The dialog works on the board's document and printer, so the board has to outlive what is
// returned. The runner receives the confirmed settings and only notes them; it holds a plain
// pointer to Opened, which stays valid when the unique_ptr is returned because the object itself
// does not move.
std::unique_ptr<Opened> open(PrintBoard &b)
{
    auto o = std::make_unique<Opened>();
    o->dlg = std::make_unique<frmPrint>(b.context());
    Opened *raw = o.get();
    o->dlg->setChoiceRunner([raw](const PrintSettings &s) { raw->choices << s; });
    return o;
}

// The dialog marks a square or an alignment picture through its style sheet, so the colour is
// looked for in that text.
bool red(const QWidget *w) { return w->styleSheet().contains(QStringLiteral("#ff0000")); }
} // namespace

TEST(PrintDialog, OpensOnTheStoredSettings)
{
    PrintBoard b;
    b.setAttr(QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), QStringLiteral("20"), 3);
    b.setText(QStringLiteral("PRINTPics_X"), QStringLiteral("15"));
    b.setText(QStringLiteral("PRINTType"), QStringLiteral("2"));
    b.setAttr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), QStringLiteral("1"), 15);
    auto o = open(b);
    frmPrint &d = *o->dlg;
    ASSERT_TRUE(d.loaded());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimer un visagerie"));
    EXPECT_EQ(d.sstPrint->currentIndex(), 0);
    EXPECT_EQ(d.sstPrint->count(), 10);
    EXPECT_EQ(d.cboPagesPaires->currentText(), QStringLiteral("Pages impaires et paires"));
    EXPECT_EQ(d.txtMarge[3]->text(), QStringLiteral("20 mm"));
    EXPECT_EQ(d.lblNbrEtq[0]->text(), QStringLiteral("15"));
    // The name comes from the recording canvas in use, not from the stored printer name
    // "OmbrixTest".
    EXPECT_EQ(d.lblImprimante->text(), QStringLiteral("Recording"));
    EXPECT_EQ(d.lblFormat->text(), QStringLiteral("A4 (21 x 29,7 cm)"));
    EXPECT_EQ(d.lblDimPrint[0]->text(), QStringLiteral("200"));
    EXPECT_TRUE(d.optFormat[2]->isChecked());
    EXPECT_EQ(d.PRINT_Format_Choisi(), 2);
    EXPECT_EQ(d.lblLargPic->text(), QStringLiteral("% largeur photos :"));
    EXPECT_TRUE(d.txtPages->isEnabled()) << "the page range \"Pages :\" enables the page box";
    // The first preview is that of the stored layout with the loaded settings.
    EXPECT_FALSE(d.lastPreview().picture.isNull());
    EXPECT_FALSE(d.picApercu[1]->picture().isNull());
    EXPECT_TRUE(d.lblFormat_Etq->text().endsWith(QStringLiteral(" mm")));
    EXPECT_EQ(d.state().Nbr_Cases[0], 15);
    EXPECT_EQ(d.lstListeConditions->count(), 0);
    EXPECT_FALSE(d.optETOU[0]->isEnabled());
    // The sort list starts with an entry for no column and then has the six titled columns, the
    // untitled one being left out. The condition list has no such first entry, so Ville is 4 here
    // and 3 there.
    EXPECT_EQ(d.cboTri[0]->count(), 7);
    EXPECT_EQ(d.lstConditions[0]->count(), 6);
    EXPECT_EQ(d.cboImages->count(), 3);
    EXPECT_EQ(d.flgNameColModel->Rows(), 4);
    EXPECT_EQ(d.lblFont[1]->text(), QStringLiteral("Tahoma; 10; Gras"));
}

TEST(PrintDialog, LoadErrorShowsTheMessageAndNothingOpens)
{
    PrintBoard b;
    // A count of 15 is accepted in the test above; 16 makes the loading fail with error 380.
    b.setText(QStringLiteral("PRINTPics_X"), QStringLiteral("16"));
    // The responder has to exist before the dialog, whose constructor already shows the message;
    // it records the box.
    MsgBoxResponder boxes;
    frmPrint d(b.context());
    EXPECT_FALSE(d.loaded());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Erreur d'exécution lors du chargement de frmPrint.\r\nErreur n°380 : ")));
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("OMBRIX - Erreur d'exécution"));
    EXPECT_EQ(boxes.boxes()[0].style, vbCritical);
}

TEST(PrintDialog, CopiesBoxKeepsDigitsOnly)
{
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    d.txtCopies->clear();
    QTest::keyClicks(d.txtCopies, QStringLiteral("1x2"));
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("12"));
    EXPECT_EQ(d.txtCopies->cursorPosition(), 2);
    // With the cursor in the middle, a refused letter must neither change the text nor push the
    // cursor to the end.
    d.txtCopies->setCursorPosition(1);
    QTest::keyClicks(d.txtCopies, QStringLiteral("x"));
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("12"));
    EXPECT_EQ(d.txtCopies->cursorPosition(), 1);
    QTest::keyClick(d.txtCopies, Qt::Key_End);
    QTest::keyClick(d.txtCopies, Qt::Key_Backspace);
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("1"));
    // The scroll bar: up from one copy gives two; down stops at one.
    d.vscCopies->setValue(-1);
    // The bar holds the number of copies negated, so the step that subtracts goes from -1 to -2,
    // two copies. Of the two steps back, the first reaches -1 and the second has no effect.
    d.vscCopies->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("2"));
    d.vscCopies->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    d.vscCopies->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("1"));
}

TEST(PrintDialog, FormatChoiceEnablesItsControls)
{
    // One row for each format tried: which count and spacing bars are usable, whether fraLargPic
    // and fraEnteteBadge are shown, and the caption that goes with the share of the photos.
    struct Case {
        int format;
        bool across, down, horizontal, share, header;
        const char *caption;
    };
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    for (const Case &c : {Case{0, true, true, true, true, false, "% hauteur photos :"},
                          Case{2, true, true, true, true, true, "% largeur photos :"},
                          Case{4, false, true, false, false, false, "% largeur photos :"},
                          Case{5, true, false, false, false, false, "% largeur photos :"}}) {
        SCOPED_TRACE(c.format);
        d.optFormat[size_t(c.format)]->setChecked(true);
        EXPECT_EQ(d.vsbNbrEtq[0]->isEnabled(), c.across);
        EXPECT_EQ(d.vsbNbrEtq[1]->isEnabled(), c.down);
        EXPECT_EQ(d.vsbMarge[5]->isEnabled(), c.horizontal);
        EXPECT_TRUE(d.vsbMarge[4]->isEnabled());
        // The dialog is never shown in this test, so isVisible() would be false for every child;
        // isHidden() tells whether the frame itself was hidden.
        EXPECT_EQ(!d.fraLargPic->isHidden(), c.share);
        EXPECT_EQ(!d.fraEnteteBadge->isHidden(), c.header);
        EXPECT_EQ(d.lblLargPic->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d.lastPreview().picture.isNull(), false);
    }
}

TEST(PrintDialog, CellPickerAndCentring)
{
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    d.vsbMarge[4]->setValue(3);
    d.vsbMarge[5]->setValue(4);
    d.chkNbr_Etq->setChecked(true);
    EXPECT_FALSE(d.fraSel_Etq->isHidden());
    // A block of one cell leaves no gap to set: the spacing frame disappears, yet both spacing
    // values keep their 3 and 4.
    d.picEtq_MouseMove(0);
    EXPECT_TRUE(d.fraEspacement->isHidden());
    EXPECT_EQ(d.vsbMarge[4]->value(), 3);
    EXPECT_EQ(d.vsbMarge[5]->value(), 4);
    // Square 5 ends the first row of six, giving 6 across and 1 down. With a single row the
    // vertical spacing goes to 0 and its bar is hidden, while the horizontal one goes from 4 to
    // 10.
    d.picEtq_MouseMove(5);
    EXPECT_EQ(d.vsbNbrEtq[0]->value(), 6);
    EXPECT_EQ(d.vsbNbrEtq[1]->value(), 1);
    EXPECT_EQ(d.vsbMarge[4]->value(), 0);
    EXPECT_TRUE(d.vsbMarge[4]->isHidden());
    EXPECT_EQ(d.vsbMarge[5]->value(), 10);
    EXPECT_EQ(d.txtMarge[5]->text(), QStringLiteral("10 mm"));
    // The last square, 35 = 5 * 6 + 5, gives the full block of 6 by 6.
    d.picEtq_MouseMove(35);
    EXPECT_EQ(d.state().Nbr_Cases[1], 6);
    // The mouse leaving the picker for the tab itself closes it.
    d.sstPrint->setCurrentIndex(1);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(d.sstPrint->currentWidget(), &move);
    EXPECT_FALSE(d.chkNbr_Etq->isChecked());
    EXPECT_TRUE(d.fraSel_Etq->isHidden());
    d.chkNbr_Etq->setChecked(true);
    // An orientation change closes the picker.
    d.optOrientation[1]->setChecked(true);
    EXPECT_FALSE(d.chkNbr_Etq->isChecked());
    EXPECT_TRUE(d.fraSel_Etq->isHidden());
    EXPECT_EQ(d.lblDimPrint[0]->text(), QStringLiteral("287"));

    struct Centre {
        int a, b, expected;
    };
    // The margins hold a, b, b, a and all become the mean, a tie going to the even number: 35 / 2
    // = 17.5 gives 18, and 33 / 2 = 16.5 gives 16.
    for (const Centre &c : {Centre{15, 20, 18}, Centre{13, 20, 16}, Centre{20, 20, 20}}) {
        d.vsbMarge[0]->setValue(c.a);
        d.vsbMarge[1]->setValue(c.b);
        d.vsbMarge[2]->setValue(c.b);
        d.vsbMarge[3]->setValue(c.a);
        d.imgRecentrer_Click();
        EXPECT_EQ(d.vsbMarge[0]->value(), c.expected);
        EXPECT_EQ(d.vsbMarge[1]->value(), c.expected);
        EXPECT_EQ(d.vsbMarge[2]->value(), c.expected);
        EXPECT_EQ(d.vsbMarge[3]->value(), c.expected);
    }
}

TEST(PrintDialog, ConfirmStoresAndANewOpeningShowsTheChanges)
{
    PrintBoard b;
    // Has to be set before confirming, so that the values also go to the settings file, where
    // MargeValue0 is read below.
    b.setSwitch(QStringLiteral("1"));
    {
        // The block ends the first dialog before the second one opens, so what the second shows
        // comes from the board.
        auto o = open(b);
        frmPrint &d = *o->dlg;
        d.cboTri[0]->setCurrentIndex(3); // Classe
        // Classe has input values in the fixture, which is what makes its order grid appear; row 0
        // is the title row, so the first value is in row 1.
        ASSERT_FALSE(d.flgTri[0]->isHidden());
        EXPECT_EQ(d.flgTriModel[0]->TextMatrix(1, 1), QStringLiteral("Sixième"));
        d.optTri[1]->setChecked(true); // descending: the grid is shown reversed
        EXPECT_EQ(d.flgTriModel[0]->TextMatrix(1, 1), QStringLiteral("Quatrième"));
        d.vsbMarge[0]->setValue(33);
        d.optFormat[4]->setChecked(true);
        d.txtTitre->setPlainText(QStringLiteral("Classe de\nneige"));
        d.txtCopies->setText(QStringLiteral("3"));
        d.optColor[0]->setChecked(true);
        d.chkOption[9]->setChecked(true);
        d.picAlign_Click(2);
        d.cmdPrint_Click();
        ASSERT_EQ(o->choices.size(), 1);
        EXPECT_EQ(o->choices[0].vsbMarge[0], 33);
        EXPECT_EQ(b.printer.copies, 3);
    }
    EXPECT_EQ(b.ini(QStringLiteral("MargeValue0")), QStringLiteral("33"));
    auto again = open(b);
    frmPrint &d = *again->dlg;
    EXPECT_EQ(d.cboTri[0]->currentIndex(), 3);
    EXPECT_TRUE(d.optTri[1]->isChecked());
    EXPECT_EQ(d.flgTriModel[0]->TextMatrix(1, 1), QStringLiteral("Quatrième"));
    EXPECT_EQ(d.vsbMarge[0]->value(), 33);
    EXPECT_TRUE(d.optFormat[4]->isChecked());
    EXPECT_EQ(d.txtTitre->toPlainText(), QStringLiteral("Classe de\nneige"));
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("3"));
    EXPECT_TRUE(d.optColor[0]->isChecked());
    EXPECT_TRUE(d.chkOption[9]->isChecked());
    // Alignment 4 is the one marked on a fresh board, so both checks are needed to show that the
    // mark moved to 2.
    EXPECT_TRUE(red(d.picAlign[2]));
    EXPECT_FALSE(red(d.picAlign[4]));
}

TEST(PrintDialog, RefusalsBringTheirTabForward)
{
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    MsgBoxResponder boxes;
    // Starts on another tab, so the jump to tab 4 comes from the refusal.
    d.sstPrint->setCurrentIndex(1);
    d.cmdPrint_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri."));
    EXPECT_EQ(d.sstPrint->currentIndex(), 4);
    // The sort column is checked before the pages, so it must be filled for the second message to
    // appear.
    d.cboTri[0]->setCurrentIndex(1);
    d.optPages[1]->setChecked(true);
    // The middle group between the semicolons is blank, which makes the whole range invalid.
    d.txtPages->setText(QStringLiteral("5; ;8"));
    d.cmdPrint_Click();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[1].text, QStringLiteral("Le groupe de pages à publier n'est pas valide."));
    EXPECT_EQ(d.sstPrint->currentIndex(), 7);
    EXPECT_TRUE(o->choices.isEmpty());
    // "Tout" greys the page box out; "Pages :" makes it usable again.
    d.optPages[0]->setChecked(true);
    EXPECT_FALSE(d.txtPages->isEnabled());
    EXPECT_FALSE(d.lblInfoPages->isEnabled());
    d.optPages[1]->setChecked(true);
    EXPECT_TRUE(d.txtPages->isEnabled());
}

TEST(PrintDialog, SortLevelsCascade)
{
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    // Ticked first, so that the choice of Nom can be seen to untick it.
    d.chkIMAGES_View->setChecked(true);
    d.cboTri[0]->setCurrentIndex(1); // Nom
    EXPECT_FALSE(d.chkTri[0]->isChecked());
    EXPECT_FALSE(d.chkIMAGES_View->isChecked());
    EXPECT_TRUE(d.chkTri[0]->isHidden());
    // Nom, unlike Classe, has no input values to put in order, so the grid stays hidden.
    EXPECT_TRUE(d.flgTri[0]->isHidden());
    EXPECT_FALSE(d.fraTri[1]->isHidden());
    d.cboTri[1]->setCurrentIndex(3);
    d.cboTri[2]->setCurrentIndex(2);
    // Clearing the second level takes the third with it: its frame is hidden and its choice goes
    // back to entry 0, so no level is used below an empty one.
    d.cboTri[1]->setCurrentIndex(0);
    EXPECT_TRUE(d.fraTri[2]->isHidden());
    EXPECT_EQ(d.cboTri[2]->currentIndex(), 0);
    EXPECT_FALSE(d.optTri[2]->isEnabled());
    EXPECT_FALSE(d.optTri[5]->isEnabled());
}

TEST(PrintDialog, CommentZoneAndFonts)
{
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    EXPECT_TRUE(red(d.picAlign[4]));
    // Hovering marks a second picture without touching the chosen one; leaving for the frame
    // removes the hover mark alone.
    d.picAlign_MouseMove(0);
    EXPECT_TRUE(red(d.picAlign[0]));
    EXPECT_TRUE(red(d.picAlign[4]));
    d.fraAlignTxt_MouseMove();
    EXPECT_FALSE(red(d.picAlign[0]));
    // A click writes the alignment to the document at once, with no confirmation.
    d.picAlign_Click(2);
    EXPECT_EQ(b.text(QStringLiteral("PRINTCommentaires_Alignment")), QStringLiteral("2"));
    EXPECT_TRUE(red(d.picAlign[2]));
    EXPECT_FALSE(red(d.picAlign[4]));

    CommonDialogResponder dialogs;
    CommonDialogResult font;
    font.cancelled = false;
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(12);
    arial.setBold(true);
    arial.setItalic(true);
    font.font = arial;
    dialogs.queue(font);
    d.lblFont_Click(0);
    EXPECT_EQ(d.lblFont[0]->text(), QStringLiteral("Arial; 12; Gras italique"));
    // Choosing a font for label 0 also selects optColTxt[0] and sets the font of the title box.
    EXPECT_TRUE(d.optColTxt[0]->isChecked());
    EXPECT_TRUE(d.txtTitre->font().bold());
    dialogs.queueCancel();
    d.lblFont_Click(0);
    EXPECT_EQ(d.lblFont[0]->text(), QStringLiteral("Arial; 12; Gras italique"));
    CommonDialogResult colour;
    colour.cancelled = false;
    colour.colour = QColor(0, 0, 255);
    dialogs.queue(colour);
    d.picColor_Click(5);
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().customColours.size(), 16);
    EXPECT_EQ(dialogs.requests().last().customColours.first(), QColor(15, 15, 15));
    // Red is in the lowest byte of the stored number, so pure blue becomes 0xFF0000.
    EXPECT_EQ(d.snapshot().fonts[5].color, 0xFF0000u);
}

TEST(PrintDialog, ValueOrdersAndConditionsThroughTheSharedTabs)
{
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    d.cboTri[0]->setCurrentIndex(3); // Classe: Sixième, Cinquième, Quatrième
    d.cmdOrder[0]->click();          // alphabetical order, written and saved at once
    // The order is looked for in the saved file, in UTF-8 with the fixture's separator, because
    // the button saves without a confirmation.
    const QByteArray order = (QStringLiteral("Cinquième") + printfixture::chr159() + QStringLiteral("Quatrième")
                              + printfixture::chr159() + QStringLiteral("Sixième"))
                                 .toUtf8();
    EXPECT_TRUE(b.fileBytes().contains(order));
    EXPECT_EQ(d.flgTriModel[0]->TextMatrix(1, 1), QStringLiteral("Cinquième"));

    // Two conditions joined by OU, through the shared conditions tab.
    d.lstConditions[0]->setCurrentRow(3); // Ville
    d.lstConditions[1]->setCurrentRow(0); // égal à
    d.txtValeurCondition->setText(QStringLiteral("Lyon"));
    d.cmdAddCondition->click();
    d.txtValeurCondition->setText(QStringLiteral("Nice"));
    d.cmdAddCondition->click();
    // OU is chosen before the clicks, as each click adds a condition number to the equation with
    // the chosen word: "1", then "1 OU 2".
    d.optETOU[1]->setChecked(true);
    for (int line : {0, 1}) {
        d.lstListeConditions->setCurrentRow(line);
        // Called directly because selecting a row in code sends no click.
        d.conditions().lstListeConditions_Click();
    }
    EXPECT_EQ(d.txtEquaCond->text(), QStringLiteral("1 OU 2"));
    EXPECT_EQ(d.sstPrint->tabText(3), QStringLiteral("4 - Conditions (*)"));
    d.cmdPrint_Click();
    ASSERT_EQ(o->choices.size(), 1);
    EXPECT_EQ(o->choices[0].lstListeConditions.size(), 2);
    EXPECT_EQ(b.text(QStringLiteral("PRINTConditions_Equation")), QStringLiteral("1 OU 2"));
}

// The mouse moving over the cell picker's squares (events the squares have no signal for) picks the
// block of cells up to the square under it, and the square is drawn in the block.
TEST(PrintDialog, MouseOverThePickerSquaresPicksTheirBlock)
{
    PrintBoard b;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    d.show();
    d.sstPrint->setCurrentIndex(1); // "2 - Cases et Marges"
    d.chkNbr_Etq->setChecked(true);
    ASSERT_TRUE(d.fraSel_Etq->isVisible());
    // The squares run from 0 in rows of six: across is square % 6 + 1 and down is square / 6 + 1,
    // so 13 gives 2 and 3.
    const struct {
        int square, across, down;
    } cases[] = {{0, 1, 1}, {13, 2, 3}, {5, 6, 1}, {35, 6, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.square);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d.picEtq[size_t(c.square)], &move);
        EXPECT_EQ(d.vsbNbrEtq[0]->value(), c.across);
        EXPECT_EQ(d.vsbNbrEtq[1]->value(), c.down);
        EXPECT_TRUE(red(d.picEtq[size_t(c.square)]));
    }
}

TEST(PrintDialog, F1OpensTheDialogsHelpTopic)
{
    PrintBoard b;
    // Points the program folder at the board's temporary folder, so the help page is looked for in
    // its Aide subfolder.
    const ombrix::test::ProgramFolderScope programFolder(b.dir.path());
    ASSERT_TRUE(QDir(b.dir.path()).mkpath(QStringLiteral("Aide")));
    QFile page(b.dir.filePath(QStringLiteral("Aide/1800.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    auto o = open(b);
    // Records what would be opened instead of opening it, so an empty help page is enough.
    ShellResponder shell;
    o->dlg->show();
    QTest::keyClick(o->dlg->txtPages, Qt::Key_F1); // the dialog sees the key before the box
    EXPECT_TRUE(o->dlg->txtPages->text().isEmpty());
    ASSERT_EQ(shell.opened().size(), 1);
    EXPECT_TRUE(shell.opened()[0].toString().endsWith(QStringLiteral("1800.htm")));
}

TEST(PrintDialog, PrinterButtonTakesTheStoredPrinterOrientationCopiesAndPaper)
{
    PrintBoard b;
    printfixture::RecordingPrinter other;
    PrintBoardContext ctx = b.context();
    int otherPaper = 9;
    // Links a printer by its name, or returns nothing for one that is not installed. The inner
    // callbacks hold otherPaper by reference, so it has to live as long as the dialog can call
    // them.
    ctx.printer.selectPrinter = [&](const QString &name) -> std::optional<PrinterLink> {
        if (name != QStringLiteral("Autre"))
            return std::nullopt; // not installed: the current printer stays
        PrinterLink l;
        l.canvas = &other;
        l.paperCode = [&otherPaper] { return otherPaper; };
        l.setPaperCode = [&otherPaper](int code) {
            otherPaper = code;
            return true;
        };
        return l;
    };
    frmPrint d(ctx);
    ASSERT_TRUE(d.loaded());
    bool windowShown = false;
    d.setConfigWindow([&] {
        // What the printer set-up window stores on OK.
        windowShown = true;
        b.setText(QStringLiteral("PRINTOrientation"), QStringLiteral("1"));
        b.setText(QStringLiteral("PRINTPaperSize"), QStringLiteral("11"));
        // Option 21 holds the number of copies, which the dialog shows as 4 afterwards.
        b.setAttr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), QStringLiteral("4"), 21);
    });
    d.cmdConfig_Click();
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(d.optOrientation[1]->isChecked());
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("4"));
    EXPECT_EQ(d.lblImprimante->text(), QStringLiteral("Recording")) << "OmbrixTest is not installed";
    EXPECT_EQ(b.paperCode, 11);
    EXPECT_EQ(d.lblFormat->text(), QStringLiteral("A5 (14,8 x 21 cm)"));

    b.setText(QStringLiteral("PRINTDeviceName"), QStringLiteral("Autre"));
    // With an empty function no window changes anything, so the button only takes up the stored
    // printer name. The other printer starts at paper 9 and gets the stored 11.
    d.setConfigWindow({});
    d.cmdConfig_Click();
    EXPECT_EQ(otherPaper, 11);
    EXPECT_EQ(d.lblFormat->text(), QStringLiteral("A5 (14,8 x 21 cm)"));
}

// By the keyboard: Space on a field's row of "3 - Filtres" toggles its mark as a click does (the
// title row is the grid's header, not a row), and "Imprimer" stores it; the number of photos per
// width is a Tab stop whose Up raises it.
TEST(PrintDialog, SpaceOnAFieldMarkAndTabToThePhotosPerWidth)
{
    PrintBoard b;
    MsgBoxResponder boxes;
    auto o = open(b);
    frmPrint &d = *o->dlg;
    d.cboTri[0]->setCurrentIndex(1); // by name
    d.show();
    // Keyboard focus goes only to the active window, and the events must be processed before
    // hasFocus() can hold.
    QApplication::setActiveWindow(&d);
    d.sstPrint->setCurrentIndex(2);
    QApplication::processEvents();
    ASSERT_EQ(d.flgNameCol->model()->rowCount(), d.flgNameColModel->Rows() - 1);
    d.flgNameCol->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(d.flgNameCol->hasFocus());
    // Down goes from the first field to the second, which is row 2 of the model that counts the
    // title row.
    QTest::keyClick(d.flgNameCol, Qt::Key_Down);
    QTest::keyClick(d.flgNameCol, Qt::Key_Space);
    EXPECT_EQ(d.flgNameColModel->TextMatrix(2, 2), QStringLiteral("q"));
    EXPECT_EQ(d.flgNameColModel->TextMatrix(1, 2), QStringLiteral("þ"));

    d.sstPrint->setCurrentIndex(1);
    QApplication::processEvents();
    QScrollBar *perWidth = d.vsbNbrEtq[0];
    perWidth->setValue(2);
    EXPECT_NE(perWidth->focusPolicy() & Qt::TabFocus, 0);
    perWidth->setFocus(Qt::TabFocusReason);
    QTest::keyClick(perWidth, Qt::Key_Up);
    EXPECT_EQ(d.lblNbrEtq[0]->text(), QStringLiteral("3"));

    d.cmdPrint_Click();
    ASSERT_EQ(o->choices.size(), 1) << boxes.boxes().value(0).text.toStdString();
    ASSERT_GE(o->choices[0].flgNameCol.size(), 2);
    // The stored list leaves out the title row, so its index 1 is the model's row 2.
    EXPECT_EQ(o->choices[0].flgNameCol[1].shown, QStringLiteral("q"));
    EXPECT_EQ(o->choices[0].flgNameCol[0].shown, QStringLiteral("þ"));
}
