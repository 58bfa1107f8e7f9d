// A value longer than the grid shows (its first 1,000 characters), made from the File menu as a user
// makes the outputs: the dialog, its start button, the choice window's start button. The web pages
// and the printed sheets hold the value whole, every word of it in its order, and their end says
// nothing was cut. The pages are read as written; the sheets as poppler's pdftotext reads them.
#include "CupsScheduler.h"
#include "OutputFromMenu.h"
#include "WhileAJobRuns.h"
#include "WindowFixture.h"

#include "outputtabs/forms/ChoiceWindow.h"
#include "platform/IniFile.h"
#include "printdialog/forms/PrintDialogEntry.h"
#include "printdialog/forms/frmChoice.h"
#include "printdialog/forms/frmPrint.h"
#include "web/dialog/forms/frmExportHTML.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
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

    const QString value = longField();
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
