// Speed and memory of the batch processing: photos of 3000 x 2000 renamed (file name and a column)
// and resized to 800 x 600 under 500 KB at compression 40, from the grid's photo column.
//   floor: decode each photo, scale it to 800 x 600 and encode that once (in memory).
// Targets: the batch under 1.5 x the floor, and a peak under 300 MB that does not grow with the
// count (the batch is run on 25 and on 100 photos).
// Each phase runs in a fresh process of this program, so that its peak memory is its own.
// Usage: bench_batch [count]   (default 100; prints the figures; exits 1 when a target is missed)
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "photos/picture/DIBSection.h"
#include "photos/picture/JpegWriter.h"
#include "photos/picture/PictureFile.h"
#include "photos/BatchRename.h"
#include "platform/grid/FlexGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace ombrix;

namespace {

int floorPhase(const QString &dir, int count)
{
    QElapsedTimer t;
    t.start();
    const qint64 cpu0 = bench::cpuMicroseconds();
    qint64 bytes = 0;
    for (const QString &f : bench::photoFiles(dir, count)) {
        const photo::LoadedPicture p = photo::loadPicture(f);
        if (p.picture.isNull())
            return 1;
        photo::cDIBSection dib;
        dib.CreateFromPicture(p.picture.scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        bytes += photo::encodeJpeg(dib, 40).size();
    }
    return bench::printPhase(t.nsecsElapsed() / 1000, bytes, {bench::cpuMicroseconds() - cpu0});
}

int batchPhase(const QString &dir, int count)
{
    const QStringList files = bench::photoFiles(dir, count);
    FlexGridModel grid;
    grid.setRows(int(files.size()) + 1);
    grid.setCols(7);
    QDomDocument doc;
    QString xml = QStringLiteral("<DONNEES><COL NameCOL=\"Nom\"/><COL NameCOL=\"Prénom\"/>");
    for (int i = 0; i < files.size(); ++i) {
        const QString nom = QStringLiteral("Eleve%1").arg(i);
        grid.setTextMatrix(i + 1, 0, nom);
        grid.setTextMatrix(i + 1, 1, QStringLiteral("P"));
        grid.setTextMatrix(i + 1, 4, files[i]);
        xml += QStringLiteral("<UTILISATEUR NOM_COMPLET=\"%1*P\"><Col4>%2</Col4></UTILISATEUR>").arg(nom, files[i]);
    }
    doc.setContent(xml + QStringLiteral("</DONNEES>"));
    QDir().mkpath(dir + QStringLiteral("/sortie"));
    photos::BatchSettings s;
    s.columnNames = photos::boardColumnNames(doc);
    s.destFolder = dir + QStringLiteral("/sortie");
    // The dialog's defaults: 800 x 600 along the width (800 x 533 for these photos), 500 KB, 40.
    photos::BatchHooks h;
    h.grid = &grid;
    h.doc = &doc;
    QElapsedTimer t;
    t.start();
    const qint64 cpu0 = bench::cpuMicroseconds();
    const photos::BatchResult r = photos::RenameFilePic(s, photos::gridPhotoList(grid), h);
    const qint64 us = t.nsecsElapsed() / 1000;
    if (!r.failures.isEmpty() || r.written.size() != files.size())
        return 1;
    qint64 bytes = 0;
    for (const QString &w : r.written)
        bytes += QFileInfo(w).size();
    const qint64 cpu = bench::cpuMicroseconds() - cpu0;
    bench::printPhase(us, bytes, {cpu});
    QDir(dir + QStringLiteral("/sortie")).removeRecursively();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase =
        bench::runMode(args, {{"floor", 2, [](const QStringList &a) { return floorPhase(a[0], a[1].toInt()); }},
                              {"batch", 2, [](const QStringList &a) { return batchPhase(a[0], a[1].toInt()); }}});
    if (phase)
        return *phase;

    const int count = args.size() >= 2 ? std::max(2, args[1].toInt()) : 100;
    QTemporaryDir dir;
    for (int i = 0; i < count; ++i) {
        QFile f(dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write(bench::photo(3000, 2000, i + 1, 85));
    }
    const QString n = QString::number(count), quarter = QString::number(std::max(1, count / 4));
    const bench::Phase floor = bench::runPhase({QStringLiteral("floor"), dir.path(), n});
    const bench::Phase batch = bench::runPhase({QStringLiteral("batch"), dir.path(), n});
    const bench::Phase small = bench::runPhase({QStringLiteral("batch"), dir.path(), quarter});
    std::printf("floor (decode, scale to 800 x 600, encode) of %d photos of 3000 x 2000: %.2f s, peak %.1f MB\n", count,
                floor.seconds, floor.peakKb / 1024.0);
    std::printf("batch of %d photos: %.2f s (processor %.2f s), peak %.1f MB, %.1f KB a file on average (%.2f x the floor)\n",
                count, batch.seconds, batch.cpuSeconds, batch.peakKb / 1024.0, batch.bytes / 1024.0 / count,
                floor.seconds > 0 ? batch.seconds / floor.seconds : 0.0);
    std::printf("batch of %s photos: %.2f s, peak %.1f MB\n", qPrintable(quarter), small.seconds, small.peakKb / 1024.0);
    bool met = true;
    if (batch.seconds >= 1.5 * floor.seconds) {
        std::printf("  target missed: under 1.5 x the floor\n");
        met = false;
    }
    if (batch.peakKb >= 300 * 1024 || batch.peakKb > small.peakKb + 20 * 1024) {
        std::printf("  target missed: a peak under 300 MB that does not grow with the count\n");
        met = false;
    }
    return bench::benchExit(floor.ok && batch.ok && small.ok, met);
}
