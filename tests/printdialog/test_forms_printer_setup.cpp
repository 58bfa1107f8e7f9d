// The printer set-up window, the alignment window and the grid printout on a private CUPS scheduler:
// what OK stores in the board and hands to the program's current printer, what the next job asks
// of the queue (page log), "Annuler", bad input, a printer that is gone, and no printer at all.
#include "CupsScheduler.h"
#include "PrintBoardFixture.h"

#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/PaperSizes.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/print/dialog/PrinterConfig.h"
#include "outputs/print/dialog/forms/PrinterEntries.h"
#include "outputs/print/dialog/forms/frmAlign.h"
#include "outputs/print/dialog/forms/frmConfigPrint.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;
using testsupport::CupsScheduler;

namespace {

// Runs pdftotext on the file at path and returns what it prints, decoded as UTF-8. With bbox the
// tool gives word positions as markup instead of plain text.
QString pdfText(const QString &path, bool bbox = false)
{
    QProcess p;
    QStringList args;
    if (bbox)
        args << QStringLiteral("-bbox");
    // The final "-" makes pdftotext write to standard output; otherwise it would create a text
    // file beside the PDF and the read below would find nothing.
    args << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    // The wait is capped at 20 seconds. A tool that can't start gives an empty string here, not an
    // error of its own.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test its own scheduler, board and message box responder. Members are destroyed in
// reverse order, so the scheduler outlives the board and the responder.
class SetUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, so a machine without cupsd or pdftotext
        // reports these tests as skipped, not failed.
        if (!CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "cupsd and poppler-utils are needed";
        QString error;
        ASSERT_TRUE(cups.start(&error)) << error.toStdString();
        // The current printer is reached through static calls and stays set from one test to the
        // next in the same process. Without this reset, the checks for an empty device name would
        // depend on the order of the tests.
        print::CurrentPrinter::reset();
    }
    // The scheduler writes its log in its own process, after the print call has returned, so the
    // log is waited for and not read straight away.
    QString pageLog() { return QString::fromUtf8(CupsScheduler::waitForFile(cups.pageLogFile())); }

    CupsScheduler cups;
    printfixture::PrintBoard b;
    MsgBoxResponder boxes;
};

// Reads one numbered PRINTOption record of the board's document, for instance the copies at
// kOptionCopies. It looks at the document in memory; fileBytes() is what shows the saved file.
QString option(const printfixture::PrintBoard &b, int record)
{
    return b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), record);
}
} // namespace

