// Benchmark of the long PDF jobs on camera photos: a school of 900 pupils, each with a photo of 3
// to 8 MB (six distinct noise JPEGs of 3, 4, 5, 6, 7 and 8 MB, copied). Measured, each phase in a
// fresh process of this program:
// - the floor: `cp -r` of the photos into a new folder, then `sync -f` of the copy;
// - the business cards into an empty folder, then into the same folder again (every card replaces
//   the one of the first run, so each target is tested for being open in another program);
// - a PORTRAIT export of the 900 persons (4 x 5 cells a page), then the same export over the file
//   the first one wrote;
// and, during each job, the longest time the event loop did not run: the job runs as the program
// runs it, its progress window letting events run when the job does, and a 5 ms timer records
// when the loop serves it.
//
// Targets: the cards into an existing folder within 1.5x the floor; the longest gap of every job
// under 0.5 s, the cards into an empty folder and over the cards of the first run, and both PORTRAIT
// exports, each job's end included (the gap at the end is also given on its own).
//
// For paired runs of one phase against the floor, run the phases themselves, e.g. (the cards
// replacing the cards of the run before, the floor replacing its own copy):
//   bench_camera_jobs --cards PHOTOS CARDS
//   bench_camera_jobs --portrait PHOTOS BOARD.pdf      (run it twice: the second replaces the first)
//   sh -c 'rm -rf COPY && cp -r PHOTOS COPY && sync -f COPY'
// and "Annuler" pressed once K photos are copied into a PORTRAIT export over an existing file
// (prints the count the window reached after the click and the time from the click until the job
// returned, with the longest gap):
//   bench_camera_jobs --portrait-cancel PHOTOS BOARD.pdf K
// (OMBRIX_BENCH_KEEP=1 keeps the photos of a run of the whole benchmark; `--photos PHOTOS N` writes
// the photos of N persons alone, for runs of single phases.)
//
// Then the cards over the cards of the run before, `rounds` times each beside a floor run: the median
// of the ratios.
//
// Run: build/bin/bench_camera_jobs [persons] [rounds]   (on the disk of the working folder, or of
// OMBRIX_BENCH_DIR; about 10 GB free are needed for 900 persons)
#include "BenchMain.h"
#include "BenchLoopGap.h"
#include "BenchPdfBoard.h"
#include "BenchPhotos.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>
#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

// Runs the job of layout `format` on the photos of `dir` into the folder `out` (cards) or the file `out`,
// then prints "microseconds peakKb bytes longestGapMicroseconds endGapMicroseconds" (the longest gap at
// the job's end: once the window showed its last count, the cards put in place or the file's end).
int runJob(int format, const QString &dir, const QString &out)
{
    bench::answerBoxesByDefault();
    const bool cards = format >= 6;
    PdfBenchBoard board(photoFiles(dir), cards ? out : QFileInfo(out).absolutePath(),
                        cards ? QString() : QFileInfo(out).fileName());
    board.settings.optFormat = format;

    pdflayouts::PdfJobResult r;
    const Watched w = watchJob([&] { r = pdflayouts::runPdfLayout(board.input); });
    std::fprintf(stderr, "longest gap %.3f s, the window showing: %s; at the end %.3f s\n", w.longestGap / 1e6,
                 qPrintable(w.after), w.endGap / 1e6);
    if (r.status != pdflayouts::PdfJobResult::Written) {
        std::fprintf(stderr, "job failed: %s\n", qPrintable(r.errorText));
        return 1;
    }
    const qint64 bytes = cards ? folderBytes(out) : QFileInfo(out).size();
    return printPhase(w.elapsed, bytes, {w.longestGap, w.endGap});
}

