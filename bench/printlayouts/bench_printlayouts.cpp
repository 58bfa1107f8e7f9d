// Benchmark of the print job of a visagerie: N persons (name, first name, class, a distinct 600 x 800
// JPEG photo each) printed in PORTRAIT 4 x 5 on A4 through QPrinter's PDF output, with the progress
// window of the tests. Printed beside it: the floor, decoding every photo once at its own size.
// Each phase runs in a fresh process of this program, so its peak memory (VmHWM) is its own; the
// best of the rounds is kept. A second part prints 40 photos of 3000 x 4000 pixels.
#include "BenchMain.h"
#include "BenchOutputs.h"
#include "BenchPhotos.h"

#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/furniture/BoardPrintFurniture.h"
#include "outputs/print/layouts/PrintJob.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

int runFloorDecode(const QString &dir, int count)
{
    QElapsedTimer t;
    t.start();
    const qint64 cpuStart = cpuMicroseconds();
    qint64 pixels = 0;
    for (const QString &p : photoFiles(dir, count)) {
        QImageReader r(p);
        const QImage img = r.read();
        if (img.isNull())
            return 1;
        pixels += img.width();
    }
    return printPhase(t.nsecsElapsed() / 1000, pixels, {cpuMicroseconds() - cpuStart});
}

