// Benchmark of the photo viewer ("Visualiser la photographie") with camera and phone photos: its
// peak memory (VmHWM of a fresh process: the window opened, shown, then maximised) with a photo of
// 12 megapixels (4000 x 3000) and one of 108 megapixels (12000 x 9000), both grainy as a camera's
// photos are (a few MB to a few tens of MB), and with no photo at all for the floor of the window
// itself. Each case runs five times; the medians are compared.
//
// Target: the peak with 108 megapixels within 1.2x the peak with 12 megapixels.
//
// Run: build/bin/bench_viewer_memory [shrink]   (QT_QPA_PLATFORM=offscreen is set when no display is given;
// a shrink of n divides both photos' sides by n)
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "photos/viewer/forms/FrmVisuPic.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

constexpr int kRuns = 5;

// The viewer opened on `path` as the main window opens it, shown, then maximised; prints
// "microseconds peakKb bytes" (bytes: the picture's pixels shown).
int runViewer(int argc, char **argv, const QString &path)
{
    QApplication app(argc, argv);
    QElapsedTimer t;
    t.start();
    photos::FrmVisuPic viewer(QStringLiteral("Photo"), QStringLiteral("Banc"), path, QSize(1280, 1024));
    viewer.show();
    QApplication::processEvents();
    const bool shown = path.isEmpty() || !viewer.picVisu()->pixmap().isNull();
    viewer.showMaximized();
    QApplication::processEvents();
    const qint64 elapsed = t.nsecsElapsed() / 1000;
    if (!shown || (!path.isEmpty() && viewer.picVisu()->pixmap().isNull())) {
        std::fprintf(stderr, "the viewer shows no picture for %s\n", qPrintable(path));
        return 1;
    }
    const QSize p = viewer.picVisu()->pixmap().size();
    return bench::printPhase(elapsed, qint64(p.width()) * p.height() * 4);
}

struct Median {
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
};

Median medianOf(const QString &path)
{
    QList<double> seconds;
    QList<long> peaks;
    for (int i = 0; i < kRuns; ++i) {
        const Phase p = runPhase(path.isEmpty() ? QStringList{"--view"} : QStringList{"--view", path});
        if (!p.ok)
            return {};
        seconds << p.seconds;
        peaks << p.peakKb;
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(peaks.begin(), peaks.end());
    return {seconds[kRuns / 2], peaks[kRuns / 2], true};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 2 && QByteArray(argv[1]) == "--view")
        return runViewer(argc, argv, argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());

    QCoreApplication app(argc, argv);
    // A check run shrinks both photos (the figures then speak of smaller photos).
    const int shrink = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    QTemporaryDir dir;
    struct Case {
        const char *name;
        int w, h;
        QString path;
    } cases[] = {{"12 megapixels", 4000 / shrink, 3000 / shrink, {}}, {"108 megapixels", 12000 / shrink, 9000 / shrink, {}}};
    for (Case &c : cases) {
        std::printf("Writing a grainy %d x %d photo ...", c.w, c.h);
        std::fflush(stdout);
        const QByteArray bytes = photo(c.w, c.h, 7, 92, 96);
        c.path = dir.filePath(QStringLiteral("photo-%1x%2.jpg").arg(c.w).arg(c.h));
        QFile f(c.path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
        std::printf(" %.1f MB\n", bytes.size() / 1048576.0);
    }
    const Median none = medianOf(QString());
    const Median small = medianOf(cases[0].path);
    const Median large = medianOf(cases[1].path);
    if (!none.ok || !small.ok || !large.ok)
        return 1;
    std::printf("Viewer without a photo: peak %ld KB, %.3f s (medians of %d runs)\n", none.peakKb, none.seconds, kRuns);
    std::printf("Viewer, 12 megapixels:  peak %ld KB, %.3f s\n", small.peakKb, small.seconds);
    std::printf("Viewer, 108 megapixels: peak %ld KB, %.3f s\n", large.peakKb, large.seconds);
    const double ratio = double(large.peakKb) / double(small.peakKb);
    std::printf("108 megapixels against 12: %.3fx the peak (target 1.2x): %s\n", ratio, ratio <= 1.2 ? "met" : "NOT met");
    return 0;
}
