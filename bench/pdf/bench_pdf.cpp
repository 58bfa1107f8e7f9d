// Benchmark of ZeltPDF: a board of 1,000 distinct JPEG photos of about 80 KB, one per cell, 20 cells
// a page, two text lines per cell. Prints the writer's wall time and peak memory, and the floor: the
// time to merely read the same photo files and write their bytes once to a file. Each measured
// phase runs in a fresh process of this program, so its peak memory (getrusage) is its own; the
// phases take turns, N times each, and the best and the median run of each are reported (the best
// is the figure least disturbed by other work on the machine). A third phase, the floor followed by
// a sync to disk, shows what the writer's own sync to disk (the file is made safe before it
// replaces the target) costs on this machine. The program always exits 0 once the figures are out.
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/ZeltPDF.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {
// The board: 20 cells a page (4 across, 5 down), a photo and two text lines per cell.
int runWriter(const QString &dir, const QString &out)
{
    QElapsedTimer t;
    t.start();
    const QStringList files = photoFiles(dir);
    ZeltPDF pdf;
    pdf.PDFTitle(QStringLiteral("Visagerie de test"));
    pdf.PDFFileName(out);
    pdf.PDFAuthor(QStringLiteral("Banc d'essai"));
    pdf.PDFLoadAfm(QCoreApplication::applicationDirPath() + "/Fonts");
    pdf.PDFSetUnit(0);
    pdf.PDFSetLayoutMode(0);
    pdf.PDFFormatPage(4);
    pdf.PDFOrientation(1);
    pdf.PDFUseOutlines(true);
    pdf.PDFView(true);
    pdf.PDFBeginDoc();
    const double cellW = (595 - 40) / 4.0, cellH = (842 - 40) / 5.0;
    QStringList labels, values;
    QList<double> positions;
    for (int i = 0; i < files.size(); ++i) {
        const int slot = i % 20;
        const double x = 20 + (slot % 4) * cellW, y = 20 + (slot / 4) * cellH;
        pdf.PDFSetLineColor(0.0);
        pdf.PDFDrawRectangle(x, y, cellW, cellH);
        pdf.PDFImage(files[i], x + 10, y + 5, 0, cellH - 45);
        pdf.PDFSetFont(0, 10, 2);
        pdf.PDFSetTextColor(0.0);
        const QString name = QStringLiteral("NOM%1 Prénom%1").arg(i);
        pdf.PDFTextOut(name, x + 5, y + cellH - 25);
        pdf.PDFSetFont(0, 9, 0);
        pdf.PDFTextOut(QStringLiteral("Classe de 6e — élève n° %1").arg(i), x + 5, y + cellH - 12);
        labels.append(name);
        values.append(QString());
        positions.append(y);
        if (slot == 19 || i + 1 == files.size()) {
            PDF_FinPage_Signets(pdf, 0, values, labels, positions);
            labels.clear();
            values.clear();
            positions.clear();
            if (i + 1 < files.size())
                pdf.PDFNewPage();
        }
    }
    pdf.PDFEndDoc();
    return printPhase(t.nsecsElapsed() / 1000, QFile(out).size());
}

struct Runs {
    QList<Phase> all;
    void add(const Phase &p)
    {
        if (p.ok)
            all.append(p);
    }
    Phase best() const
    {
        Phase b;
        for (const Phase &p : all)
            bench::best(b, p);
        return b;
    }
    double median() const
    {
        QList<double> s;
        for (const Phase &p : all)
            s.append(p.seconds);
        std::sort(s.begin(), s.end());
        if (s.isEmpty())
            return 0;
        return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase =
        runMode(args, {floorMode(), floorSyncMode(), {"--write", 2, [](const QStringList &a) { return runWriter(a[0], a[1]); }}});
    if (phase)
        return *phase;

    const int count = args.size() > 1 ? std::max(1, args[1].toInt()) : 1000;
    const int targetKb = args.size() > 2 ? std::max(1, args[2].toInt()) : 80;
    const int rounds = args.size() > 3 ? std::max(1, args[3].toInt()) : 7;
    QTemporaryDir dir(qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::tempPath() + "/bench_pdf") + "-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    writePhotos(dir.path(), count, targetKb);
    const QString floorOut = dir.filePath("floor.bin"), pdfOut = dir.filePath("board.pdf");
    // The phases take turns, so that a burst of other work on the machine falls on all of them alike;
    // each output is removed before the next phase, outside the measured time.
    Runs floor, floorSync, writer;
    std::printf("%d rounds of the three phases ...\n", rounds);
    for (int run = 0; run < rounds; ++run) {
        floor.add(runPhase({"--floor", dir.path(), floorOut}));
        QFile::remove(floorOut);
        writer.add(runPhase({"--write", dir.path(), pdfOut}));
        QFile::remove(pdfOut);
        floorSync.add(runPhase({"--floor-sync", dir.path(), floorOut}));
        QFile::remove(floorOut);
    }
    const Phase f = floor.best(), fs = floorSync.best(), wr = writer.best();
    if (!f.ok || !fs.ok || !wr.ok) {
        std::printf("A phase failed: no figures.\n");
        return 1;
    }
    std::printf("Floor (read the photos, write their bytes once): best %.3f s, median %.3f s, peak %ld KB\n",
                f.seconds, floor.median(), f.peakKb);
    std::printf("Floor then synced to disk: best %.3f s, median %.3f s\n", fs.seconds, floorSync.median());
    std::printf("ZeltPDF writer (synced to disk, then renamed): best %.3f s, median %.3f s, peak %ld KB, "
                "file %.1f MB, %d pages\n",
                wr.seconds, writer.median(), wr.peakKb, wr.bytes / 1048576.0, (count + 19) / 20);
    std::printf("Writer / floor: best %.2fx, median %.2fx; writer / synced floor: best %.2fx, median %.2fx\n",
                wr.seconds / f.seconds, writer.median() / floor.median(), wr.seconds / fs.seconds,
                writer.median() / floorSync.median());
    std::printf("Target: under 2x the floor (best runs): %s\n", wr.seconds < 2 * f.seconds ? "met" : "NOT met");
    return 0;
}
