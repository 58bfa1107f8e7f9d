// Benchmark of the web export, two schools:
// - 1,000 persons, each with a distinct small JPEG photo of about 80 KB, 4 photos a row, two fields
//   under every name; two runs: a page per group over 40 groups, and a page per name (1,000 pages
//   and "index.htm");
// - 900 pupils with camera photos of 3 to 8 MB (hard links of six pictures: distinct files for the
//   program), a page per group.
// Each run is measured against the floor a user would compare it with, `cp -r` of the photos into
// a new folder on the same disk followed by one `sync -f` of it, the two taking turns, and the ratio
// is taken run by run; the median of the ratios is reported. The export runs as the program runs
// it, the progress window letting the window's events run whenever the job does, and the longest
// time the event loop went without running (a 5 ms timer) is reported. Each measured phase runs in
// a fresh process of this program, so its peak memory (VmHWM) is its own; the site and the copy
// are removed before each run.
//
// Targets: each run at most 2x the floor, no gap of the event loop of 0.5 s, peak memory under 100 MB.
//
// Run: bench_web [persons] [kilobytes]      the small photos (1,000 of 80 KB)
//      bench_web --camera-school [persons]  the camera photos (900; about 5 GB copied a run)
// One phase at a time (for an outside timer), on photos kept in a folder:
//      bench_web --photos DIR [count] [kilobytes]   writes the small photos
//      bench_web --camera DIR [count]               writes the camera photos (hard links)
//      bench_web --groups DIR OUT | --names DIR OUT  the export (prints "us peakKb pages cpuUs gapUs")
//      bench_web --floor DIR OUT                     cp -r and sync -f
#include "BenchLoopGap.h"
#include "BenchMain.h"
#include "BenchOutputs.h"
#include "BenchPhotos.h"
#include "sort/OrderedPersonList.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "web/WebExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

