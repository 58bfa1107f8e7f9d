// Benchmark of the web export: 1,000 persons, each with a distinct JPEG photo of about 80 KB,
// 4 photos a row, two fields under every name. Two runs: a page per group over 40 groups, and a
// page per name (1,000 pages and "index.htm"). Prints each run's wall time and peak memory, and
// the floor a user would compare them with: `cp -r` of the photos into a new folder on the same
// disk followed by one `sync -f` of it, measured in the same run. Each measured phase runs in a
// fresh process of this program, so its peak memory (VmHWM) is its own.
//
// Targets: each run at most 3x the floor, peak memory under 100 MB.
#include "BenchPhotos.h"
#include "sort/OrderedPersonList.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "web/WebExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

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
    // On the disk of the working folder (the system's temporary folder may be a memory file system).
    const QString base = qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath());
    QTemporaryDir dir(base + "/bench_web-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    writePhotos(photos, count, targetKb);
    const QString floorOut = dir.filePath("floor"), siteOut = dir.filePath("site");
    Phase floor, groups, names;
    floor.seconds = groups.seconds = names.seconds = 1e9;
    std::vector<double> ratioGroups, ratioNames;
    for (int run = 0; run < 5; ++run) {
        Phase f = runPhase({"--floor", photos, floorOut});
        QDir(floorOut).removeRecursively();
        Phase g = runPhase({"--groups", photos, siteOut});
        QDir(siteOut).removeRecursively();
        Phase n = runPhase({"--names", photos, siteOut});
        QDir(siteOut).removeRecursively();
        if (!f.ok || !g.ok || !n.ok)
            return 1;
        ratioGroups.push_back(g.seconds / f.seconds);
        ratioNames.push_back(n.seconds / f.seconds);
        if (f.seconds < floor.seconds)
            floor = f;
        if (g.seconds < groups.seconds)
            groups = g;
        if (n.seconds < names.seconds)
            names = n;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("Floor (cp -r of the photos, then sync -f): %.3f s\n", floor.seconds);
    const struct {
        const char *what;
        const Phase &p;
        double ratio;
    } runs[] = {{"A page per group (40 groups)", groups, median(ratioGroups)},
                {"A page per name (with index.htm)", names, median(ratioNames)}};
    for (const auto &r : runs) {
        std::printf("%s: best %.3f s, median ratio to the floor run beside it %.2fx, peak %ld KB, %lld pages\n",
                    r.what, r.p.seconds, r.ratio, r.p.peakKb, (long long)r.p.bytes);
        std::printf("Target: at most 3x the floor: %s; peak under 100 MB: %s\n", r.ratio <= 3 ? "met" : "NOT met",
                    r.p.peakKb < 100 * 1024 ? "met" : "NOT met");
    }
    return 0;
}
