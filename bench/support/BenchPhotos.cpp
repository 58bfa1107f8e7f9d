/*
 * Generates folders of JPEG photos close to a wanted size, times the plainest ways to read and
 * copy them, and measures the process's own processor time and memory. The writers tune the pixel
 * size or the grain on trial pictures made by `photo`, then fill the folder with names that
 * `photoFiles` lists again in number order. The floors print their result with `printPhase`.
 * `runPhase` starts this same program again and parses that line, and `best` and `median` reduce
 * repeated runs.
 */
#include "BenchPhotos.h"

#include "BenchMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ombrix::bench {

// Counts the time of all the process's threads together, so over an interval it can exceed the
// elapsed time. Only the difference between two calls has a meaning.
qint64 cpuMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// VmHWM is read first because `resetPeakKb` can lower it. The fallback, `ru_maxrss`, is also in
// kilobytes on Linux.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Restarts the peak, so that a later `peakKb` tells what the next step reached. Free heap pages go
// back to the system first, otherwise they would still count in the new starting figure, which is
// returned. Where `clear_refs` can't be opened, the old peak stays.
long resetPeakKb()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return residentKb();
}

// The same arguments draw the same pixels, as the generator is seeded with `seed`. One random
// value from 0 to `noise` - 1 is added to all three channels of a pixel; more of it compresses
// less well, which is how callers steer the file size.
QByteArray photo(int w, int h, int seed, int quality, int noise)
{
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = noise > 0 ? int(rng.bounded(noise)) : 0;
            line[x] = qRgb((x + seed * 3 + n) & 255, (y * 2 + seed + n) & 255, ((x ^ y) + n) & 255);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

namespace {
// Writes photoNNNNN.jpg, photos 0 to count - 1 (quality 85); returns their total bytes.
qint64 writeEach(const QString &dir, int count, int w, int h, int noise)
{
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        // The index is the seed, which makes the pictures differ.
        const QByteArray b = photo(w, h, i, 85, noise);
        total += b.size();
        QFile f(QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write(b);
    }
    return total;
}
} // namespace

qint64 writePhotos(const QString &dir, int count, int targetKb)
{
    std::printf("Generating %d distinct JPEG photos of about %d KB in %s ...\n", count, targetKb, qPrintable(dir));
    // Find a size that gives about targetKb at quality 85.
    int w = 400, h = 300;
    // The bytes grow roughly with the pixels, thus with the square of the width, hence the square
    // root: 25 KB measured for 100 wanted turns 400 x 300 into 800 x 600. It stops within 5 % or
    // after eight corrections.
    for (int i = 0; i < 8; ++i) {
        const double kb = photo(w, h, 1, 85).size() / 1024.0;
        if (std::abs(kb - targetKb) < targetKb * 0.05)
            break;
        w = std::max(16, int(w * std::sqrt(targetKb / kb)));
        h = w * 3 / 4;
    }
    const qint64 total = writeEach(dir, count, w, h, 48);
    std::printf("Photos: %d of %dx%d pixels, %.1f KB on average, %.1f MB in all\n", count, w, h,
                total / 1024.0 / count, total / 1048576.0);
    return total;
}

qint64 writeSizedPhotos(const QString &dir, int count, int w, int h, int targetKb)
{
    std::printf("Generating %d distinct %d x %d JPEG photos of about %d KB in %s ...\n", count, w, h, targetKb,
                qPrintable(dir));
    // The grain that gives about targetKb at quality 85 (the size grows with it).
    int low = 0, high = 255, noise = 48;
    // A binary search over the grain, the pixel size being fixed: 127 first, then 63 if that was
    // too heavy or 191 if too light. When no grain comes within 3 %, the last one tried is used.
    for (int i = 0; i < 10 && low < high; ++i) {
        noise = (low + high) / 2;
        const double kb = photo(w, h, 1, 85, noise).size() / 1024.0;
        if (std::abs(kb - targetKb) < targetKb * 0.03)
            break;
        if (kb < targetKb)
            low = noise + 1;
        else
            high = noise - 1;
    }
    const qint64 total = writeEach(dir, count, w, h, noise);
    std::printf("Photos: %d of %dx%d pixels (grain %d), %.1f KB on average, %.1f MB in all\n", count, w, h, noise,
                total / 1024.0 / count, total / 1048576.0);
    return total;
}

qint64 writeCameraPhotos(const QString &dir, int count, bool links)
{
    std::printf("Generating %d camera photos of 3 to 8 MB in %s ...\n", count, qPrintable(dir));
    // Bytes per pixel of the grain at quality 92, measured on a small picture: the size of a
    // picture of this grain grows with its pixels.
    const int quality = 92, noise = 96;
    const double perPixel = double(photo(800, 600, 7, quality, noise).size()) / (800 * 600);
    QStringList distinct;
    for (int mb = 3; mb <= 8; ++mb) {
        const double pixels = mb * 1048576.0 / perPixel;
        // Width of a 4:3 picture with that many pixels: 3,000,000 pixels give 2000 x 1500.
        const int w = int(std::sqrt(pixels * 4 / 3));
        const QByteArray bytes = photo(w, w * 3 / 4, mb, quality, noise);
        const QString path = QDir(dir).filePath(QStringLiteral("source%1.jpg").arg(mb));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        distinct << path;
        std::printf("  %d x %d pixels: %.1f MB\n", w, w * 3 / 4, bytes.size() / 1048576.0);
    }
    qint64 total = 0;
    // The six sources are taken in turn, so photo 6 has the bytes of photo 0. With `links` the
    // photos are hard links and share the sources' disk blocks, while `total` still counts each at
    // its full size.
    for (int i = 0; i < count; ++i) {
        const QString source = distinct[i % distinct.size()];
        const QString target = QDir(dir).filePath(QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        const bool made = links ? ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0
                                : QFile::copy(source, target);
        if (!made)
            std::fprintf(stderr, "cannot make %s\n", qPrintable(target));
        total += QFileInfo(source).size();
    }
    // Linked photos keep their data, which lives until its last name goes. Left in place, the
    // sources would be listed by `photoFiles` too.
    for (const QString &s : distinct)
        QFile::remove(s);
    std::printf("Photos: %d, %.1f MB on average, %.2f GB in all\n", count, total / 1048576.0 / count,
                total / 1073741824.0);
    return total;
}

// A negative `count` lists every photo. The zero-padded numbers make the name order the number
// order.
QStringList photoFiles(const QString &dir, int count)
{
    QStringList files;
    for (const QString &name : QDir(dir).entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
        if (count >= 0 && files.size() >= count)
            break;
        files.append(dir + "/" + name);
    }
    return files;
}

int runFloor(const QString &dir, const QString &out, bool sync, int count)
{
    QElapsedTimer t;
    t.start();
    QFile target(out);
    if (!target.open(QIODevice::WriteOnly))
        return 1;
    qint64 total = 0;
    for (const QString &f : photoFiles(dir, count)) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray b = in.readAll();
        total += b.size();
        target.write(b);
    }
    // Empties the buffer of `QFile` into the kernel; without it `fdatasync` would miss the bytes
    // still held there.
    target.flush();
    if (sync)
        ::fdatasync(target.handle());
    target.close();
    return printPhase(t.nsecsElapsed() / 1000, total);
}

// Adds up file lengths through the subfolders, not the disk blocks they occupy.
qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    const QDir d(path);
    for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        total += fi.isDir() ? folderBytes(fi.filePath()) : fi.size();
    return total;
}

