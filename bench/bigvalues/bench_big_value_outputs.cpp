// Benchmark of every output of a visagerie of 300 persons with a photo each, the name of its first
// person holding a value of megabytes (a workbook's cell imported whole), against the same board
// with plain names: the PDF export (PORTRAIT 4 x 5 into one file), the business cards (a file a
// person), the print job (PORTRAIT 4 x 5 through the printer into a PDF file) and the web pages (a
// page a class), each run by its job routine with the program's page furniture and the progress
// window answering, in a fresh process of its own so that its peak memory is its own. The sort key
// of the large name's person is the large name itself, as the sort makes it.
// The board (whose grid and ordered list hold the large name, as the program's do) is made before
// the job; the job's own memory is its peak over the memory the process held as it started (the
// peak mark reset then).
// Target: each output of the large name within a minute, its own memory within 50 MB of the plain
// board's job.
// Run: bench_big_value_outputs [mebibytes] [rounds]            (20 MiB, 1 round)
// One phase: bench_big_value_outputs --pdf|--cards|--print|--web PHOTOS MIB OUT; the photos: --photos DIR
#include "LargeValue.h"
#include "BenchMain.h"
#include "BenchOutputs.h"
#include "BenchPhotos.h"
#include "outputs/pdf/furniture/BoardFurniture.h"
#include "outputs/pdf/layouts/PdfJob.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/furniture/BoardPrintFurniture.h"
#include "outputs/print/layouts/PrintJob.h"
#include "sort/OrderedPersonList.h"
#include "outputs/web/WebExport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

constexpr int kPersons = 300;

// The board: name, first name, class, number, photo; the first person's name `mib` MiB long.
struct Board {
    FlexGridModel grid;
    QStringList entries;
    Board(const QString &photoDir, int mib)
    {
        const QStringList photos = photoFiles(QFileInfo(photoDir).absoluteFilePath(), kPersons);
        grid.setCols(6);
        grid.setRows(int(photos.size()) + 1);
        grid.setFixedRows(1);
        for (int i = 0; i < photos.size(); ++i) {
            QString nom = QStringLiteral("Nom%1").arg(i, 4, 10, QLatin1Char('0'));
            if (i == 0 && mib > 0)
                nom += u' ' + largeValue(qint64(mib) * 1024 * 1024);
            const QString prenom = QStringLiteral("Prénom%1").arg(i);
            const QString classe = QStringLiteral("Classe %1").arg(i / 30 + 1);
            const QString cells[5] = {nom, prenom, classe, QStringLiteral("élève n° %1").arg(i), photos[i]};
            for (int c = 0; c < 5; ++c)
                grid.setTextMatrix(i + 1, c, cells[c]);
            entries << OrderedEntry::write({nom}, nom, prenom, 0, i + 1);
        }
    }
};

int runPdf(const QString &photos, int mib, const QString &out, bool cards)
{
    answerBoxesByDefault();
    Board board(photos, mib);
    pdfdialog::PdfExportSettings s;
    s.columnNames = {"Nom", "Prénom", "Classe", "Numéro", "Photo"};
    s.flgNameCol = {{3, "Classe", QString(), "þ"}, {4, "Numéro", QString(), "þ"}};
    s.optFormat = cards ? 6 : 0;
    s.vsbNbrPicPDF = {4, 5};
    s.dibPDF = cards ? out : QFileInfo(out).absolutePath();
    s.txtNamePDF = QFileInfo(out).completeBaseName();
    s.chkShell = 0;
    s.cboTri = {1, 0, 0, 0}; // level 1 on the name: its bands, the page headers and the names index on
    if (cards)
        QDir().mkpath(out);
    pdffurniture::BoardFurniture furniture;
    pdflayouts::PdfJobInput in;
    in.settings = &s;
    in.persons = &board.grid;
    in.furniture = &furniture;
    in.entries = board.entries;
    in.fontsFolder = QCoreApplication::applicationDirPath() + "/Fonts";
    in.names = persons::NameFormatOptions::fromValues("1", "1", QString());
    SilentProgressWindow wait;
    setProgressWindow(&wait);
    const long base = resetPeakKb();
    QElapsedTimer t;
    t.start();
    const pdflayouts::PdfJobResult r = pdflayouts::runPdfLayout(in);
    const qint64 us = t.nsecsElapsed() / 1000;
    setProgressWindow(nullptr);
    if (r.status != pdflayouts::PdfJobResult::Written) {
        std::fprintf(stderr, "the PDF was not written (%d): %s\n", int(r.status), qPrintable(r.errorText));
        return 1;
    }
    return printPhase(us, cards ? folderBytes(out) : QFileInfo(out).size(), {0, 0, base});
}