TEST_F(SetUpTest, OkStoresTheChoicesAndTheNextJobAsksTheQueueForThem)
{
    b.setText(QStringLiteral("PRINTQuality"), QStringLiteral("0"));
    frmConfigPrint d(b.context(false));
    ASSERT_EQ(d.cboConfigPrint[0]->count(), 1);
    EXPECT_EQ(d.cboConfigPrint[0]->currentText(), QStringLiteral("OmbrixTest"));
    // The driver's name, with a space, is not the queue's name: the list shows the queue
    // "OmbrixTest" and the label the driver "Ombrix Test".
    EXPECT_EQ(d.lblNamePilote->text(), QStringLiteral("Ombrix Test"));
    // A stored quality of 0 reads as the highest.
    EXPECT_EQ(d.cboConfigPrint[1]->currentText(), QStringLiteral("Qualité supérieure"));
    // The paper sizes of the table that the queue's driver offers, the stored one selected.
    QStringList papers;
    for (int i = 0; i < d.cboConfigPrint[2]->count(); ++i)
        papers << d.cboConfigPrint[2]->itemText(i);
    EXPECT_TRUE(papers.contains(QStringLiteral("9 : A4 (21 x 29,7 cm)"))) << papers.join(u'|').toStdString();
    EXPECT_TRUE(papers.contains(paperEntry(11))) << papers.join(u'|').toStdString();
    EXPECT_TRUE(papers.contains(paperEntry(1))) << papers.join(u'|').toStdString();
    EXPECT_FALSE(papers.contains(paperEntry(8))) << "A3 is not offered by the queue";
    EXPECT_EQ(d.cboConfigPrint[2]->currentText(), QStringLiteral("9 : A4 (21 x 29,7 cm)"));
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("1"));
    EXPECT_TRUE(d.optOrientation[0]->isChecked());

    // Moving the index from code is not a user's pick, for which alone QComboBox emits activated,
    // so the test calls the click handler itself after each change. Entry 1 of the quality list is
    // the one stored below as 300.
    d.cboConfigPrint[1]->setCurrentIndex(1);
    d.cboConfigPrint_Click(1);
    d.cboConfigPrint[2]->setCurrentIndex(int(papers.indexOf(paperEntry(11))));
    d.cboConfigPrint_Click(2);
    // Picking in the quality or paper list changes nothing before OK.
    EXPECT_EQ(print::CurrentPrinter::choice().quality, 0);
    // The scroll bar holds the copies negated, so that its upward arrow, which lowers the value,
    // raises the count: -3 shows as 3.
    d.vscCopies->setValue(-3);
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("3"));
    d.optOrientation[1]->click();
    // Counted just before OK, so that the check below sees exactly one save for the whole set of
    // values.
    const int saves = b.saves;
    d.cmdOK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(b.saves, saves + 1);
    EXPECT_EQ(b.text(QStringLiteral("PRINTDeviceName")), QStringLiteral("OmbrixTest"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTQuality")), QStringLiteral("300"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTPaperSize")), QStringLiteral("11"));
    // The board keeps the index of the orientation button, 0 for portrait and 1 for landscape. The
    // common dialog in the alignment test counts from 1 instead.
    EXPECT_EQ(b.text(QStringLiteral("PRINTOrientation")), QStringLiteral("1"));
    EXPECT_EQ(option(b, kOptionCopies), QStringLiteral("3"));
    EXPECT_EQ(option(b, kOptionColour), QStringLiteral("2"));
    // The values above come from the document in memory; this one shows that the save really
    // carried them to the file.
    EXPECT_TRUE(b.fileBytes().contains("<PRINTPaperSize>11</PRINTPaperSize>"));

    // OK has two results, the stored board and the program's current printer. Both must agree,
    // since the grid printout below is given no board and takes its printer from here.
    const print::PrinterChoice c = print::CurrentPrinter::choice();
    EXPECT_EQ(c.deviceName, QStringLiteral("OmbrixTest"));
    EXPECT_EQ(c.quality, 300);
    EXPECT_EQ(c.paperCode, 11);
    EXPECT_EQ(c.copies, 3);
    EXPECT_EQ(c.orientation, print::PageOrientation::Landscape);
    // Opening without a name uses the current choice, so the canvas must already have the new
    // resolution and paper before anything is drawn.
    auto canvas = print::CurrentPrinter::open();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->resolution(), 300);
    EXPECT_EQ(canvas->paperCode(), 11);

    // The next job on the current printer: the grid printout, three copies of one page on A5.
    boxes.queue(vbYes);
    ASSERT_TRUE(printPersonGrid(b.persons, print::CanvasFont{QStringLiteral("Tahoma"), 8.25, false, false}));
    // The job's output is waited for first, which shows that the queue processed the job before
    // its log line is examined.
    ASSERT_FALSE(CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
    const QString log = pageLog();
    EXPECT_TRUE(log.contains(QStringLiteral("OmbrixTest"))) << log.toStdString();
    // The total counts copies times pages: the fixture's persons fit on one page, so 3 x 1 = 3. A
    // lost copy count would give a total of 1.
    EXPECT_TRUE(log.contains(QStringLiteral("total 3 "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("A5"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("one-sided"))) << log.toStdString();
}

TEST_F(SetUpTest, AnnulerLeavesTheCurrentPrinterAndTheBoardAsTheyWere)
{
    // The fields are device, quality, paper, copies, orientation and colour. Copies and
    // orientation differ from what is entered below, so a leak from the cancelled window would
    // show.
    print::PrinterChoice before{QStringLiteral("OmbrixTest"), 600, 9, 2, print::PageOrientation::Portrait, true};
    print::CurrentPrinter::set(before);
    // Both the bytes and the number of saves are kept: a save that rewrote identical content would
    // leave the bytes equal but still raise the count.
    const QByteArray file = b.fileBytes();
    const int saves = b.saves;
    frmConfigPrint d(b.context(false));
    d.cboConfigPrint[1]->setCurrentIndex(0);
    d.cboConfigPrint[2]->setCurrentIndex(d.cboConfigPrint[2]->count() - 1);
    d.txtCopies->setText(QStringLiteral("9"));
    d.optOrientation[1]->click();
    d.cmdCancel_Click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    const print::PrinterChoice after = print::CurrentPrinter::choice();
    EXPECT_EQ(after.quality, 600);
    EXPECT_EQ(after.paperCode, 9);
    EXPECT_EQ(after.copies, 2);
    EXPECT_EQ(after.orientation, print::PageOrientation::Portrait);
    EXPECT_EQ(b.saves, saves);
    EXPECT_EQ(b.fileBytes(), file);
}

TEST_F(SetUpTest, CopiesOutsideOneTo32767AreRefusedAndNothingIsStored)
{
    // An empty box, the values just outside each end of the range, and a number too large for a
    // 32-bit int, which must be refused and not wrapped into some accepted count.
    for (const char *typed : {"", "0", "32768", "99999999999"}) {
        frmConfigPrint d(b.context(false));
        const int saves = b.saves;
        // Emptied on each pass, so that the size of 1 below counts this refusal alone.
        boxes.clear();
        // setText goes past the filter on typed keys, so OK has to check the text by itself.
        d.txtCopies->setText(QString::fromUtf8(typed));
        d.cmdOK_Click();
        ASSERT_EQ(boxes.boxes().size(), 1) << typed;
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le nombre de copies doit être compris entre 1 et 32767.")) << typed;
        // The result of a new QDialog is already Rejected, so the check that means something is
        // that it did not become Accepted.
        EXPECT_NE(d.result(), QDialog::Accepted) << typed;
        EXPECT_EQ(b.saves, saves) << typed;
        // SetUp left the current printer unset, so a name here would mean that OK had handed over
        // a choice before refusing the copies.
        EXPECT_EQ(print::CurrentPrinter::choice().deviceName, QString()) << typed;
    }
    // The copies stored in the board are read within the range: 40000 shows 32767.
    b.setAttr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), QStringLiteral("40000"), kOptionCopies);
    frmConfigPrint d(b.context(false));
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("32767"));
    // The negated scroll bar follows the limited count, not the 40000 that was stored.
    EXPECT_EQ(d.vscCopies->value(), -32767);
}

