// Benchmark of the PDF board export: a PORTRAIT board of 1,000 persons, each with a distinct JPEG
// photo of about 80 KB, 4 x 5 cells a page, the name and two fields in every cell. Prints the
// export's wall time and peak memory, and the floor: the time to merely read the same photo files
// and write their bytes once to a file. Each measured phase runs in a fresh process of this
// program, so its peak memory (VmHWM) is its own.
#include "BenchMain.h"
#include "BenchPdfBoard.h"
#include "BenchPhotos.h"
#include "platform/boxes/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {
// The whole export: person grid, ordered list, PORTRAIT job.
int runExport(const QString &dir, const QString &out)
{
    QElapsedTimer t;
    t.start();
    answerBoxesByDefault();
    PdfBenchBoard board(photoFiles(dir), QFileInfo(out).absolutePath(), QFileInfo(out).fileName());
    const auto r = pdflayouts::runPdfLayout(board.input);
    if (r.status != pdflayouts::PdfJobResult::Written) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(r.errorText));
        return 1;
    }
    return printPhase(t.nsecsElapsed() / 1000, QFile(out).size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase =
        runMode(args, {floorMode(), {"--export", 2, [](const QStringList &a) { return runExport(a[0], a[1]); }}});
    if (phase)
        return *phase;

    const int count = numberArg(args, 1, 1000);
    const int targetKb = numberArg(args, 2, 80);
    QTemporaryDir dir(QDir::tempPath() + "/bench_pdflayouts-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    writePhotos(dir.path(), count, targetKb);
    const QString floorOut = dir.filePath("floor.bin"), pdfOut = dir.filePath("board.pdf");
    Phase floor, job;
    for (int run = 0; run < 5; ++run) {
        best(floor, runPhase({"--floor", dir.path(), floorOut}));
        QFile::remove(floorOut);
        best(job, runPhase({"--export", dir.path(), pdfOut}));
        QFile::remove(pdfOut);
    }
    std::printf("Floor (read the photos, write their bytes once): %.3f s, peak %ld KB\n", floor.seconds, floor.peakKb);
    std::printf("PORTRAIT export: %.3f s (%.2fx the floor), peak %ld KB, file %.1f MB, %d pages\n", job.seconds,
                job.seconds / floor.seconds, job.peakKb, job.bytes / 1048576.0, (count + 19) / 20);
    std::printf("Target: under 3 s: %s; under 3x the floor: %s\n", job.seconds < 3 ? "met" : "NOT met",
                job.seconds < 3 * floor.seconds ? "met" : "NOT met");
    return 0;
}
