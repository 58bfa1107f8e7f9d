// The whole job on the private CUPS scheduler's test queue: the printed file and the page log.
#include "CupsScheduler.h"
#include "PrintJobFixture.h"

#include "print/canvas/PrinterCanvas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

namespace {
QByteArray waitForFile(const QString &path) { return ::testsupport::CupsScheduler::waitForFile(path); }
} // namespace

class JobCups : public PrintJobTest {};

TEST_F(JobCups, ABoardPrintsOnTheTestQueueWithItsCopiesAndSides)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    setNumbered(8);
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

    const QByteArray pdf = waitForFile(cups.outputFile());
    ASSERT_FALSE(pdf.isEmpty());
    const Tool text = run(QStringLiteral("pdftotext"), {cups.outputFile(), QStringLiteral("-")});
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(text.out.contains(QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')))) << i;
    const QByteArray log = waitForFile(cups.folder() + QStringLiteral("/log/page_log"));
    const QString pageLog = QString::fromUtf8(log);
    EXPECT_TRUE(pageLog.contains(QStringLiteral("OmbrixTest"))) << pageLog.toStdString();
    EXPECT_TRUE(pageLog.contains(QStringLiteral("two-sided-long-edge"))) << pageLog.toStdString();
    EXPECT_TRUE(pageLog.contains(QStringLiteral("A4"))) << pageLog.toStdString();
}
