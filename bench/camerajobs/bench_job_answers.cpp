// Benchmark of how the window answers during the long jobs of a school with camera photos of 3 to
// 8 MB: the longest time its event loop did not run (a 5 ms timer of the loop, `LoopGap`) and the
// peak memory of each job, run as the program runs it with the progress window letting events run
// whenever the job does:
// - a print of 900 persons, 3 x 3 cells a page (100 sheets), to a private CUPS queue (a scheduler
//   of the tests started by the phase, writing the job to a file);
// - a print of 150 persons, one photo a page, to the same kind of queue;
// - the web pages of 900 persons, a page per class of 30;
// - the batch processing of 60 photos from the grid, resized to 800 x 600 under 500 KB;
// - the mailing of a 5 MB PDF to 200 persons from the e-mail dialog, on the tests' loopback SMTP
//   server.
// Target: the longest gap of each job under 0.5 s.
//
// Each phase runs in a process of its own and prints "microseconds peakKb count longestGapMicroseconds":
//   bench_job_answers --photos DIR [count]              writes the camera photos (900)
//   bench_job_answers --print DIR ACROSS DOWN [count]   prints the first `count` photos' persons
//   bench_job_answers --web DIR OUT [count]
//   bench_job_answers --batch DIR OUT [count]            (60)
//   bench_job_answers --mail [persons] [megabytes]       (200, 5)
//   bench_job_answers [persons]                          all of them once, with the targets
// (on the disk of the working folder, or of OMBRIX_BENCH_DIR; about 15 GB free for 900 persons)
#include "BenchLoopGap.h"
#include "BenchMain.h"
#include "BenchOutputs.h"
#include "BenchPhotos.h"
#include "BenchSmtp.h"
#include "CupsScheduler.h"
#include "SmtpTestServer.h"

#include "photos/BatchRename.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/layouts/PrintJob.h"
#include "mail/MailSenders.h"
#include "sort/OrderedPersonList.h"
#include "outputs/web/WebExport.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

const auto kAnswerAll = [](const QString &, int style, const QString &) { return defaultMsgBoxAnswer(style); };

QString nomEleve(int i) { return QStringLiteral("Nom%1").arg(i, 4, 10, QLatin1Char('0')); }
QString classeEleve(int i) { return QStringLiteral("Classe %1").arg(i / 30 + 1, 2, 10, QLatin1Char('0')); }

// The person grid of the photos: name, first name, class, number, photo.
void fillGrid(FlexGridModel &grid, const QStringList &photos)
{
    grid.setCols(7);
    grid.setRows(int(photos.size()) + 1);
    grid.setFixedRows(1);
    for (int i = 0; i < photos.size(); ++i) {
        grid.setTextMatrix(i + 1, 0, nomEleve(i));
        grid.setTextMatrix(i + 1, 1, QStringLiteral("Prénom%1").arg(i % 97));
        grid.setTextMatrix(i + 1, 2, classeEleve(i));
        grid.setTextMatrix(i + 1, 3, QStringLiteral("élève n° %1").arg(i));
        grid.setTextMatrix(i + 1, 4, photos[i]);
    }
}

// Prints the phase's figures and the step where the longest gap began.
int figures(const Watched &w, qint64 count)
{
    std::fprintf(stderr, "longest gap %.3f s, after: %s\n", w.longestGap / 1e6, qPrintable(w.after));
    return printPhase(w.elapsed, count, {w.longestGap});
}