TEST_F(SetUpTest, TypedLettersLeaveTheCopiesBoxAndBackspaceStillDeletes)
{
    frmConfigPrint d(b.context(false));
    // Starts from an empty box, so that the text and cursor position below come from the typed
    // keys alone.
    d.txtCopies->clear();
    d.txtCopies->setFocus();
    // Real key events are needed, since setText would not pass through the filter. The "a" is
    // dropped and the digits on either side of it join up as "12".
    QTest::keyClicks(d.txtCopies, QStringLiteral("1a2"));
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("12"));
    // Two accepted characters put the cursor at 2, so the refused letter has not moved it.
    EXPECT_EQ(d.txtCopies->cursorPosition(), 2);
    // Backspace is no digit either, but the filter has to let it through or the user could not
    // correct a count.
    QTest::keyClick(d.txtCopies, Qt::Key_Backspace);
    EXPECT_EQ(d.txtCopies->text(), QStringLiteral("1"));
}

TEST_F(SetUpTest, AStoredPrinterThatIsGoneShowsAnInstalledOneAndStoresNothingOnAnnuler)
{
    b.setText(QStringLiteral("PRINTDeviceName"), QStringLiteral("Disparue"));
    b.setText(QStringLiteral("PRINTPaperSize"), QStringLiteral("8")); // A3: the queue has none
    // Saved before the bytes are taken, so that the file already names the missing printer and any
    // difference later comes from the window.
    b.save();
    const QByteArray file = b.fileBytes();
    {
        // The inner block destroys the window before the checks, so a write made while closing
        // would be caught too.
        frmConfigPrint d(b.context(false));
        EXPECT_EQ(d.cboConfigPrint[0]->currentText(), QStringLiteral("OmbrixTest"));
        // The queue's own paper is selected in place of the refused one.
        EXPECT_EQ(d.cboConfigPrint[2]->currentText(), QStringLiteral("9 : A4 (21 x 29,7 cm)"));
        d.cmdCancel_Click();
    }
    EXPECT_EQ(b.fileBytes(), file);
    // The replacement was only displayed: the document in memory still has the missing name, so a
    // later save would not slip the substitute in.
    EXPECT_EQ(b.text(QStringLiteral("PRINTDeviceName")), QStringLiteral("Disparue"));
    EXPECT_EQ(print::CurrentPrinter::choice().deviceName, QString());

    // A current printer that has gone since it was chosen: printing goes to an installed one.
    print::CurrentPrinter::set(print::PrinterChoice{QStringLiteral("Disparue"), 150, 11, 4});
    // deviceName() gives the printer that printing will use, while the choice set above still
    // names one that is not installed.
    EXPECT_EQ(print::CurrentPrinter::deviceName(), QStringLiteral("OmbrixTest"));
    auto canvas = print::CurrentPrinter::open();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->deviceName(), QStringLiteral("OmbrixTest"));
    // The paper and copies were chosen for the missing printer and don't pass to its replacement:
    // the canvas has A4 and 1 copy, not paper 11 and 4 copies.
    EXPECT_EQ(canvas->paperCode(), 9);
    EXPECT_EQ(canvas->copies(), 1);
    // The print dialog's button: the stored name is not installed, the dialog keeps its printer.
    frmConfigPrint d(b.context(false));
    // Unlike "Annuler" above, OK stores what the window shows, so the missing name and the refused
    // paper 8 are replaced by OmbrixTest and 9.
    d.cmdOK_Click();
    EXPECT_EQ(b.text(QStringLiteral("PRINTDeviceName")), QStringLiteral("OmbrixTest"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTPaperSize")), QStringLiteral("9"));
}

// Follows a choice from the set-up window back to the print dialog that opened it: the window gets
// the dialog as its parent, and the dialog's own controls must then show the new paper, copies and
// orientation.
TEST_F(SetUpTest, ThePrintDialogsButtonTakesTheSetUpBack)
{
    print::CurrentPrinter::reset();
    // Owns each canvas opened during the test. The links keep raw pointers, so earlier canvases
    // must stay alive after a change of printer. Growing the vector moves the unique_ptrs but not
    // the canvases they point to.
    std::vector<std::unique_ptr<print::PrinterCanvas>> canvases;
    // A std::function and not a plain lambda, because selectPrinter calls link again to describe
    // the printer it has just opened. It captures by reference, so link and canvases are declared
    // before the context and dialog that use them.
    std::function<PrinterLink(print::PrinterCanvas *)> link = [&](print::PrinterCanvas *canvas) {
        PrinterLink l;
        l.canvas = canvas;
        l.paperCode = [canvas] { return canvas->paperCode(); };
        l.setPaperCode = [canvas](int code) { return canvas->setPaperCode(code); };
        l.selectPrinter = [&](const QString &name) -> std::optional<PrinterLink> {
            auto other = print::CurrentPrinter::open(name);
            // An empty result tells the caller that the printer could not be opened, and no canvas
            // is added.
            if (!other)
                return std::nullopt;
            // The canvas goes to its owner first; the link is then built from the stored pointer,
            // since other is null after the move.
            canvases.push_back(std::move(other));
            return link(canvases.back().get());
        };
        return l;
    };
    canvases.push_back(print::CurrentPrinter::open());
    ASSERT_TRUE(canvases.back());
    PrintBoardContext ctx = b.context(false);
    ctx.printer = link(canvases.back().get());
    frmPrint dialog(ctx);
    ASSERT_TRUE(dialog.loaded());
    // Stands in for the modal window: cmdConfig_Click runs this function, which makes the choices
    // and presses OK without waiting for a user.
    dialog.setConfigWindow([&] {
        frmConfigPrint set(ctx, &dialog);
        // The entry is looked up by its text because its position depends on the papers that the
        // driver offers.
        set.cboConfigPrint[2]->setCurrentIndex(set.cboConfigPrint[2]->findText(paperEntry(11)));
        set.txtCopies->setText(QStringLiteral("4"));
        set.optOrientation[1]->click();
        set.cmdOK_Click();
    });
    dialog.cmdConfig_Click();
    EXPECT_TRUE(dialog.optOrientation[1]->isChecked());
    EXPECT_EQ(dialog.txtCopies->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog.lblFormat->text(), print::paperFormat(11).label);
    // The snapshot gives the copies as a number, which shows that the text taken back is also what
    // a job would use.
    EXPECT_EQ(dialog.snapshot().copiesImprimante(), 4);
}

// Offsets are kept in the settings file under the printer's name, with one key for each axis and
// orientation. The test changes them by arrow, by scroll bar and by typing, then through the
// printer button.
TEST_F(SetUpTest, TheAlignmentKeepsOffsetsPerPrinterAndOrientation)
{
    frmAlign d(b.iniPath);
    EXPECT_EQ(d.fraPrinter->title(), QStringLiteral("OmbrixTest"));
    EXPECT_EQ(d.txtDecaler[0]->text(), QStringLiteral("0 mm"));
    EXPECT_EQ(d.txtDecaler[1]->text(), QStringLiteral("0 mm"));
    // Opening the window shows 0 mm without writing a key, so just looking leaves the settings
    // file alone.
    EXPECT_TRUE(LireINI(b.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Portrait")).isEmpty());
    // The upward arrow raises the offset by one millimetre.
    d.vscDecaler[0]->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(d.decalage(0), 1);
    d.vscDecaler[0]->setValue(-5);
    EXPECT_EQ(d.txtDecaler[0]->text(), QStringLiteral("5 mm"));
    // The section is the printer and the key joins axis and orientation. The bare number is
    // stored, without the "mm" that the box shows.
    EXPECT_EQ(LireINI(b.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Portrait")), QStringLiteral("5"));
    // The preview's red page moved right: at 160 pixels for 210 mm, 5 mm is about 4 pixels.
    const QImage preview = d.picAlign->pixmap().toImage();
    auto red = [&](int x, int y) { return preview.pixelColor(x, y) == QColor(255, 0, 0); };
    EXPECT_FALSE(red(0, preview.height() / 3));
    // 5 x 160 / 210 = 3.8, so the red may start at pixel 3, 4 or 5 depending on the rounding,
    // while column 0 must have been uncovered.
    EXPECT_TRUE(red(4, preview.height() / 3) || red(3, preview.height() / 3) || red(5, preview.height() / 3));

    // Landscape has its own keys, still unwritten, so the box goes back to 0 mm and does not carry
    // over the 5 mm of portrait.
    d.optOrientation[1]->click();
    EXPECT_EQ(d.txtDecaler[0]->text(), QStringLiteral("0 mm"));
    d.txtDecaler[1]->setText(QStringLiteral("300"));
    // The handler is called by hand after the text is set. It limits the offset to 254 mm either
    // way, so 300 becomes 254 and, below, -999 becomes -254.
    d.txtDecaler_Change(1);
    EXPECT_EQ(d.txtDecaler[1]->text(), QStringLiteral("254 mm"));
    EXPECT_EQ(LireINI(b.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Vertical Paysage")), QStringLiteral("254"));
    d.txtDecaler[1]->setText(QStringLiteral("-999"));
    d.txtDecaler_Change(1);
    EXPECT_EQ(d.txtDecaler[1]->text(), QStringLiteral("-254 mm"));
    d.txtDecaler[0]->setText(QStringLiteral("abc"));
    d.txtDecaler_Change(0);
    // Text that is no number counts as 0 and the box is rewritten to say so.
    EXPECT_EQ(d.txtDecaler[0]->text(), QStringLiteral("0 mm"));
    // The horizontal offset was just set to 0 in landscape; portrait's 5 must not have been
    // touched by it.
    EXPECT_EQ(LireINI(b.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Portrait")), QStringLiteral("5"));

    // The printer button: cancelled, nothing changes; landscape chosen, "Paysage" is on.
    CommonDialogResponder dialogs;
    dialogs.queueCancel();
    // Back to portrait first, so that the request carries orientation 1 and the landscape answer
    // further down is a real change.
    d.optOrientation[0]->click();
    d.cmdConfig_Click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, CommonDialogRequest::PrinterSetup);
    EXPECT_EQ(dialogs.requests()[0].printerName, QStringLiteral("OmbrixTest"));
    // The common dialog numbers portrait 1 and landscape 2, one more than the index of the
    // window's buttons.
    EXPECT_EQ(dialogs.requests()[0].orientation, 1);
    EXPECT_TRUE(d.optOrientation[0]->isChecked());
    CommonDialogResult chosen;
    chosen.cancelled = false;
    chosen.printerName = QStringLiteral("OmbrixTest");
    chosen.orientation = 2;
    dialogs.queue(chosen);
    d.cmdConfig_Click();
    EXPECT_TRUE(d.optOrientation[1]->isChecked());
    // Changing the orientation through the printer button loads the saved landscape offsets, just
    // as a click on "Paysage" does.
    EXPECT_EQ(d.txtDecaler[1]->text(), QStringLiteral("-254 mm"));
    EXPECT_EQ(print::CurrentPrinter::choice().deviceName, QStringLiteral("OmbrixTest"));
    EXPECT_EQ(print::CurrentPrinter::choice().orientation, print::PageOrientation::Landscape);
    // A printer that is not installed is not taken.
    chosen.printerName = QStringLiteral("Disparue");
    dialogs.queue(chosen);
    d.cmdConfig_Click();
    // The title is also the section where offsets are stored, so taking an unknown name would file
    // them under a printer that isn't there.
    EXPECT_EQ(d.fraPrinter->title(), QStringLiteral("OmbrixTest"));
}

TEST_F(SetUpTest, TheGridPrintsAsOneJobWithTitlesDateAndPageNumbers)
{
    // 60 persons and a seventh column that is not printed.
    FlexGridModel grid;
    // Row 0 holds the titles, so 61 rows make 60 persons, enough to need a second page.
    grid.setRows(61);
    grid.setCols(7);
    const QStringList titles = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                                QStringLiteral("Ville"), QStringLiteral("Photo"), QStringLiteral("Email"),
                                QStringLiteral("Secret")};
    for (int c = 0; c < 7; ++c) {
        grid.setTextMatrix(0, c, titles[c]);
        grid.setColWidth(c, 1500);
    }
    for (int r = 1; r < 61; ++r) {
        // Padded to two digits, which gives Nom01 to Nom60: the first and last persons can then be
        // searched for by name.
        grid.setTextMatrix(r, 0, QStringLiteral("Nom%1").arg(r, 2, 10, QLatin1Char('0')));
        grid.setTextMatrix(r, 1, QStringLiteral("Jean"));
        // Column 5 gets addresses so that their absence from the printed text can be checked
        // below.
        grid.setTextMatrix(r, 5, QStringLiteral("adresse%1@exemple.fr").arg(r));
        grid.setTextMatrix(r, 6, QStringLiteral("Colonne6"));
    }
    // One answer is enough, for the question; the second box just announces the printer.
    boxes.queue(vbYes);
    ASSERT_TRUE(printPersonGrid(grid, print::CanvasFont{QStringLiteral("DejaVu Sans"), 10, false, false}));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Souhaitez-vous vraiment imprimer la totalité de la grille ?"));
    EXPECT_EQ(boxes.boxes()[1].text,
              QStringLiteral("L'impression de la grille va être lancée sur\r\nl'imprimante : OmbrixTest"));
    ASSERT_FALSE(CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
    const QString text = pdfText(cups.outputFile());
    // "Nom60" and "Page 2" show that the grid ran on to a further page down to its last row.
    for (const QString &t : {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                             QStringLiteral("Ville"), QStringLiteral("Photo"), QStringLiteral("Nom01"),
                             QStringLiteral("Nom60"), QStringLiteral("Page 1"), QStringLiteral("Page 2")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Date d'édition : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_FALSE(text.contains(QStringLiteral("Colonne6")));
    EXPECT_FALSE(text.contains(QStringLiteral("Secret")));
    EXPECT_FALSE(text.contains(QStringLiteral("exemple.fr")));
    // The pages of one job: a single job in the page log.
    const QStringList lines = pageLog().split(u'\n', Qt::SkipEmptyParts);
    // The job has at least two pages, so a printout sent page by page would leave several lines
    // here.
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
}

// A queue that refuses jobs: the grid printout says so with the cause and the printer, and never
// announces the print as launched.
TEST_F(SetUpTest, TheGridPrintoutOnARefusingQueueFailsWithItsCause)
{
    // This board and the responder below hide the fixture's members of the same names, so the
    // queued answer and the checks both use the local ones.
    printfixture::PrintBoard b;
    QString error;
    // cupsreject leaves the queue installed but closed to new jobs, so the printer is still found
    // and the failure comes at submission.
    ASSERT_TRUE(cups.admin(QStringLiteral("cupsreject"), {QStringLiteral("OmbrixTest")}, &error)) << error.toStdString();
    MsgBoxResponder boxes;
    boxes.queue(vbYes);
    EXPECT_FALSE(printPersonGrid(b.persons, print::CanvasFont{QStringLiteral("DejaVu Sans"), 10, false, false}));
    // The question, then the failure: the box that announces the launch must not appear between
    // them.
    ASSERT_EQ(boxes.boxes().size(), 2);
    const MsgBoxResponder::Box &box = boxes.boxes()[1];
    EXPECT_EQ(box.title, QStringLiteral("OMBRIX - impression"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("L'impression de la grille a échoué.\r\n"
                                                   "L'impression n'a pas pu être lancée sur l'imprimante OmbrixTest.\r\n"
                                                   "Cause : la file d'attente de l'imprimante refuse les travaux.")))
        << box.text.toStdString();
    // Nothing may have reached the queue's output, even in part.
    EXPECT_FALSE(QFile::exists(cups.outputFile()));
}

// A plain TEST, since no scheduler is to run: it needs neither cupsd nor pdftotext and is not
// skipped without them.
TEST(PrinterCommandsWithoutPrinter, EachCommandSaysThereIsNone)
{
    CupsScheduler::pointAtClosedPort();
    printfixture::PrintBoard b;
    MsgBoxResponder boxes;
    EXPECT_FALSE(showPrinterSetup(nullptr, b.context(false)));
    showAlignDialog(nullptr, b.iniPath);
    // The missing printer is reported before the question about printing the whole grid, so this
    // command also shows a single box and needs no queued answer.
    EXPECT_FALSE(printPersonGrid(b.persons, print::CanvasFont{}));
    ASSERT_EQ(boxes.boxes().size(), 3);
    for (const MsgBoxResponder::Box &box : boxes.boxes())
        EXPECT_EQ(box.text, print::PrinterCanvas::noPrinterMessage());
    // The alignment command must stop before its window can create a section in the settings file.
    EXPECT_TRUE(LireINI(b.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Portrait")).isEmpty());
    EXPECT_EQ(print::CurrentPrinter::deviceName(), QString());
    EXPECT_FALSE(print::CurrentPrinter::open());
}
