// The print dialog's "Imprimer" running the print job (no choice window installed): nothing
// printable brings the dialog back on "3 - Filtres"; the runner prints the board on the private
// CUPS scheduler's test queue.
#include "CupsScheduler.h"
#include "PrintBoardFixture.h"

#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/print/dialog/PrintJobRunner.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/print/job/PrintJobEntry.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QThread>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;
using printfixture::PrintBoard;

TEST(PrintJobFromTheDialog, NothingPrintableBringsTheFiltersTab)
{
    PrintBoard b;
    printlayouts::installPrintJob([&b] { return &b.persons; });
    MsgBoxResponder boxes;
    SilentProgressWindow wait;
    setProgressWindow(&wait);
    frmPrint d(b.context());
    QList<PrintSettings> confirmed;
    d.setChoiceRunner([&confirmed](const PrintSettings &s) { confirmed << s; });
    d.cboTri[0]->setCurrentIndex(1); // Nom
    d.cmdPrint_Click();
    ASSERT_EQ(confirmed.size(), 1);
    // A condition no person meets: nothing is printable (and no printer is asked for).
    PrintSettings s = confirmed.first();
    s.lstListeConditions = {QStringLiteral("1:") + QChar(0xA0) + QStringLiteral("Nom") + QChar(0xA0)
                            + QStringLiteral("égal à") + QChar(0xA0) + QStringLiteral("Personne")};
    s.txtEquaCond = QStringLiteral("1");
    d.sstPrint->setCurrentIndex(0);
    boxes.clear();
    printWithoutChoice(d, s);
    setProgressWindow(nullptr);
    setPrintJobRunner({});
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().last().text,
              QStringLiteral("Aucune donnée n'est imprimable en fonction\r\nde vos filtres et conditions."));
    EXPECT_EQ(d.sstPrint->currentIndex(), kTabFiltres);
    EXPECT_TRUE(d.isEnabled());
}

namespace {
// The settings "Imprimer" confirms by name on the board, for the test queue, with the print job
// installed and the progress window silent.
bool confirmedOnTheTestQueue(PrintBoard &b, SilentProgressWindow &wait, PrintSettings &s)
{
    printlayouts::installPrintJob([&b] { return &b.persons; });
    setProgressWindow(&wait);
    QList<PrintSettings> confirmed;
    {
        frmPrint d(b.context());
        d.setChoiceRunner([&confirmed](const PrintSettings &c) { confirmed << c; });
        d.cboTri[0]->setCurrentIndex(1); // Nom
        d.cmdPrint_Click();
    }
    if (confirmed.size() != 1)
        return false;
    s = confirmed.first();
    s.lblImprimante = ::testsupport::CupsScheduler::queueName();
    return true;
}
} // namespace

TEST(PrintJobFromTheDialog, TheRunnerPrintsTheBoardOnThePrinterOfTheSettings)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    PrintBoard b;
    MsgBoxResponder boxes;
    SilentProgressWindow wait;
    PrintSettings s;
    ASSERT_TRUE(confirmedOnTheTestQueue(b, wait, s));
    const PrintJobOutcome outcome = printJobRunner()(s, ChoiceList());
    setProgressWindow(nullptr);
    setPrintJobRunner({});
    ASSERT_EQ(outcome, PrintJobOutcome::Printed);

    QElapsedTimer t;
    t.start();
    QByteArray pdf;
    while (t.elapsed() < 20000) {
        QFile f(cups.outputFile());
        if (f.exists() && f.size() > 0 && f.open(QIODevice::ReadOnly)) {
            QThread::msleep(300);
            pdf = f.readAll();
            break;
        }
        QThread::msleep(100);
    }
    ASSERT_FALSE(pdf.isEmpty());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {cups.outputFile(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *name : {"Martin", "Durand", "Bernard"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name), Qt::CaseInsensitive)) << name;
}

// The print dialog's job on a queue that refuses jobs: one box says why, with the printer's name,
// and the job ends as a failure (nothing printed, no success).
TEST(PrintJobFromTheDialog, AQueueThatRefusesJobsIsToldAndNothingIsPrinted)
{
    if (!::testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    ASSERT_TRUE(cups.admin(QStringLiteral("cupsreject"), {::testsupport::CupsScheduler::queueName()}, &error))
        << error.toStdString();
    PrintBoard b;
    MsgBoxResponder boxes;
    SilentProgressWindow wait;
    PrintSettings s;
    ASSERT_TRUE(confirmedOnTheTestQueue(b, wait, s));
    boxes.clear();
    const PrintJobOutcome outcome = printJobRunner()(s, ChoiceList());
    setProgressWindow(nullptr);
    setPrintJobRunner({});
    EXPECT_EQ(outcome, PrintJobOutcome::Failed);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("OMBRIX - impression"));
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("L'impression n'a pas pu être lancée sur l'imprimante OmbrixTest.\r\n"
                                                    "Cause : la file d'attente de l'imprimante refuse les travaux."));
    QThread::msleep(300);
    EXPECT_FALSE(QFile::exists(cups.outputFile()));
}
