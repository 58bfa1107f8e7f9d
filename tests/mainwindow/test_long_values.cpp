// A value longer than the grid shows (its first 1,000 characters), made from the File menu as a user
// makes the outputs: the dialog, its start button, the choice window's start button. The web pages
// and the printed sheets hold the value whole, every word of it in its order, and their end says
// nothing was cut. The pages are read as written; the sheets as poppler's pdftotext reads them.
#include "CupsScheduler.h"
#include "OutputFromMenu.h"
#include "WhileAJobRuns.h"
#include "WindowFixture.h"

#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/web/dialog/forms/frmExportHTML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A shown field of 1,591 characters: numbered words, the last one "FINDUCHAMP".
QString longField()
{
    const QString end = u(" FINDUCHAMP");
    QString v = u("Fonction");
    for (int k = 1; v.size() + 8 <= 1591 - end.size(); ++k)
        v += u(" mot%1").arg(k, 4, 10, QLatin1Char('0'));
    if (v.size() < 1591 - end.size())
        v += u' ' + QString(1591 - end.size() - v.size() - 1, u'z');
    return v + end;
}

// A comment of 1,500 characters: numbered words after "Commentaire", the last one "FINDUCOMMENTAIRE".
QString longComment()
{
    const QString end = u(" FINDUCOMMENTAIRE");
    QString v = u("Commentaire");
    for (int k = 1; v.size() + 8 <= 1500 - end.size(); ++k)
        v += u(" mot%1").arg(k, 4, 10, QLatin1Char('0'));
    if (v.size() < 1500 - end.size())
        v += u' ' + QString(1500 - end.size() - v.size() - 1, u'z');
    return v + end;
}

// `text` without its blanks and line ends: a label wrapped on a page reads as the value unwrapped.
QString unwrapped(QString text)
{
    text.remove(QRegularExpression(u("\\s+")));
    return text;
}

class LongValues : public WindowTest {
protected:
    void startOnTheClass()
    {
        ASSERT_EQ(value.size(), 1591);
        startWith({{u("Dupont"), u("Léa"), value}, {u("Martin"), u("Paul"), u("Accueil")}});
        EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    }

    // Opens `Dialog` by `command`, sorts by name, sets it up with `setUp`, presses its start button
    // (given by `start`) and the choice window's; the job runs in them.
    template <typename Dialog>
    bool runOutput(const char *command, std::function<QPushButton *(Dialog &)> start,
                   std::function<void(Dialog &)> setUp = {})
    {
        return runOutputFromMenu<Dialog>([this, command] { trigger(command); }, start, setUp);
    }

    // Marie Dupont's comment of 1,500 characters, then her class; Paul Martin's short ones.
    void startOnTheCommentedPupil()
    {
        ASSERT_EQ(comment.size(), 1500);
        startWith({{u("Dupont"), u("Marie"), comment, u("6A")}, {u("Martin"), u("Paul"), u("Calme"), u("6B")}});
        EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    }

    // The comment and the class shown under the name, as the fields tab ticks them.
    static void showCommentAndClass(outputtabs::FieldsTabWidgets &d)
    {
        d.chkSousLabel->setChecked(true);
        for (int r : {1, 2}) // the two free columns of the board, comment and class
            d.flgNameColModel->setTextMatrix(r, 2, u("þ"));
    }

    // The end box that names the persons whose labels were cut, or an empty text.
    QString cutLabelsBox() const
    {
        for (const QString &t : boxTexts())
            if (t.contains(u("Les libellés de ces personnes sont trop longs pour leur case")))
                return t;
        return QString();
    }

    // Checks what a reader reads of her cell or card: her name, the start of the comment and, after
    // it, her class; the comment cut (its last word not there); and the end box that names her.
    void expectCutAndNamed(const QString &read)
    {
        const QString flat = unwrapped(read);
        EXPECT_TRUE(read.contains(u("Marie"))) << read.left(3000).toStdString();
        EXPECT_TRUE(read.contains(u("6A"))) << read.left(3000).toStdString();
        const QString start = unwrapped(comment.left(60));
        EXPECT_TRUE(flat.contains(start)) << read.left(3000).toStdString();
        EXPECT_LT(flat.indexOf(start), flat.indexOf(u("6A")));
        EXPECT_FALSE(flat.contains(u("FINDUCOMMENTAIRE")));
        const QString box = cutLabelsBox();
        EXPECT_TRUE(box.contains(u("Marie DUPONT (ligne 1)")) || box.contains(u("Marie Dupont (ligne 1)")))
            << boxTexts().join(u("|")).toStdString();
        EXPECT_FALSE(box.contains(u("Paul")));
    }

