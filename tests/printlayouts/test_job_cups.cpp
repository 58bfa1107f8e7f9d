// The whole job on the private CUPS scheduler's test queue: the printed file and the page log.
#include "CupsScheduler.h"
#include "PrintJobFixture.h"

#include "platform/files/IniFile.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cups/cups.h>
#include <functional>

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

// Runs whole print jobs through PrintJobTest's print() onto a canvas opened on a real CUPS queue,
// then judges them by what came out at the other end: the output file read with pdftotext, the
// scheduler's page log, the message box and the list of active jobs. Each test starts its own
// scheduler before it opens a printer, and skips when the tools it needs are absent. The queue
// works on its own time, so the tests wait for a file before they read it.
class JobCups : public PrintJobTest {};

TEST_F(JobCups, ABoardPrintsOnTheTestQueueWithItsCopiesAndSides)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    setNumbered(8);
    // 2 x 2 cells make four persons a page, so the eight persons need a second page, which gives
    // the two-sided setting a back to print on.
    s.vsbNbrEtq = {2, 2};
    s.chkOption[9] = 1; // two-sided
    QString why;
    auto printer = print::PrinterCanvas::forPrinter(::testsupport::CupsScheduler::queueName(), &why);
    ASSERT_TRUE(printer) << why.toStdString();
    printer->setPaperCode(9);
    printer->setCopies(2);
    const auto r = print(*printer, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
    EXPECT_EQ(r.sheets, 2);
    printer.reset();

    // The job's result comes back before the queue has necessarily written its output, so the file
    // is awaited, not simply opened.
    const QByteArray pdf = ::testsupport::CupsScheduler::waitForFile(cups.outputFile());
    ASSERT_FALSE(pdf.isEmpty());
    const Tool text = run(QStringLiteral("pdftotext"), {cups.outputFile(), QStringLiteral("-")});
    // The number is padded to two digits as in setNumbered: 3 gives "Nom03".
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(text.out.contains(QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')))) << i;
    const QByteArray log = ::testsupport::CupsScheduler::waitForFile(cups.pageLogFile());
    const QString pageLog = QString::fromUtf8(log);
    EXPECT_TRUE(pageLog.contains(QStringLiteral("OmbrixTest"))) << pageLog.toStdString();
    // The sides are checked in the scheduler's log because the text of the PDF cannot show them.
    EXPECT_TRUE(pageLog.contains(QStringLiteral("two-sided-long-edge"))) << pageLog.toStdString();
    EXPECT_TRUE(pageLog.contains(QStringLiteral("A4"))) << pageLog.toStdString();
}

namespace {
// Where pdftotext finds a word on the first page (points from the top-left corner).
QPointF wordAt(const QString &pdf, const QString &word)
{
    // With -bbox each word comes out as an element carrying its box; "-l 1" stops after the first
    // page, so a match further on cannot be returned.
    const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                     QStringLiteral("-")});
    // The word goes into the pattern unescaped, so it must hold no regular expression characters.
    // The two captures are the left and top edges; the rest of the tag is skipped.
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(word));
    const QRegularExpressionMatch m = re.match(t.out);
    // (-1, -1) stands for a word not found, since no position on the page is negative. The caller
    // tests x >= 0 for this.
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
}
} // namespace