int runPrint(const QString &dir, int across, int down, int count)
{
    testsupport::CupsScheduler cups;
    QString error;
    if (!cups.start(&error)) {
        std::fprintf(stderr, "cupsd: %s\n", qPrintable(error));
        return 1;
    }
    setMsgBoxHandler(kAnswerAll);
    const QStringList photos = photoFiles(dir, count);
    FlexGridModel grid;
    fillGrid(grid, photos);
    QStringList entries;
    for (int i = 0; i < photos.size(); ++i)
        entries << printEntry(nomEleve(i), nomEleve(i), grid.TextMatrix(i + 1, 1), i + 1);
    printdialog::PrintSettings s = schoolPrintSettings(across, down);
    QString why;
    auto canvas = print::PrinterCanvas::forPrinter(testsupport::CupsScheduler::queueName(), &why);
    if (!canvas) {
        std::fprintf(stderr, "printer: %s\n", qPrintable(why));
        return 1;
    }
    canvas->setPaperCode(9);
    printlayouts::PrintJobInput in;
    in.settings = &s;
    in.persons = &grid;
    in.canvas = canvas.get();
    in.entries = entries;
    in.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());

    printlayouts::PrintJobResult r;
    const Watched w = watchJob([&] {
        r = printlayouts::runPrintLayout(in);
        canvas.reset();
    });
    if (r.outcome != printdialog::PrintJobOutcome::Printed) {
        std::fprintf(stderr, "print failed: %s\n", qPrintable(r.error));
        return 1;
    }
    // The queue wrote the job (not timed: the printing system's own work).
    if (testsupport::CupsScheduler::waitForFile(cups.outputFile(), 120000).isEmpty()) {
        std::fprintf(stderr, "the queue wrote nothing\n");
        return 1;
    }
    return figures(w, r.sheets);
}

int runWeb(const QString &dir, const QString &out, int count)
{
    setMsgBoxHandler(kAnswerAll);
    QDir().mkpath(out);
    const QStringList photos = photoFiles(dir, count);
    FlexGridModel grid;
    fillGrid(grid, photos);
    QStringList entries;
    for (int i = 0; i < photos.size(); ++i)
        entries << OrderedEntry::write({classeEleve(i)}, nomEleve(i), grid.TextMatrix(i + 1, 1), 0, i + 1);
    const SchoolWebExport pages(grid, entries, out, QStringLiteral("Visagerie de l'école"), 3);

    web::WebJobResult r;
    const Watched w = watchJob([&] { r = web::HTML_Export_Pages(pages.input); });
    if (r.status != web::WebJobResult::Written) {
        std::fprintf(stderr, "export failed: %s %s\n", qPrintable(r.errorFile), qPrintable(r.errorText));
        return 1;
    }
    return figures(w, r.pages.size());
}