// The whole export: person grid, ordered list (already in group order), pages.
int runExport(const QString &photos, const QString &site, bool perName)
{
    // The export takes an absolute output folder, and the grid absolute photo paths.
    const QString dir = QFileInfo(photos).absoluteFilePath(), out = QFileInfo(site).absoluteFilePath();
    bench::answerBoxesByDefault();
    QDir().mkpath(out);
    const QStringList files = photoFiles(dir);
    FlexGridModel grid;
    grid.setCols(7);
    grid.setRows(int(files.size()) + 1);
    QStringList entries;
    const int n = int(files.size());
    for (int i = 0; i < n; ++i) {
        // Persons listed by group: group g holds persons g * n / 40 onward.
        const int g = i * 40 / n;
        const QString nom = QStringLiteral("Nom%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString prenom = QStringLiteral("Prénom%1").arg(i);
        const QString groupe = QStringLiteral("Classe %1").arg(g, 2, 10, QLatin1Char('0'));
        grid.setTextMatrix(i + 1, 0, nom);
        grid.setTextMatrix(i + 1, 1, prenom);
        grid.setTextMatrix(i + 1, 2, groupe);
        grid.setTextMatrix(i + 1, 3, QStringLiteral("élève n° %1").arg(i));
        grid.setTextMatrix(i + 1, 4, files[i]);
        entries << OrderedEntry::write({perName ? nom : groupe}, nom, prenom, 0);
    }
    const SchoolWebExport pages(grid, entries, out, QStringLiteral("Visagerie de l'école\r\nAnnée 2026"), perName ? 1 : 3);

    web::WebJobResult r;
    const Watched w = watchJob([&] { r = web::HTML_Export_Pages(pages.input); });
    if (r.status != web::WebJobResult::Written) {
        std::fprintf(stderr, "export failed (%d): %s %s\n", int(r.status), qPrintable(r.errorFile), qPrintable(r.errorText));
        return 1;
    }
    std::fprintf(stderr, "longest gap %.3f s, after: %s\n", w.longestGap / 1e6, qPrintable(w.after));
    return printPhase(w.elapsed, r.pages.size(), {w.cpu, w.longestGap});
}

struct Measure {
    const char *what;
    const char *mode;
    Phase best;
    std::vector<double> ratios;
    qint64 longestGap = 0;
};

// Runs each export beside the floor `rounds` times, taking turns; false when a phase failed.
bool measure(const QString &photos, const QString &work, std::vector<Measure> &runs, Phase &floor, int rounds)
{
    const QString floorOut = work + "/floor", siteOut = work + "/site";
    for (int round = 0; round < rounds; ++round) {
        for (Measure &m : runs) {
            QDir(floorOut).removeRecursively();
            const Phase f = runPhase({"--floor", photos, floorOut});
            QDir(floorOut).removeRecursively();
            QDir(siteOut).removeRecursively();
            const Phase e = runPhase({m.mode, photos, siteOut});
            QDir(siteOut).removeRecursively();
            if (!f.ok || !e.ok)
                return false;
            best(floor, f);
            best(m.best, e);
            m.ratios.push_back(e.seconds / f.seconds);
            m.longestGap = std::max(m.longestGap, e.gapMicroseconds);
        }
    }
    return true;
}

bool report(const Phase &floor, const std::vector<Measure> &runs)
{
    std::printf("Floor (cp -r of the photos, then sync -f): best %.3f s\n", floor.seconds);
    bool met = true;
    for (const Measure &m : runs) {
        const double ratio = median(m.ratios);
        std::printf("%s: best %.3f s (processor %.3f s), median ratio to the floor run beside it %.2fx, "
                    "longest gap %.3f s, peak %ld KB, %lld pages\n",
                    m.what, m.best.seconds, m.best.cpuSeconds, ratio, m.longestGap / 1e6, m.best.peakKb,
                    (long long)m.best.bytes);
        const bool fast = ratio <= 2, answers = m.longestGap < 500000, small = m.best.peakKb < 100 * 1024;
        std::printf("Target: at most 2x the floor: %s; no gap of 0.5 s: %s; peak under 100 MB: %s\n",
                    fast ? "met" : "NOT met", answers ? "met" : "NOT met", small ? "met" : "NOT met");
        met = met && fast && answers && small;
    }
    return met;
}

// On the disk of the working folder (the system's temporary folder may be a memory file system).
QString benchBase()
{
    return qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto number = [&args](int i, int fallback) { return numberArg(args, i, fallback); };
    const std::optional<int> phase = runMode(
        args, {copyFloorMode(),
               {"--groups", 2, [](const QStringList &a) { return runExport(a[0], a[1], false); }},
               {"--names", 2, [](const QStringList &a) { return runExport(a[0], a[1], true); }},
               {"--photos", 1,
                [&](const QStringList &a) {
                    QDir().mkpath(a[0]);
                    writePhotos(a[0], number(3, 1000), number(4, 80));
                    return 0;
                }},
               {"--camera", 1, [&](const QStringList &a) {
                    QDir().mkpath(a[0]);
                    writeCameraPhotos(a[0], number(3, 900), true);
                    return 0;
                }}});
    if (phase)
        return *phase;

    const bool camera = args.size() > 1 && args[1] == "--camera-school";
    QTemporaryDir dir(benchBase() + "/bench_web-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    std::vector<Measure> runs;
    if (camera) {
        writeCameraPhotos(photos, number(2, 900), true);
        runs.push_back({"Camera photos, a page per group (40 groups)", "--groups", {}, {}, 0});
    } else {
        writePhotos(photos, number(1, 1000), number(2, 80));
        runs.push_back({"A page per group (40 groups)", "--groups", {}, {}, 0});
        runs.push_back({"A page per name (with index.htm)", "--names", {}, {}, 0});
    }
    Phase floor;
    if (!measure(photos, dir.path(), runs, floor, camera ? 3 : 5))
        return 1;
    return report(floor, runs) ? 0 : 1;
}
