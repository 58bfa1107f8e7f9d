// Benchmark of the web export: 1,000 persons, each with a distinct JPEG photo of about 80 KB,
// 4 photos a row, two fields under every name. Two runs: a page per group over 40 groups, and a
// page per name (1,000 pages and "index.htm"). Prints each run's wall time and peak memory, and
// the floor: the time to merely copy the same photo files once into a folder. Each measured phase
// runs in a fresh process of this program, so its peak memory (VmHWM) is its own.
#include "BenchPhotos.h"
#include "editing/sort/OrderedPersonList.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "web/WebExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    const QDir d(path);
    for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        total += fi.isDir() ? folderBytes(fi.filePath()) : fi.size();
    return total;
}

// The floor: copies every photo once into `out`.
int runCopyFloor(const QString &dir, const QString &out)
{
    QElapsedTimer t;
    t.start();
    QDir().mkpath(out);
    for (const QString &f : photoFiles(dir))
        if (!QFile::copy(f, out + u'/' + QFileInfo(f).fileName()))
            return 1;
    std::printf("%lld %ld %lld\n", (long long)t.nsecsElapsed() / 1000, peakKb(), (long long)folderBytes(out));
    return 0;
}

// The whole export: person grid, ordered list (already in group order), pages.
int runExport(const QString &dir, const QString &out, bool perName)
{
    QElapsedTimer t;
    t.start();
    setMsgBoxHandler([](const QString &, int style, const QString &) { return defaultMsgBoxAnswer(style); });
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
        entries << EntreeTri::compose({perName ? nom : groupe}, nom, prenom, 0);
    }
    web::WebExportSettings s;
    s.columnNames = {"Nom", "Prénom", "Classe", "Numéro", "Photo"};
    s.flgNameCol = {{"Classe", QString(), "þ"}, {"Numéro", QString(), "þ"}};
    s.lblNbrEtq = 4;
    s.cboTri[0] = perName ? 1 : 3;
    s.chkTri[0] = 1;
    s.txtTitre = QStringLiteral("Visagerie de l'école\r\nAnnée 2026");
    s.txtDirWWW = out;
    web::WebJobInput in;
    in.settings = &s;
    in.persons = &grid;
    in.entries = entries;
    in.boardPath = QStringLiteral("/bench/Ecole.obz");
    in.names = persons::NameFormatOptions::fromValues("1", "1", QString());
    const web::WebJobResult r = web::HTML_Export_Pages(in);
    if (r.status != web::WebJobResult::Written) {
        std::fprintf(stderr, "export failed: %s %s\n", qPrintable(r.errorFile), qPrintable(r.errorText));
        return 1;
    }
    std::printf("%lld %ld %lld\n", (long long)t.nsecsElapsed() / 1000, peakKb(), (long long)r.pages.size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == "--floor")
        return runCopyFloor(args[2], args[3]);
    if (args.size() >= 4 && (args[1] == "--groups" || args[1] == "--names"))
        return runExport(args[2], args[3], args[1] == "--names");

    const int count = args.size() > 1 ? args[1].toInt() : 1000;
    const int targetKb = args.size() > 2 ? args[2].toInt() : 80;
    QTemporaryDir dir(QDir::tempPath() + "/bench_web-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    writePhotos(dir.path(), count, targetKb);
    const QString floorOut = dir.filePath("floor"), siteOut = dir.filePath("site");
    Phase floor, groups, names;
    floor.seconds = groups.seconds = names.seconds = 1e9;
    for (int run = 0; run < 5; ++run) {
        Phase f = runPhase({"--floor", dir.path(), floorOut});
        QDir(floorOut).removeRecursively();
        Phase g = runPhase({"--groups", dir.path(), siteOut});
        QDir(siteOut).removeRecursively();
        Phase n = runPhase({"--names", dir.path(), siteOut});
        QDir(siteOut).removeRecursively();
        if (f.seconds < floor.seconds)
            floor = f;
        if (g.seconds < groups.seconds)
            groups = g;
        if (n.seconds < names.seconds)
            names = n;
    }
    std::printf("Floor (copy the photos once): %.3f s, peak %ld KB\n", floor.seconds, floor.peakKb);
    const struct {
        const char *what;
        const Phase &p;
    } runs[] = {{"A page per group (40 groups)", groups}, {"A page per name (with index.htm)", names}};
    for (const auto &r : runs) {
        std::printf("%s: %.3f s (%.2fx the floor), peak %ld KB, %lld pages\n", r.what, r.p.seconds,
                    r.p.seconds / floor.seconds, r.p.peakKb, (long long)r.p.bytes);
        std::printf("Target: under 3 s: %s; under 3x the floor: %s; peak under 200 MB: %s\n",
                    r.p.seconds < 3 ? "met" : "NOT met", r.p.seconds < 3 * floor.seconds ? "met" : "NOT met",
                    r.p.peakKb < 200 * 1024 ? "met" : "NOT met");
    }
    return 0;
}
