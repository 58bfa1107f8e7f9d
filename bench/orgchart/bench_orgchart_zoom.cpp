// The org chart viewer on a class of 30 persons with camera photos of 12 megapixels (4000 x 3000,
// a few megabytes each, half of them stored turned with an EXIF orientation), opened and zoomed in
// 12 times, against the same board with photos of about 100 KB. Each board runs in a process of its
// own, so that its peak memory is its own.
// Targets: peak memory under 300 MB, each zoom under 0.5 s, and the large photos within 1.5 x of the
// small ones (time per zoom and peak memory).
//   bench_orgchart_zoom [large photo KB] [shrink of the large photos' sides]
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchMain.h"
#include "BenchPhotos.h"
#include "OrgBenchBoard.h"
#include "PhonePhotos.h"
#include "core/board/BoardDocument.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/forms/FrmOrgaView.h"

using namespace ombrix;
using namespace ombrix::orgchart;

namespace {
constexpr int kPersons = 30;
constexpr int kGroups = 3;
constexpr int kZooms = 12;

// Tags every other photo of `dir` with orientation 6, as a phone held upright writes it.
void tagHalf(const QString &dir)
{
    const QStringList files = bench::photoFiles(dir);
    for (int i = 1; i < files.size(); i += 2) {
        QFile f(files[i]);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = testsupport::withOrientationTag(f.readAll(), 6);
        f.close();
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
}

// The phase: the board of `dir`'s photos, the viewer opened at 1280 x 1024 and zoomed in 12 times.
// Prints "openMicroseconds peakKb zoomMicroseconds..." .
int runViewer(int argc, char **argv, const QString &dir)
{
    QApplication app(argc, argv);
    const QStringList photos = bench::photoFiles(dir);
    Board b;
    bench::makeOrgBoard(b, kPersons, kGroups, QStringLiteral("Classe"),
                        [&](int i) { return photos.value(i % std::max<qsizetype>(1, photos.size())); });
    b.setFichier_Courant(QDir(dir).filePath("visagerie.obz"));
    if (!b.saveFile() || !saveChart(b, 2, defaultTree(b.DocXML(), b.Fichier_Courant(), 2)))
        return 2;

    QElapsedTimer t;
    t.start();
    FrmOrgaView view(b, 2);
    view.setWindowState(Qt::WindowNoState);
    view.resize(1280, 1024);
    view.show();
    QApplication::processEvents();
    const qint64 open = t.nsecsElapsed() / 1000;
    QAction *zoomIn = view.findChild<QAction *>("ZoomIn");
    if (!zoomIn)
        return 3;
    QList<qint64> zooms;
    for (int z = 0; z < kZooms; ++z) {
        t.restart();
        zoomIn->trigger();
        QApplication::processEvents(); // the view paints what it shows
        zooms << t.nsecsElapsed() / 1000;
    }
    std::printf("%lld %ld", open, bench::peakKb());
    for (qint64 z : zooms)
        std::printf(" %lld", z);
    std::printf("\n");
    return 0;
}

struct Run {
    bool ok = false;
    double open = 0;
    long peakKb = 0;
    QList<double> zooms;
    double worst() const { return zooms.isEmpty() ? 0 : *std::max_element(zooms.begin(), zooms.end()); }
    double mean() const
    {
        double s = 0;
        for (double z : zooms)
            s += z;
        return zooms.isEmpty() ? 0 : s / zooms.size();
    }
};

Run runChild(const QString &dir)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("viewer"), dir});
    p.waitForFinished(-1);
    const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
    Run r;
    if (p.exitCode() != 0 || f.size() != 2 + kZooms) {
        std::fprintf(stderr, "viewer on %s failed (%d): %s\n", qPrintable(dir), p.exitCode(),
                     p.readAllStandardError().constData());
        return r;
    }
    r.open = f[0].toLongLong() / 1e6;
    r.peakKb = f[1].toLong();
    for (int i = 0; i < kZooms; ++i)
        r.zooms << f[2 + i].toLongLong() / 1e6;
    r.ok = true;
    return r;
}

void print(const char *what, const Run &r)
{
    std::printf("%-28s open %6.3f s, peak %6.1f MB, zooms (s):", what, r.open, r.peakKb / 1024.0);
    for (double z : r.zooms)
        std::printf(" %.3f", z);
    std::printf("\n%-28s worst zoom %.3f s, mean %.3f s\n", "", r.worst(), r.mean());
}
} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    if (argc > 2 && QByteArray(argv[1]) == "viewer")
        return runViewer(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    const int largeKb = argc > 1 ? std::atoi(argv[1]) : 4000;
    // A check run shrinks the large photos' sides (the figures then speak of smaller photos).
    const int shrink = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    QTemporaryDir large, small;
    bench::writeSizedPhotos(large.path(), kPersons, 4000 / shrink, 3000 / shrink, largeKb);
    tagHalf(large.path());
    bench::writePhotos(small.path(), kPersons, 100);
    tagHalf(small.path());
    std::printf("%d persons in %d groups, the viewer at 1280 x 1024, %d zooms in\n", kPersons, kGroups, kZooms);

    const Run big = runChild(large.path());
    const Run little = runChild(small.path());
    if (!big.ok || !little.ok)
        return 2;
    print("12 MP photos:", big);
    print("100 KB photos:", little);
    const double timeRatio = little.mean() > 0 ? big.mean() / little.mean() : 0;
    const double memoryRatio = little.peakKb > 0 ? double(big.peakKb) / little.peakKb : 0;
    std::printf("ratio 12 MP / 100 KB: zoom time %.2f x (mean), peak memory %.2f x\n", timeRatio, memoryRatio);
    const bool memoryOk = big.peakKb < 300 * 1024;
    const bool zoomOk = big.worst() < 0.5;
    // Times of a few milliseconds are compared with a floor of 10 ms, below which noise rules.
    const bool ratioOk = std::max(big.mean(), 0.01) / std::max(little.mean(), 0.01) < 1.5 && memoryRatio < 1.5;
    std::printf("peak memory under 300 MB: %s; each zoom under 0.5 s: %s; ratio under 1.5 x: %s\n",
                memoryOk ? "ok" : "OVER", zoomOk ? "ok" : "OVER", ratioOk ? "ok" : "OVER");
    return bench::benchExit(true, memoryOk && zoomOk && ratioOk);
}