int runBatch(const QString &dir, const QString &out, int count)
{
    setMsgBoxHandler(kAnswerAll);
    const QStringList photos = photoFiles(dir, count);
    FlexGridModel grid;
    fillGrid(grid, photos);
    QString xml = QStringLiteral("<DONNEES><COL NameCOL=\"Nom\"/><COL NameCOL=\"Prénom\"/>");
    for (int i = 0; i < photos.size(); ++i)
        xml += QStringLiteral("<UTILISATEUR NOM_COMPLET=\"%1*%2\"><Col4>%3</Col4></UTILISATEUR>")
                   .arg(nomEleve(i), grid.TextMatrix(i + 1, 1), photos[i]);
    QDomDocument doc;
    doc.setContent(xml + QStringLiteral("</DONNEES>"));
    QDir().mkpath(out);
    photos::BatchSettings s;
    s.columnNames = photos::boardColumnNames(doc);
    s.destFolder = out;
    photos::BatchHooks h;
    h.grid = &grid;
    h.doc = &doc;
    // As the batch window does: its bar moves and its events run after each file.
    h.progress = [](int, int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    h.answer = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    photos::BatchResult r;
    const Watched w = watchJob([&] { r = photos::RenameFilePic(s, photos::gridPhotoList(grid), h); }, false);
    if (!r.failures.isEmpty() || r.written.size() != photos.size()) {
        std::fprintf(stderr, "batch failed: %lld failures\n", (long long)r.failures.size());
        return 1;
    }
    return figures(w, r.written.size());
}

int runMail(int persons, int megabytes)
{
    testsupport::SmtpTestServer server;
    if (!startRawSmtp(server))
        return 1;
    setMsgBoxHandler(kAnswerAll);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Visagerie.pdf"));
    if (!bench::writeRandomFile(pdf, megabytes))
        return 1;
    QVector<mail::RecipientRow> rows;
    for (int i = 0; i < persons; ++i)
        rows.append({nomEleve(i) + QChar(0xA0) + QStringLiteral("Prénom"), true,
                     {nomEleve(i), QStringLiteral("Prénom"), QStringLiteral("eleve%1@example.org").arg(i)}});
    MailAccount account;
    account.smtpHost = QStringLiteral("127.0.0.1");
    account.port = QString::number(server.port());
    account.senderAddress = QStringLiteral("ecole@example.org");
    account.senderName = QStringLiteral("Secrétariat");

    bool failed = false;
    mail::RecipientRun run;
    const Watched w = watchJob([&] {
        run = mail::Envoi_Mail_Destinataires(rows, 0, QStringLiteral("Visagerie"), QStringLiteral("Bonjour,"), {pdf},
                                             failed, [account] { return account; });
    });
    if (failed || run.sent != persons) {
        std::fprintf(stderr, "mailing failed: %d sent\n", run.sent);
        return 1;
    }
    return figures(w, run.sent);
}

// A phase's longest gap (its fourth figure).
double gapOf(const Phase &p) { return p.cpuSeconds; }

// Prints the job's figures; true when its target is met (`ran`: false once a job failed).
bool report(const char *what, const Phase &p, bool &ran)
{
    const bool met = p.ok && gapOf(p) < 0.5;
    std::printf("%-42s %8.3f s  peak %7.1f MB  longest gap %.3f s: %s\n", what, p.seconds, p.peakKb / 1024.0, gapOf(p),
                !p.ok ? "FAILED" : met ? "met" : "NOT met");
    ran = ran && p.ok;
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto number = [&](int i, int fallback) { return numberArg(args, i, fallback); };
    const std::optional<int> phase = runMode(
        args, {{"--photos", 1,
                [&](const QStringList &a) {
                    QDir().mkpath(a[0]);
                    writeCameraPhotos(a[0], number(3, 900));
                    return 0;
                }},
               {"--print", 3, [&](const QStringList &a) { return runPrint(a[0], a[1].toInt(), a[2].toInt(), number(5, -1)); }},
               {"--web", 2, [&](const QStringList &a) { return runWeb(a[0], a[1], number(4, -1)); }},
               {"--batch", 2, [&](const QStringList &a) { return runBatch(a[0], a[1], number(4, 60)); }},
               {"--mail", 0, [&](const QStringList &) { return runMail(number(2, 200), number(3, 5)); }}});
    if (phase)
        return *phase;

    if (!testsupport::CupsScheduler::available() || !testsupport::SmtpTestServer::available()) {
        std::fprintf(stderr, "cupsd and python3-aiosmtpd are needed\n");
        return 1;
    }
    const int count = number(1, 900);
    const QString base = qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath());
    QTemporaryDir dir(base + "/bench_job_answers-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    const QString photos = dir.filePath("photos"), site = dir.filePath("site"), resized = dir.filePath("resized");
    QDir().mkpath(photos);
    writeCameraPhotos(photos, count);
    const Phase print = runPhase({"--print", photos, "3", "3"});
    const Phase onePerPage = runPhase({"--print", photos, "1", "1", QString::number(std::min(count, 150))});
    const Phase web = runPhase({"--web", photos, site});
    QDir(site).removeRecursively();
    const Phase batch = runPhase({"--batch", photos, resized, QString::number(std::min(count, 60))});
    QDir(resized).removeRecursively();
    const Phase mailing = runPhase({"--mail", QString::number(std::min(count, 200)), "5"});
    bool ran = true;
    bool met = report("print, 3 x 3 a page, to a CUPS queue", print, ran);
    met = report("print, one photo a page (150), to a CUPS queue", onePerPage, ran) && met;
    met = report("web pages, a page per class", web, ran) && met;
    met = report("batch processing of 60 photos", batch, ran) && met;
    met = report("mailing of a 5 MB PDF to 200 persons", mailing, ran) && met;
    return benchExit(ran, met);
}