int runPrint(const QString &photos, int mib, const QString &out)
{
    answerBoxesByDefault();
    Board board(photos, mib);
    printdialog::PrintSettings s = schoolPrintSettings(4, 5);
    s.chkTitre = {1, 1};
    SilentProgressWindow wait;
    setProgressWindow(&wait);
    const long base = resetPeakKb();
    QElapsedTimer t;
    t.start();
    auto canvas = print::PrinterCanvas::forPdfFile(out, 9);
    printlayouts::PrintJobInput in;
    in.settings = &s;
    in.persons = &board.grid;
    in.canvas = canvas.get();
    in.entries = board.entries;
    in.furniture = &printfurniture::boardPrintFurniture();
    const printlayouts::PrintJobResult r = printlayouts::runPrintLayout(in);
    canvas.reset();
    const qint64 us = t.nsecsElapsed() / 1000;
    setProgressWindow(nullptr);
    if (r.outcome != printdialog::PrintJobOutcome::Printed) {
        std::fprintf(stderr, "print failed: %s\n", qPrintable(r.error));
        return 1;
    }
    return printPhase(us, QFileInfo(out).size(), {0, 0, base});
}

int runWeb(const QString &photos, int mib, const QString &out)
{
    answerBoxesByDefault();
    Board board(photos, mib);
    const QString site = QFileInfo(out).absoluteFilePath();
    QDir().mkpath(site);
    const SchoolWebExport pages(board.grid, board.entries, site, QStringLiteral("Visagerie de l'école"), 1);
    SilentProgressWindow wait;
    setProgressWindow(&wait);
    const long base = resetPeakKb();
    QElapsedTimer t;
    t.start();
    const web::WebJobResult r = web::HTML_Export_Pages(pages.input);
    const qint64 us = t.nsecsElapsed() / 1000;
    setProgressWindow(nullptr);
    if (r.status != web::WebJobResult::Written) {
        std::fprintf(stderr, "the pages were not written (%d): %s\n", int(r.status), qPrintable(r.errorText));
        return 1;
    }
    return printPhase(us, folderBytes(site), {0, 0, base});
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessChosen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase = runMode(
        args, {{QStringLiteral("--pdf"), 3, [](const QStringList &a) { return runPdf(a[0], a[1].toInt(), a[2], false); }},
               {QStringLiteral("--cards"), 3, [](const QStringList &a) { return runPdf(a[0], a[1].toInt(), a[2], true); }},
               {QStringLiteral("--print"), 3, [](const QStringList &a) { return runPrint(a[0], a[1].toInt(), a[2]); }},
               {QStringLiteral("--web"), 3, [](const QStringList &a) { return runWeb(a[0], a[1].toInt(), a[2]); }},
               {QStringLiteral("--photos"), 1, [](const QStringList &a) {
                    QDir().mkpath(a[0]);
                    return writePhotos(a[0], kPersons, 20) > 0 ? 0 : 1;
                }}});
    if (phase)
        return *phase;

    const int mib = std::max(1, numberArg(args, 1, 20));
    const int rounds = std::max(1, numberArg(args, 2, 1));
    QTemporaryDir dir(qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath()) + "/bench_big_value_outputs-XXXXXX");
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    writePhotos(photos, kPersons, 20);
    std::printf("A visagerie of %d persons with photos, the name of its first person of %d MiB, against plain names "
                "(best of %d)\n",
                kPersons, mib, rounds);
    std::printf("%-8s %10s %10s %18s %18s\n", "output", "plain (s)", "large (s)", "plain: job (MB)", "large: job (MB)");
    bool met = true;
    for (const char *what : {"--pdf", "--cards", "--print", "--web"}) {
        Phase plain, large;
        for (int r = 0; r < rounds; ++r) {
            for (auto [kept, size] : {std::pair{&plain, 0}, std::pair{&large, mib}}) {
                const QString out = dir.filePath(QStringLiteral("out%1%2").arg(what).arg(size));
                best(*kept, runPhase({what, photos, QString::number(size), out + (QByteArray(what) == "--pdf" || QByteArray(what) == "--print" ? ".pdf" : "")}));
                QDir(out).removeRecursively();
                QFile::remove(out + ".pdf");
            }
        }
        if (!plain.ok || !large.ok)
            return 1;
        const auto own = [](const Phase &p) { return (p.peakKb - p.more.at(2)) / 1024.0; };
        std::printf("%-8s %10.3f %10.3f %8.1f of %7.1f %8.1f of %7.1f\n", what + 2, plain.seconds, large.seconds,
                    own(plain), plain.peakKb / 1024.0, own(large), large.peakKb / 1024.0);
        met = met && large.seconds < 60 && own(large) < own(plain) + 50;
    }
    std::printf("(job: the job's own peak memory, of the process's peak)\n");
    std::printf("Target: each output within a minute, its own memory within 50 MB of the plain board's job: %s\n",
                met ? "met" : "NOT met");
    return benchExit(true, met);
}