// A PORTRAIT export into the file `out` whose "Annuler" is pressed once "Ecriture des photos ..." shows
// `at` photos written; prints "microseconds peakKb countAfterClick longestGapMicroseconds
// clickToReturnMicroseconds", the count being the most photos the window showed after the click.
int runCancelledPortrait(const QString &dir, const QString &out, int at)
{
    bench::answerBoxesByDefault();
    PdfBenchBoard board(photoFiles(dir), QFileInfo(out).absolutePath(), QFileInfo(out).fileName());
    board.settings.optFormat = 0;
    struct PressingWindow : LoopingProgressWindow {
        QString prefix = QStringLiteral("Ecriture des photos dans le fichier PDF ...");
        int at = 0, shownAfter = -1;
        QElapsedTimer clicked;
        void setInfo(const QString &text) override
        {
            LoopingProgressWindow::setInfo(text);
            if (!text.startsWith(prefix))
                return;
            const int count = text.mid(prefix.size()).section(u'/', 0, 0).toInt();
            if (clicked.isValid()) {
                shownAfter = std::max(shownAfter, count);
            } else if (count >= at) {
                // The click reaches the job through the window's events, as a user's does.
                QTimer::singleShot(0, [this, count] {
                    Annulation_Demandee() = true;
                    clicked.start();
                    shownAfter = count;
                });
            }
        }
    };
    PressingWindow wait;
    wait.at = at;
    setProgressWindow(&wait);
    LoopGap gap(&wait);
    gap.start();
    const auto r = pdflayouts::runPdfLayout(board.input);
    const qint64 elapsed = gap.elapsedMicroseconds();
    const qint64 toReturn = wait.clicked.isValid() ? wait.clicked.nsecsElapsed() / 1000 : -1;
    const qint64 longestGap = gap.stop();
    setProgressWindow(nullptr);
    Annulation_Demandee() = false;
    std::fprintf(stderr, "longest gap %.3f s, the window showing: %s\n", longestGap / 1e6, qPrintable(gap.after()));
    if (!r.cancelled || toReturn < 0) {
        std::fprintf(stderr, "the job was not cancelled\n");
        return 1;
    }
    return printPhase(elapsed, wait.shownAfter, {longestGap, toReturn});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase =
        runMode(args, {copyFloorMode(),
                       {"--cards", 2, [](const QStringList &a) { return runJob(6, a[0], a[1]); }},
                       {"--portrait", 2, [](const QStringList &a) { return runJob(0, a[0], a[1]); }},
                       {"--photos", 2,
                        [](const QStringList &a) {
                            QDir().mkpath(a[0]);
                            writeCameraPhotos(a[0], a[1].toInt());
                            return 0;
                        }},
                       {"--portrait-cancel", 3,
                        [](const QStringList &a) { return runCancelledPortrait(a[0], a[1], a[2].toInt()); }}});
    if (phase)
        return *phase;

    const int count = numberArg(args, 1, 900);
    // On the disk of the working folder (the system's temporary folder may be a memory file system).
    const QString base = qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath());
    QTemporaryDir dir(base + "/bench_camera_jobs-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    const QString photos = dir.filePath("photos"), floorOut = dir.filePath("floor"), cards = dir.filePath("cards"),
                  board = dir.filePath("board.pdf");
    QDir().mkpath(photos);
    writeCameraPhotos(photos, count);

    // The job's fourth figure is its longest gap between two runs of the event loop.
    const auto gapOf = [](const Phase &p) { return p.cpuSeconds; };
    const Phase floor = runPhase({"--floor", photos, floorOut});
    QDir(floorOut).removeRecursively();
    QDir().mkpath(cards);
    const Phase fresh = runPhase({"--cards", photos, cards});
    const Phase replacing = runPhase({"--cards", photos, cards});
    // The cards over the cards of the run before, each beside a floor run just before it: the median
    // of the ratios (the machine may be shared).
    const int rounds = std::max(1, numberArg(args, 2, 3));
    std::vector<double> replacingRatios;
    std::vector<double> replacingSeconds;
    for (int r = 0; r < rounds; ++r) {
        const Phase f = runPhase({"--floor", photos, floorOut});
        QDir(floorOut).removeRecursively();
        const Phase c = runPhase({"--cards", photos, cards});
        if (!f.ok || !c.ok)
            return 1;
        replacingRatios.push_back(c.seconds / f.seconds);
        replacingSeconds.push_back(c.seconds);
    }
    QDir(cards).removeRecursively();
    const Phase portrait = runPhase({"--portrait", photos, board});
    const Phase portraitAgain = runPhase({"--portrait", photos, board});
    QFile::remove(board);
    if (!floor.ok || !fresh.ok || !replacing.ok || !portrait.ok || !portraitAgain.ok)
        return 1;

    std::printf("Floor (cp -r of the photos, then sync -f): %.3f s, %.2f GB\n", floor.seconds, floor.bytes / 1073741824.0);
    const auto endOf = [](const Phase &p) { return p.gapMicroseconds / 1e6; };
    std::printf("Cards into an empty folder: %.3f s (%.2fx the floor), longest gap %.3f s (at the end %.3f s), peak %ld KB\n",
                fresh.seconds, fresh.seconds / floor.seconds, gapOf(fresh), endOf(fresh), fresh.peakKb);
    std::printf("Cards replacing the cards of the first run: %.3f s (%.2fx the floor), longest gap %.3f s (at the end %.3f s), "
                "peak %ld KB\n",
                replacing.seconds, replacing.seconds / floor.seconds, gapOf(replacing), endOf(replacing), replacing.peakKb);
    std::printf("PORTRAIT export: %.3f s (%.2fx the floor), file %.2f GB, longest gap %.3f s (at the end %.3f s), peak %ld KB\n",
                portrait.seconds, portrait.seconds / floor.seconds, portrait.bytes / 1073741824.0, gapOf(portrait),
                endOf(portrait), portrait.peakKb);
    std::printf("PORTRAIT export over the file of the first: %.3f s (%.2fx the floor), longest gap %.3f s (at the end %.3f s), "
                "peak %ld KB\n",
                portraitAgain.seconds, portraitAgain.seconds / floor.seconds, gapOf(portraitAgain), endOf(portraitAgain),
                portraitAgain.peakKb);
    const double replacingMedian = median(replacingRatios);
    std::printf("Cards replacing the cards of the run before, %d runs each beside its floor: median %.3f s, median "
                "ratio %.2fx (target within 1.2x: %s)\n",
                rounds, median(replacingSeconds), replacingMedian, replacingMedian <= 1.2 ? "met" : "NOT met");
    // No wait over 0.5 s in any job, its end included.
    const double gap = std::max({gapOf(fresh), gapOf(replacing), gapOf(portrait), gapOf(portraitAgain)});
    std::printf("Target: cards into an existing folder within 1.5x the floor: %s; every job's longest gap (its end "
                "included) under 0.5 s: %s\n",
                replacing.seconds <= 1.5 * floor.seconds ? "met" : "NOT met", gap < 0.5 ? "met" : "NOT met");
    return 0;
}