TEST_F(JobCups, TheAlignmentOffsetsOfTheQueueMoveThePrintoutByThatManyMillimetres)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    setNumbered(2);
    in.iniPath = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
    // Prints the same two persons each time and returns where "Nom01" landed, so that two calls
    // differ only by what the ini file holds.
    auto printOnce = [&]() -> QPointF {
        // Without this the wait below could be satisfied by the previous run's file and the old
        // position measured again.
        QFile::remove(cups.outputFile());
        QString why;
        auto printer = print::PrinterCanvas::forPrinter(::testsupport::CupsScheduler::queueName(), &why);
        EXPECT_TRUE(printer) << why.toStdString();
        // A lambda that returns a value cannot use ASSERT_, so the null printer has to be left by
        // hand before it is used.
        if (!printer)
            return {};
        printer->setPaperCode(9);
        EXPECT_EQ(print(*printer, entries()).outcome, PrintJobOutcome::Printed);
        printer.reset();
        EXPECT_FALSE(::testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
        return wordAt(cups.outputFile(), QStringLiteral("Nom01"));
    };
    // The ini file has not been written yet, so this run gives the position without offsets.
    const QPointF plain = printOnce();
    ASSERT_GE(plain.x(), 0);
    // 10 mm to the right and 6 mm down in portrait; the landscape keys do not count here.
    EcrireINI(in.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Portrait"), QStringLiteral("10"));
    EcrireINI(in.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Vertical Portrait"), QStringLiteral("6"));
    // Were this key read for a portrait page, the word would move by 40 mm, about 113 points, far
    // outside the tolerance.
    EcrireINI(in.iniPath, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Paysage"), QStringLiteral("40"));
    const QPointF shifted = printOnce();
    constexpr double kPtPerMm = 72 / 25.4;
    // 10 mm is 28.35 points and 6 mm is 17.01; half a point of tolerance is under 0.2 mm.
    EXPECT_NEAR(shifted.x() - plain.x(), 10 * kPtPerMm, 0.5);
    EXPECT_NEAR(shifted.y() - plain.y(), 6 * kPtPerMm, 0.5);
}

// A queue that refuses jobs, a stopped queue and a queue whose device fails: the job says so in one
// box titled "OMBRIX - impression", with the cause and the printer's name, and ends as a failure.
TEST_F(JobCups, APrintTheQueueRefusesOrFailsIsToldWithItsCauseAndThePrinter)
{
    if (!::testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    const QString queue = ::testsupport::CupsScheduler::queueName();
    const QString failing = QStringLiteral("OmbrixPanne");
    ASSERT_TRUE(cups.addFailingQueue(failing, &error)) << error.toStdString();
    setNumbered(4);
    struct Case {
        const char *what;
        QString printer;
        std::function<bool(QString *)> before; // puts the queue in its state
        const char *cause;
    };
    // The order counts: the first three cases change the same queue and nothing resets it between
    // them. "stopped" must first accept jobs again, or the refusal left by "refusing" would still
    // hold; "stopped with a reason" relies on that acceptance and only adds the reason.
    const QList<Case> cases = {
        {"refusing", queue, [&](QString *e) { return cups.admin(QStringLiteral("cupsreject"), {queue}, e); },
         "Cause : la file d'attente de l'imprimante refuse les travaux."},
        {"stopped", queue,
         [&](QString *e) {
             return cups.admin(QStringLiteral("cupsaccept"), {queue}, e)
                 && cups.admin(QStringLiteral("cupsdisable"), {queue}, e);
         },
         "Cause : l'imprimante est arrêtée."},
        {"stopped with a reason", queue,
         [&](QString *e) {
             return cups.admin(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("Bac vide"), queue}, e);
         },
         "Cause : l'imprimante est arrêtée.\r\nMessage de l'imprimante : Bac vide"},
        {"device failing", failing, [](QString *) { return true; }, "a échoué."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.before(&error)) << error.toStdString();
        QString why;
        auto printer = print::PrinterCanvas::forPrinter(c.printer, &why);
        // Opening the canvas must succeed even on a refusing or stopped queue; the failure is
        // expected from the job itself.
        ASSERT_TRUE(printer) << why.toStdString();
        printer->setPaperCode(9);
        // Empties the record of boxes so that the count of one below concerns this case alone.
        boxes->clear();
        const auto r = print(*printer, entries());
        EXPECT_EQ(r.outcome, PrintJobOutcome::Failed);
        ASSERT_EQ(boxes->boxes().size(), 1);
        const MsgBoxResponder::Box &box = boxes->boxes()[0];
        EXPECT_EQ(box.title, QStringLiteral("OMBRIX - impression"));
        EXPECT_TRUE(box.text.contains(QStringLiteral("l'imprimante ") + c.printer)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.cause))) << box.text.toStdString();
        EXPECT_EQ(r.error, box.text);
        // CUPS's own English state words must not reach the user; only a reason typed by an
        // operator, such as "Bac vide", is passed on.
        EXPECT_FALSE(box.text.contains(QStringLiteral("Rejecting")) || box.text.contains(QStringLiteral("Paused")));

    }
    // The failed job was taken out of the queue: it does not come out later.
    cups_job_t *jobs = nullptr;
    // The 0 asks for every user's jobs and ACTIVE leaves out finished and cancelled ones. A failed
    // query returns -1, which also fails the comparison with 0.
    const int pending = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, failing.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(pending, jobs);
    EXPECT_EQ(pending, 0);
    EXPECT_FALSE(QFile::exists(cups.outputFile()));
}