// `furniture`: the board grouped by class, with all the printed furniture on (cover, header with
// logo, address and title, cartouche, sort bands, both indexes).
int runJob(const QString &dir, int count, const QString &out, bool furniture = false)
{
    bench::answerBoxesByDefault();
    const QStringList photos = photoFiles(dir, count);
    FlexGridModel grid;
    grid.setCols(6);
    grid.setRows(int(photos.size()) + 1);
    grid.setFixedRows(1);
    QStringList entries;
    for (int i = 0; i < photos.size(); ++i) {
        const QString nom = QStringLiteral("Nom%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString prenom = QStringLiteral("Prénom%1").arg(i % 97);
        const QString classe = QStringLiteral("Classe %1").arg(i / 30 + 1);
        const QString cells[6] = {nom, prenom, classe, QStringLiteral("élève n° %1").arg(i), photos[i], QString()};
        for (int c = 0; c < 6; ++c)
            grid.setTextMatrix(i + 1, c, cells[c]);
        entries << printEntry(furniture ? classe : nom, nom, prenom, i + 1);
    }
    printdialog::PrintSettings s = schoolPrintSettings(4, 5);
    if (furniture) {
        s.cboTri = {3, 0, 0, 0};
        s.chkTri = {0, 0, 0, 0};
        s.chkTitre = {1, 1};
        s.chkOption[0] = 1;
        s.chkOption[5] = 1;
        s.chkOption[6] = 1;
        s.chkLogo = {1, 1};
        s.chkCartouche = {1, 1, 1};
        s.txtCartouche = {QStringLiteral("3"), QStringLiteral("Secrétariat"), QStringLiteral("Tous")};
        s.txtTitre = QStringLiteral("Visagerie du collège\r\nAnnée 2026");
        s.txtAdresse = QStringLiteral("Collège Jean Moulin\r\n12 rue des Écoles\r\n69000 Lyon");
        s.txtTitrePageGarde = QStringLiteral("Visagerie du collège\r\nAnnée 2026");
        s.Chemin_Logo = QDir(dir).filePath(QStringLiteral("logo.jpg"));
        QFile logo(s.Chemin_Logo);
        if (!logo.exists() && (!logo.open(QIODevice::WriteOnly) || logo.write(photo(400, 200, 99, 85)) <= 0))
            return 1;
    }
    SilentProgressWindow wait;
    setProgressWindow(&wait);

    QElapsedTimer t;
    t.start();
    const qint64 cpuStart = cpuMicroseconds();
    auto canvas = print::PrinterCanvas::forPdfFile(out, 9);
    printlayouts::PrintJobInput in;
    in.settings = &s;
    in.persons = &grid;
    in.canvas = canvas.get();
    in.entries = entries;
    if (furniture)
        in.furniture = &printfurniture::boardPrintFurniture();
    const printlayouts::PrintJobResult r = printlayouts::runPrintLayout(in);
    canvas.reset();
    const qint64 us = t.nsecsElapsed() / 1000;
    if (r.outcome != printdialog::PrintJobOutcome::Printed || !QFile::exists(out)) {
        std::fprintf(stderr, "print failed: %s\n", qPrintable(r.error));
        return 1;
    }
    return printPhase(us, QFile(out).size(), {cpuMicroseconds() - cpuStart});
}

bool report(const char *what, int n, const Phase &job, const Phase &floor, double seconds, double mbOut)
{
    const bool timeOk = job.seconds < seconds && job.seconds < 2 * floor.seconds;
    const bool memOk = job.peakKb < 250 * 1024;
    const bool outOk = job.bytes < mbOut * 1048576;
    std::printf("%s, %d persons: %.3f s (floor %.3f s, %.2fx), peak %.1f MB, file %.1f MB\n", what, n, job.seconds,
                floor.seconds, job.seconds / floor.seconds, job.peakKb / 1024.0, job.bytes / 1048576.0);
    // On a busy machine the elapsed times also hold the waits for a processor; the processor
    // times (the job's on all its threads) show the work itself.
    std::printf("  processor time: job %.3f s, floor %.3f s\n", job.cpuSeconds, floor.cpuSeconds);
    std::printf("  under %.0f s and 2x the floor: %s; under 250 MB: %s; file under %.0f MB: %s\n", seconds,
                timeOk ? "met" : "NOT met", memOk ? "met" : "NOT met", mbOut, outOk ? "met" : "NOT met");
    return job.ok && floor.ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase =
        runMode(args, {{"--floor", 2, [](const QStringList &a) { return runFloorDecode(a[0], a[1].toInt()); }},
                       {"--print", 3, [](const QStringList &a) { return runJob(a[0], a[1].toInt(), a[2]); }},
                       {"--print-furniture", 3, [](const QStringList &a) { return runJob(a[0], a[1].toInt(), a[2], true); }}});
    if (phase)
        return *phase;

    const int targetKb = numberArg(args, 1, 80);
    const int rounds = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;
    const int n = args.size() > 3 ? args[3].toInt() : 1000;

    QTemporaryDir dir(QDir::tempPath() + "/bench_printlayouts-XXXXXX");
    writeSizedPhotos(dir.path(), n, 600, 800, targetKb);
    const QString out = dir.filePath("visagerie.pdf");
    Phase floor, job;
    for (int r = 0; r < rounds; ++r) {
        best(floor, runPhase({"--floor", dir.path(), QString::number(n)}));
        best(job, runPhase({"--print", dir.path(), QString::number(n), out}));
        QFile::remove(out);
    }
    bool ok = report("600 x 800 photos", n, job, floor, 5, 50);
    Phase furnished;
    for (int r = 0; r < rounds; ++r) {
        best(furnished, runPhase({"--print-furniture", dir.path(), QString::number(n), out}));
        QFile::remove(out);
    }
    ok = report("600 x 800 photos, all furniture on", n, furnished, floor, 5, 50) && ok;

    // 40 photos of 3000 x 4000 pixels (as many as the persons when they are fewer).
    const int bigCount = std::min(40, n);
    const QString bigText = QString::number(bigCount);
    QTemporaryDir big(QDir::tempPath() + "/bench_printlayouts_big-XXXXXX");
    for (int i = 0; i < bigCount; ++i) {
        QFile f(big.filePath(QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
        if (!f.open(QIODevice::WriteOnly) || f.write(photo(3000, 4000, 7000 + i, 85)) <= 0)
            return 1;
    }
    Phase bigFloor, bigJob;
    for (int r = 0; r < rounds; ++r) {
        best(bigFloor, runPhase({"--floor", big.path(), bigText}));
        best(bigJob, runPhase({"--print", big.path(), bigText, out}));
        QFile::remove(out);
    }
    std::printf("(%d large photos: the targets are 2 s and 5 MB)\n", bigCount);
    ok = report("3000 x 4000 photos", bigCount, bigJob, bigFloor, 2, 5) && ok;
    return ok ? 0 : 1;
}
