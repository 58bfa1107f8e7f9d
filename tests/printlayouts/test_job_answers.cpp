// The print job's window answers while the job's slow work goes on: every photo decoded on a worker
// thread, the finished document handed over to the printer. The probe holds each such work at its
// start, on its own thread, until the window's thread has served its events (AnswerProbe.h); an
// "Annuler" clicked during the hand-over withdraws the document.
#include "AnswerProbe.h"
#include "CupsScheduler.h"
#include "PrintJobFixture.h"

#include "outputs/toolkit/canvas/PrinterCanvas.h"

#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include <cups/cups.h>

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

namespace {

// A canvas that hands its finished document over as a printer's does: aside, while the job's
// window answers, and withdrawn when the job's cancel turned true meanwhile.
class HandingOverCanvas : public print::RecordingCanvas {
public:
    bool endDoc() override
    {
        if (!RecordingCanvas::endDoc())
            return false;
        ++handOvers;
        m_withdrawn = !handOverAside([](const std::atomic<bool> &stop) { return !stop.load(); });
        return !m_withdrawn;
    }
    bool withdrawn() const override { return m_withdrawn; }
    int handOvers = 0;

private:
    bool m_withdrawn = false;
};

} // namespace

class JobAnswers : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        setProgressWindow(&looping);
    }
    // Persons Nom01 .. with a photo each (600 x 800 JPEGs).
    void setWithPhotos(int n)
    {
        QList<Person> list;
        for (int i = 1; i <= n; ++i) {
            const QString photo = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            QImage image(600, 800, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 40 % 360, 160, 200));
            EXPECT_TRUE(image.save(photo, "JPEG", 85));
            list.append({QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Jean"),
                         QStringLiteral("Accueil"), QStringLiteral("Agent"), photo});
        }
        setPersons(list);
    }
    ::testsupport::LoopingProgressWindow looping;
};

TEST_F(JobAnswers, TheWindowAnswersWhileEachPhotoIsDecodedAndWhileTheDocumentIsHandedOver)
{
    setWithPhotos(6);
    ::testsupport::AnswerProbe probe;
    HandingOverCanvas canvas;
    const auto r = print(canvas, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
    EXPECT_EQ(canvas.handOvers, 1);
    // Six photos, each decoded once on a worker, and the hand-over: the window's thread answered
    // while each of them was held.
    EXPECT_EQ(probe.held(), 7);
    EXPECT_EQ(probe.answered(), 7);
    EXPECT_EQ(probe.unanswered(), 0);
    int images = 0;
    for (const print::CanvasOp &op : canvas.ops())
        images += op.kind == print::CanvasOp::Image;
    EXPECT_EQ(images, 6);
    EXPECT_EQ(looping.info, QStringLiteral("Fin de l'impression du visagerie"));
    EXPECT_TRUE(boxes->boxes().isEmpty());
}

TEST_F(JobAnswers, AnnulerClickedWhileTheDocumentIsHandedOverWithdrawsIt)
{
    setNumbered(4);
    ::testsupport::AnswerProbe probe;
    // The click on "Annuler" comes while the hand-over is held.
    probe.onAnswer = [] { requestCancel(); }; // what "Annuler" does
    HandingOverCanvas canvas;
    const auto r = print(canvas, entries());
    EXPECT_EQ(r.outcome, PrintJobOutcome::Cancelled);
    EXPECT_EQ(canvas.handOvers, 1);
    EXPECT_EQ(probe.answered(), 1);
    EXPECT_TRUE(boxes->boxes().isEmpty()); // no failure told
    EXPECT_NE(looping.info, QStringLiteral("Fin de l'impression du visagerie"));
    EXPECT_FALSE(looping.visible);
}

// On the private CUPS scheduler: the document drawn into the spool file reaches the queue aside,
// the window answering, and a click during the hand-over withdraws the job from the queue.
TEST_F(JobAnswers, ACupsQueueTakesTheDocumentAsideOrLosesItToAnnuler)
{
    if (!::testsupport::CupsScheduler::available() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "cupsd and poppler-utils are needed";
    ::testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    setNumbered(4);
    const QString queue = ::testsupport::CupsScheduler::queueName();
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Annuler clicked" : "printed");
        QFile::remove(cups.outputFile());
        ::testsupport::AnswerProbe probe;
        if (cancel)
            probe.onAnswer = [] { requestCancel(); }; // what "Annuler" does
        QString why;
        auto printer = print::PrinterCanvas::forPrinter(queue, &why);
        ASSERT_TRUE(printer) << why.toStdString();
        printer->setPaperCode(9);
        const auto r = print(*printer, entries());
        EXPECT_EQ(probe.held(), 1);
        EXPECT_EQ(probe.answered(), 1);
        EXPECT_TRUE(boxes->boxes().isEmpty());
        printer.reset();
        if (!cancel) {
            ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
            ASSERT_FALSE(::testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
            const Tool text = run(QStringLiteral("pdftotext"), {cups.outputFile(), QStringLiteral("-")});
            for (int i = 1; i <= 4; ++i)
                EXPECT_TRUE(text.out.contains(QStringLiteral("Nom0%1").arg(i))) << i;
            continue;
        }
        EXPECT_EQ(r.outcome, PrintJobOutcome::Cancelled);
        // The job was made, then cancelled before its document was whole: it never prints.
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 1, CUPS_WHICHJOBS_ALL);
        int newest = 0;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        for (int i = 0; i < count; ++i)
            if (jobs[i].id > newest) {
                newest = jobs[i].id;
                state = jobs[i].state;
            }
        cupsFreeJobs(count, jobs);
        EXPECT_EQ(state, IPP_JSTATE_CANCELED);
        EXPECT_FALSE(QFile::exists(cups.outputFile()));
    }
}
