// Speed and memory of the photo work.
//   retouch: the retouch save of a 4000 x 3000 JPEG (crop, grey, one quarter turn, final resize
//            under 500 KB), measured from the loaded photo to the written file; target under 1 s
//            and 400 MB peak (the peak counts the loaded photo too).
//   redim:   Redimensionner of a noisy 1600 x 1200 photo from quality 100 to a 100 KB limit: the
//            passes and the time.
// Each phase runs in a fresh process of this program, so that its peak memory is its own.
// Usage: bench_photo   (prints the figures; exits 1 when a target is missed)
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "photos/picture/PictureFile.h"
#include "photos/picture/Redimensionner.h"
#include "photos/RetouchSave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace ombrix;

namespace {

int retouchPhase(const QString &dir)
{
    const photo::LoadedPicture loaded = photo::loadPicture(dir + QStringLiteral("/grande.jpg"));
    if (loaded.picture.isNull())
        return 1;
    photos::RetouchSaveRequest r;
    r.fullPhoto = loaded.picture;
    photos::resetForPicture(r.state, loaded.picture.size());
    // The central 3000 x 2400 of the photo (twips of the full-size picture).
    r.state.Sel_Gauche = 500 * 15;
    r.state.Sel_Haut = 300 * 15;
    r.state.Sel_Largeur = 3000 * 15;
    r.state.Sel_Hauteur = 2400 * 15;
    r.state.Angle_Cumule = 90;
    r.grey = true;
    r.format = 1;
    r.folder = dir;
    r.nameBox = QStringLiteral("retouche.jpg");
    QElapsedTimer t;
    t.start();
    const qint64 cpu0 = bench::cpuMicroseconds();
    const photos::RetouchSaveResult out = photos::Enregistrer_Photo(r);
    const qint64 us = t.nsecsElapsed() / 1000;
    const qint64 cpu = bench::cpuMicroseconds() - cpu0;
    if (!out.written())
        return 1;
    return bench::printPhase(us, QFileInfo(out.target).size(), {cpu});
}

int redimPhase(const QString &dir)
{
    QElapsedTimer t;
    t.start();
    const qint64 cpu0 = bench::cpuMicroseconds();
    const photo::RedimOutcome out = photo::Redimensionner(dir + QStringLiteral("/bruit.jpg"), 0, 0,
                                                          dir + QStringLiteral("/bruit-100k.jpg"), 100, true, false, 100);
    const qint64 us = t.nsecsElapsed() / 1000;
    const qint64 cpu = bench::cpuMicroseconds() - cpu0;
    QStringList q;
    for (int v : out.qualities)
        q << QString::number(v);
    QFile report(dir + QStringLiteral("/passes.txt"));
    report.open(QIODevice::WriteOnly);
    report.write(QStringLiteral("%1 passes (qualities %2): %3\n")
                     .arg(out.qualities.size())
                     .arg(q.join(QStringLiteral(", ")),
                          out.written() ? QStringLiteral("written at quality %1").arg(out.quality)
                                        : QStringLiteral("limit out of reach, no file written"))
                     .toUtf8());
    return bench::printPhase(us, out.bytes, {cpu});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase =
        bench::runMode(args, {{"retouch", 1, [](const QStringList &a) { return retouchPhase(a[0]); }},
                              {"redim", 1, [](const QStringList &a) { return redimPhase(a[0]); }}});
    if (phase)
        return *phase;

    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("grande.jpg")));
        f.open(QIODevice::WriteOnly);
        f.write(bench::photo(4000, 3000, 1, 90));
    }
    {
        QImage noisy(1600, 1200, QImage::Format_RGB32);
        QRandomGenerator rng(11);
        for (int y = 0; y < noisy.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(noisy.scanLine(y));
            for (int x = 0; x < noisy.width(); ++x) {
                // A smooth scene with sensor noise of +/- 24 on each channel.
                auto n = [&rng](int v) { return std::clamp(v + int(rng.bounded(49)) - 24, 0, 255); };
                line[x] = qRgb(n(x * 255 / 1600), n(y * 255 / 1200), n(128 + (x - y) / 16));
            }
        }
        noisy.save(dir.filePath(QStringLiteral("bruit.jpg")), "JPG", 100);
    }
    bool met = true;
    const bench::Phase retouch = bench::runPhase({QStringLiteral("retouch"), dir.path()});
    std::printf("retouch save of a 4000 x 3000 JPEG: %.3f s (processor %.3f s), peak %.1f MB, file %lld bytes\n",
                retouch.seconds, retouch.cpuSeconds, retouch.peakKb / 1024.0, (long long)retouch.bytes);
    if (retouch.seconds >= 1.0 || retouch.peakKb >= 400 * 1024) {
        std::printf("  target missed: under 1 s and 400 MB\n");
        met = false;
    }
    const bench::Phase redim = bench::runPhase({QStringLiteral("redim"), dir.path()});
    std::printf("Redimensionner of a noisy 1600 x 1200 photo to 100 KB: %.3f s (processor %.3f s), file %lld bytes\n",
                redim.seconds, redim.cpuSeconds, (long long)redim.bytes);
    QFile passes(dir.filePath(QStringLiteral("passes.txt")));
    if (passes.open(QIODevice::ReadOnly))
        std::printf("  %s", passes.readAll().constData());
    return bench::benchExit(retouch.ok && redim.ok, met);
}
