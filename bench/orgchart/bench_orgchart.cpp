// A board of 10,000 persons in 50 groups, with photos: the default tree of the group column built,
// saved and reloaded (target under 2 s), then the viewer's drawing fitted to a 1240 x 880 view and
// after each of three zooms (target under 1 s each).
//   bench_orgchart [persons] [groups]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchMain.h"
#include "BenchPhotos.h"
#include "OrgBenchBoard.h"
#include "core/board/BoardDocument.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/OrgChartDrawing.h"
#include "outputs/views/orgchart/OrgZoom.h"

using namespace ombrix;
using namespace ombrix::orgchart;

namespace {
bool report(const char *what, double seconds, double target)
{
    const bool ok = seconds < target;
    std::printf("%-40s %7.3f s  (target < %.0f s) %s\n", what, seconds, target, ok ? "ok" : "OVER");
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    const int persons = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int groups = argc > 2 ? std::atoi(argv[2]) : 50;
    QTemporaryDir dir;
    const int photoCount = 400;
    for (int i = 0; i < photoCount; ++i) {
        QFile f(dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
        if (f.open(QIODevice::WriteOnly))
            f.write(bench::photo(120, 160, i, 80));
    }

    Board b;
    bench::makeOrgBoard(b, persons, groups, QStringLiteral("Service"), [&](int i) {
        return dir.filePath(QStringLiteral("photo%1.jpg").arg(i % photoCount, 5, 10, QLatin1Char('0')));
    });
    b.setFichier_Courant(dir.filePath("Grand visagerie.obz"));
    if (!b.saveFile())
        return 2;
    std::printf("%d persons, %d groups, %d photos\n", persons, groups, photoCount);

    bool ok = true;
    QElapsedTimer t;
    t.start();
    const OrgTree tree = defaultTree(b.DocXML(), b.Fichier_Courant(), 2);
    const double built = t.nsecsElapsed() / 1e9;
    saveChart(b, 2, tree);
    const double saved = t.nsecsElapsed() / 1e9;
    const LoadedChart loaded = loadChart(b, 2); // the editor's reload: the stored chart read back
    std::printf("  built %.3f s, saved %.3f s, chart read %.3f s\n", built, saved - built,
                t.nsecsElapsed() / 1e9 - saved);
    ok &= report("default tree, save, reload", t.nsecsElapsed() / 1e9, 2);
    // The board file read back whole, for reference (the board's own load, not the chart's).
    t.restart();
    Board reread;
    reread.loadFile(b.Fichier_Courant());
    std::printf("  board file read back: %.3f s\n", t.nsecsElapsed() / 1e9);
    std::printf("  %d nodes, consistent: %s\n", loaded.tree.nodeCount(), loaded.consistent ? "yes" : "no");

    PhotoCache photos;
    DrawInputs in;
    in.doc = &reread.DocXML();
    in.k = 2;
    in.size = chartSize(reread.DocXML(), 2);
    in.photos = &photos;
    in.personBoxPixels = 1280 / 5;
    const QSize view(1240, 880);
    QSize chart = view;
    const struct {
        const char *what;
        double factor;
    } steps[] = {{"fitted drawing", 1.0}, {"zoom in", 2.0}, {"zoom in again", 2.0}, {"zoom out", 0.8}};
    bool drawn = true;
    for (const auto &s : steps) {
        t.restart();
        const ZoomResult r = zoom(view, chart, s.factor, [&](QSize size) { return !renderChart(size, in).isNull(); });
        chart = r.chart;
        ok &= report(s.what, t.nsecsElapsed() / 1e9, 1);
        std::printf("  chart %d x %d px, drawn: %s\n", chart.width(), chart.height(), r.drawn ? "yes" : "no");
        drawn = drawn && r.drawn;
    }
    return bench::benchExit(loaded.consistent && drawn, ok);
}