int runCopyFloor(const QString &dir, const QString &out)
{
    QElapsedTimer t;
    t.start();
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), dir, out}) != 0)
        return 1;
    // `cp` may return while its data is still in the page cache; this waits for the file system
    // holding `out`, within the measured time.
    if (QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), out}) != 0)
        return 1;
    return printPhase(t.nsecsElapsed() / 1000, folderBytes(out));
}

// A new process gives the phase a peak memory and processor time of its own. There is no time
// limit on the wait. The whole standard output is split on spaces, so anything a phase prints
// before its line would shift the figures.
Phase runPhase(const QStringList &args)
{
    QProcess p;
    // OMBRIX_BENCH_VERBOSE set: what the phase tells on stderr shows (its failure is told there too).
    if (qEnvironmentVariableIsSet("OMBRIX_BENCH_VERBOSE"))
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
    Phase r;
    if (p.exitCode() == 0 && f.size() >= 3) {
        r.seconds = f[0].toLongLong() / 1e6;
        r.peakKb = f[1].toLong();
        r.bytes = f[2].toLongLong();
        if (f.size() >= 4)
            r.cpuSeconds = f[3].toLongLong() / 1e6;
        if (f.size() >= 5)
            r.gapMicroseconds = f[4].toLongLong();
        // Starts at the fourth figure, so `more` repeats the processor time and the gap: "1500000
        // 20480 3000 900000 4000" gives 1.5 s, 0.9 s of processor time and `more` = {900000,
        // 4000}.
        for (qsizetype k = 3; k < f.size(); ++k)
            r.more.push_back(f[k].toLongLong());
        r.ok = true;
    } else {
        std::fprintf(stderr, "phase %s failed: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
    }
    return r;
}

// Each megabyte gets new random bytes, which don't compress. Success means the system accepted the
// data, not that it reached the disk.
bool writeRandomFile(const QString &path, int megabytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < megabytes; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        if (f.write(block) != block.size())
            return false;
    }
    return f.flush();
}

// Keeps the fastest successful run; a failed one never replaces `kept`, and a tie leaves the
// earlier.
void best(Phase &kept, const Phase &p)
{
    if (p.ok && (!kept.ok || p.seconds < kept.seconds))
        kept = p;
}

// Takes a copy because it sorts. An even count gives the upper middle value: 3 for {1, 2, 3, 4}.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace ombrix::bench