    static QString pdfText(const QString &file)
    {
        QProcess text;
        text.start(u("pdftotext"), {file, u("-")});
        if (!text.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    QString printCommentAndClass(int across, int down);

    const QString value = longField();
    const QString comment = longComment();
    QTemporaryDir out;
};

} // namespace

TEST_F(LongValues, TheWebPagesWriteTheValueWhole)
{
    startOnTheClass();
    EcrireINI(iniPath(), u("File"), u("HTML dir files"), out.path());
    ASSERT_TRUE(runOutput<web::frmExportHTML>("Mnu_OmbrixWeb", [](web::frmExportHTML &d) { return d.cmdExport; }));
    EXPECT_EQ(boxTexts(), QStringList{u("Création des pages web terminée.")});

    QString pages;
    for (const QString &p : QDir(out.path()).entryList({u("*.htm")}, QDir::Files)) {
        QFile f(QDir(out.path()).filePath(p));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        pages += QString::fromLatin1(f.readAll());
    }
    // The value in one piece, as typed, past the grid's 1,000 characters to its last word.
    EXPECT_TRUE(pages.contains(value)) << pages.left(3000).toStdString();
    EXPECT_TRUE(pages.contains(u("Accueil")));
}

TEST_F(LongValues, ThePrintoutPrintsTheValueWhole)
{
    if (!testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    startOnTheClass();
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow); // as the program starts
    // Two cells across and two down: the labels have the room the value takes at a small size.
    const bool started = runOutput<printdialog::frmPrint>(
        "Mnu_Print", [](printdialog::frmPrint &d) { return d.cmdPrint; },
        [](printdialog::frmPrint &d) {
            d.vsbNbrEtq[0]->setValue(2);
            d.vsbNbrEtq[1]->setValue(2);
        });
    printdialog::installPrintChoiceWindow({});
    ASSERT_TRUE(started);
    EXPECT_EQ(boxTexts(), QStringList()); // nothing cut, nothing to say

    ASSERT_FALSE(testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
    QProcess text;
    text.start(u("pdftotext"), {cups.outputFile(), u("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString sheets = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(unwrapped(sheets).contains(unwrapped(value))) << sheets.left(3000).toStdString();
    EXPECT_TRUE(sheets.contains(u("Accueil")));
}

// Prints from the File menu, the comment and the class shown, `across` x `down` cells a page (0: the
// dialog's own); the sheets as pdftotext reads them.
QString LongValues::printCommentAndClass(int across, int down)
{
    testsupport::CupsScheduler cups;
    QString error;
    if (!cups.start(&error)) {
        ADD_FAILURE() << error.toStdString();
        return QString();
    }
    startOnTheCommentedPupil();
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow); // as the program starts
    const bool started = runOutput<printdialog::frmPrint>(
        "Mnu_Print", [](printdialog::frmPrint &d) { return d.cmdPrint; },
        [across, down](printdialog::frmPrint &d) {
            showCommentAndClass(d);
            if (across > 0) {
                d.vsbNbrEtq[0]->setValue(across);
                d.vsbNbrEtq[1]->setValue(down);
            }
        });
    printdialog::installPrintChoiceWindow({});
    if (!started) {
        ADD_FAILURE() << "the print job did not start";
        return QString();
    }
    if (testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty()) {
        ADD_FAILURE() << "nothing printed";
        return QString();
    }
    return pdfText(cups.outputFile());
}

// The dialog's own cells: the labels hold the comment whole only at a size smaller than the one
// their record's wrap was shrunk to. It is printed whole there, her class after it, and nobody is
// named.
TEST_F(LongValues, ThePrintoutPrintsALongCommentWholeWithTheClassAfterIt)
{
    if (!testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    const QString sheets = printCommentAndClass(0, 0);
    const QString flat = unwrapped(sheets);
    EXPECT_TRUE(flat.contains(unwrapped(comment))) << sheets.left(3000).toStdString();
    EXPECT_LT(flat.indexOf(u("FINDUCOMMENTAIRE")), flat.indexOf(u("6A")));
    EXPECT_TRUE(sheets.contains(u("Calme")) && sheets.contains(u("6B")));
    EXPECT_TRUE(cutLabelsBox().isEmpty()) << cutLabelsBox().toStdString();
}

// Ten cells across and down: at 1 point the cell's labels cannot hold the comment. It is printed cut
// to what they hold, her class keeps its line after it, and the end box names her.
TEST_F(LongValues, ThePrintoutCutsALongCommentKeepsTheClassAndNamesHer)
{
    if (!testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    const QString sheets = printCommentAndClass(10, 10);
    expectCutAndNamed(sheets);
    EXPECT_TRUE(sheets.contains(u("Calme")) && sheets.contains(u("6B")));
}

// Business cards: the card's text column cannot hold the comment even at size 1. The card holds her
// name, the start of the comment, then her class; the end box names her.
TEST_F(LongValues, TheCardCutsALongCommentKeepsTheClassAndNamesHer)
{
    startOnTheCommentedPupil();
    const QString folder = out.path();
    const bool started = runOutput<pdfdialog::frmExportPDF>(
        "Mnu_CreatePDF", [](pdfdialog::frmExportPDF &d) { return d.cmdCreate; },
        [folder](pdfdialog::frmExportPDF &d) {
            showCommentAndClass(d);
            d.optFormat[6]->setChecked(true); // CARTE DE VISITE (85x55) - Photo à droite
            d.setPdfFolder(folder);
            d.chkShell->setChecked(false);
        });
    ASSERT_TRUE(started);

    const QString card = QDir(folder).filePath(u("Dupont Marie.pdf"));
    ASSERT_TRUE(QFile::exists(card)) << QDir(folder).entryList().join(u("|")).toStdString();
    expectCutAndNamed(pdfText(card));
    const QString other = pdfText(QDir(folder).filePath(u("Martin Paul.pdf")));
    EXPECT_TRUE(other.contains(u("Calme")) && other.contains(u("6B"))) << other.toStdString();
}
