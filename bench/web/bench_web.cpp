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
// The same exports also run through the window, as a user starts them: the board document, the web
// settings read as the dialog reads them, the choice window over the dialog and its "Créer les
// pages", the runner the program installs (sorting and the ordered list), the live progress window
// and the end box; the time from the last person's count to the end box is reported too.
//
// Targets: each run at most 2x the floor, no gap of the event loop of 0.5 s, peak memory under 100 MB;
// through the window, the end box within 0.5 s of the last person's count and within twice the
// floor and half a second.
//
// Run: bench_web [persons] [kilobytes] [rounds]   the small photos (1,000 of 80 KB, 5 rounds)
//      bench_web --camera-school [persons]  the camera photos (900; about 5 GB copied a run)
//      bench_web --old-record [lines]       100 persons into a folder whose record of an earlier
//          export holds a million lines naming files long gone, against a new folder: the record
//          adds at most 10 MB to the peak
// One phase at a time (for an outside timer), on photos kept in a folder:
//      bench_web --photos DIR [count] [kilobytes]   writes the small photos
//      bench_web --camera DIR [count]               writes the camera photos (hard links)
//      bench_web --groups DIR OUT | --names DIR OUT  the export (prints "us peakKb pages cpuUs gapUs")
//      bench_web --window-groups DIR OUT | --window-names DIR OUT   through the window (prints
//          "us peakKb pages cpuUs gapUs lastCountToEndBoxUs clickToEndBoxUs")
//      bench_web --floor DIR OUT                     cp -r and sync -f
#include "BenchBoardFile.h"
#include "BenchLoopGap.h"
#include "BenchMain.h"
#include "BenchOutputs.h"
#include "BenchPhotos.h"
#include "BenchWindowsApp.h"
#include "sort/OrderedPersonList.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/jobs/widgets/WindowLoop.h"
#include "outputs/web/WebExport.h"
#include "outputs/web/dialog/WebSettings.h"
#include "outputs/web/dialog/forms/frmChoiceHTML.h"

#include <QDialog>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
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
        entries << OrderedEntry::write({perName ? nom : groupe}, nom, prenom, 0, i + 1);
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

// The live progress window, noting when it shows its last count ("1000/1000": the last person's
// cell, the pages all but written).
class TimedWait : public FrmWait {
public:
    using FrmWait::FrmWait;
    const QElapsedTimer *clock = nullptr;
    qint64 lastCountUs = -1, shownUs = -1;
    void show() override
    {
        if (clock && shownUs < 0)
            shownUs = clock->nsecsElapsed() / 1000; // the choice, the sort and the site named
        FrmWait::show();
    }
    void setInfo(const QString &text) override
    {
        FrmWait::setInfo(text);
        const qsizetype slash = text.lastIndexOf(u'/');
        qsizetype from = slash;
        while (from > 0 && text.at(from - 1).isDigit())
            --from;
        if (clock && from < slash && QStringView(text).mid(from, slash - from) == QStringView(text).mid(slash + 1))
            lastCountUs = clock->nsecsElapsed() / 1000;
    }
};

// The export as the window runs it: a board document of the persons (level 1 on "Classe", whose
// 40 values its assisted input offers, or on the name), the web settings read as the dialog reads
// them, the choice window over the dialog with every entry ticked, and its "Créer les pages": the
// runner the program installs (its sorting and choice list), the live progress window, the dialog
// stepping aside and back, and the end box. Prints "us peakKb pages cpuUs gapUs lastCountToEndBoxUs
// clickToEndBoxUs".
int runWindowExport(const QString &photos, const QString &site, bool perName)
{
    const QString dir = QFileInfo(photos).absoluteFilePath(), out = QFileInfo(site).absoluteFilePath();
    QDir().mkpath(out);
    const QStringList files = photoFiles(dir);
    const int n = int(files.size());
    const auto make = [&](const QString &folder) {
        QDomDocument doc = buildBoardDocument(boardInputs(
            folder, {"Nom", "Prénom", "Classe", "Numéro", "Photo", QString(), "Email", "Téléphone"}, 4));
        QStringList classes;
        for (int g = 0; g < 40; ++g)
            classes << QStringLiteral("Classe %1").arg(g, 2, 10, QLatin1Char('0'));
        // Persons in no particular order: the runner sorts them.
        for (int k = 0; k < n; ++k) {
            const int i = (k * 7919) % n;
            appendPerson(doc, {QStringLiteral("Nom%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Prénom%1").arg(i),
                               classes[i * 40 / n], QStringLiteral("élève n° %1").arg(i), files[i]});
        }
        setAssistedInput(doc, 2, classes);
        return doc;
    };
    UnsavedBoard<web::WebBoardContext> board(make, QStringLiteral("absent.ini"));
    web::WebExportSettings s = web::HTML_LoadForm(board.ctx).settings;
    s.cboTri = {perName ? 1 : int(s.cboTriListe().indexOf(QStringLiteral("Classe"))), 0, 0, 0};
    s.lblNbrEtq = 4;
    s.txtTitre = QStringLiteral("Visagerie de l'école\r\nAnnée 2026");
    s.txtDirWWW = out;
    // As "Créer" stores them, then as the dialog read them (the value order of level 1 filled).
    web::storeWebSettings(board.doc, s);
    const QString dirWww = s.txtDirWWW;
    s = web::HTML_LoadForm(board.ctx).settings;
    s.txtDirWWW = dirWww;

    QWidget mainWindow;
    mainWindow.resize(800, 600);
    mainWindow.show();
    QDialog dialog(&mainWindow); // the web dialog, which steps aside while the pages are written
    dialog.resize(600, 500);
    dialog.show();
    TimedWait wait(&mainWindow);
    setProgressWindow(&wait);
    installWindowLoop();
    web::installWebExport([&board] { return &board.grid; });
    QCoreApplication::processEvents();

    LoopGap gap;
    QElapsedTimer clock;
    wait.clock = &clock;
    qint64 endBox = -1;
    setMsgBoxHandler([&](const QString &text, int style, const QString &) {
        if (text.startsWith(QStringLiteral("Création des pages web terminée")))
            endBox = clock.nsecsElapsed() / 1000;
        else
            std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return defaultMsgBoxAnswer(style);
    });
    web::frmChoiceHTML choice(board.ctx, s, &dialog);
    choice.show();
    QCoreApplication::processEvents();
    const qint64 cpu0 = cpuMicroseconds();
    clock.start();
    gap.start();
    choice.cmdPrint->click();
    const qint64 elapsed = clock.nsecsElapsed() / 1000;
    const qint64 longest = gap.stop();
    const qint64 cpu = cpuMicroseconds() - cpu0;
    setProgressWindow(nullptr);
    const int pages = int(QDir(out).entryList({QStringLiteral("*.htm")}, QDir::Files).size());
    if (endBox < 0 || wait.lastCountUs < 0 || pages == 0) {
        std::fprintf(stderr, "no pages written (end box %lld us, last count %lld us, %d pages)\n", (long long)endBox,
                     (long long)wait.lastCountUs, pages);
        return 1;
    }
    std::fprintf(stderr,
                 "progress shown at %.3f s, last count at %.3f s, end box at %.3f s, returned at %.3f s; longest gap "
                 "%.3f s, after: %s\n",
                 wait.shownUs / 1e6, wait.lastCountUs / 1e6, endBox / 1e6, elapsed / 1e6, longest / 1e6,
                 qPrintable(gap.after()));
    return printPhase(elapsed, pages, {cpu, longest, endBox - wait.lastCountUs, endBox});
}

struct Measure {
    const char *what;
    const char *mode;
    Phase best;
    std::vector<double> ratios;
    qint64 longestGap = 0;
    // Through the window: the end box's wait after the last count, and its time against twice the
    // floor run beside it and half a second (at most 1 when met).
    std::vector<double> afterLast, endAgainstFloor;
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
            if (e.more.size() >= 4) {
                m.afterLast.push_back(e.more[2] / 1e6);
                m.endAgainstFloor.push_back((e.more[3] / 1e6) / (2 * f.seconds + 0.5));
            }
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
        bool fast = ratio <= 2;
        const bool answers = m.longestGap < 500000, small = m.best.peakKb < 100 * 1024;
        if (!m.afterLast.empty()) {
            // Through the window the end box is the end: within half a second of the last person's
            // cell, and within twice the floor and half a second.
            const double after = median(m.afterLast), against = median(m.endAgainstFloor);
            std::printf("  end box %.3f s after the last count (median); end box at %.2f of 2x the floor + 0.5 s\n",
                        after, against);
            fast = after <= 0.5 && against <= 1;
            std::printf("Target: end box within 0.5 s of the last file and within 2x the floor + 0.5 s: %s; ",
                        fast ? "met" : "NOT met");
        } else {
            std::printf("Target: at most 2x the floor: %s; ", fast ? "met" : "NOT met");
        }
        std::printf("no gap of 0.5 s: %s; peak under 100 MB: %s\n", answers ? "met" : "NOT met",
                    small ? "met" : "NOT met");
        met = met && fast && answers && small;
    }
    return met;
}

// The record of an earlier export in `site` as a folder of years leaves it: `lines` lines, a page or
// a picture each, none of them still there. Written a line at a time.
void writeOldRecord(const QString &site, int lines)
{
    QDir().mkpath(site);
    QFile f(site + QStringLiteral("/.ombrix_site.lst"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (int i = 0; i < lines; ++i) {
        const QByteArray name = i % 2 ? "ombrix_images/photo_" + QByteArray::number(i) + ".jpg"
                                      : "classe_" + QByteArray::number(i) + ".htm";
        f.write(QByteArray::number(quint64(i) * 2654435761u + 0x1000000000000000ull, 16) + ' '
                + QByteArray::number(1000 + i % 90000) + ' ' + name + '\n');
    }
}

// The export of 100 persons into a new folder and into one whose record holds `lines` lines, taking
// turns `rounds` times: the medians of their times and peaks. The target: the long record adds at
// most 10 MB to the peak (what the export keeps is bounded by what it writes).
int measureOldRecord(const QString &photos, const QString &work, int lines, int rounds)
{
    const QString site = work + "/site";
    std::vector<double> plainS, recordS, plainKb, recordKb;
    for (int round = 0; round < rounds; ++round) {
        for (const bool withRecord : {false, true}) {
            QDir(site).removeRecursively();
            if (withRecord)
                writeOldRecord(site, lines);
            const Phase e = runPhase({"--groups", photos, site});
            QDir(site).removeRecursively();
            if (!e.ok)
                return 1;
            (withRecord ? recordS : plainS).push_back(e.seconds);
            (withRecord ? recordKb : plainKb).push_back(double(e.peakKb));
        }
    }
    const double extraMb = (median(recordKb) - median(plainKb)) / 1024.0;
    std::printf("A page per group, new folder: median %.3f s, peak %.0f KB\n", median(plainS), median(plainKb));
    std::printf("The same over a record of %d lines: median %.3f s, peak %.0f KB (%+.1f MB)\n", lines, median(recordS),
                median(recordKb), extraMb);
    const bool met = extraMb <= 10;
    std::printf("Target: the record adds at most 10 MB to the peak: %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}

// On the disk of the working folder (the system's temporary folder may be a memory file system).
QString benchBase()
{
    return qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath());
}

} // namespace

int main(int argc, char **argv)
{
    WindowsApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto number = [&args](int i, int fallback) { return numberArg(args, i, fallback); };
    const std::optional<int> phase = runMode(
        args, {copyFloorMode(),
               {"--groups", 2, [](const QStringList &a) { return runExport(a[0], a[1], false); }},
               {"--names", 2, [](const QStringList &a) { return runExport(a[0], a[1], true); }},
               {"--window-groups", 2, [](const QStringList &a) { return runWindowExport(a[0], a[1], false); }},
               {"--window-names", 2, [](const QStringList &a) { return runWindowExport(a[0], a[1], true); }},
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
    const bool oldRecord = args.size() > 1 && args[1] == "--old-record";
    QTemporaryDir dir(benchBase() + "/bench_web-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    if (oldRecord) {
        writePhotos(photos, 100, 80);
        return measureOldRecord(photos, dir.path(), number(2, 1000000), 5);
    }
    std::vector<Measure> runs;
    if (camera) {
        writeCameraPhotos(photos, number(2, 900), true);
        runs.push_back({"Camera photos, a page per group (40 groups)", "--groups", {}, {}, 0, {}, {}});
        runs.push_back({"Camera photos through the window, a page per group", "--window-groups", {}, {}, 0, {}, {}});
    } else {
        writePhotos(photos, number(1, 1000), number(2, 80));
        runs.push_back({"A page per group (40 groups)", "--groups", {}, {}, 0, {}, {}});
        runs.push_back({"A page per name (with index.htm)", "--names", {}, {}, 0, {}, {}});
        runs.push_back({"Through the window (choice window, runner, end box), a page per group", "--window-groups", {}, {}, 0, {}, {}});
        runs.push_back({"Through the window, a page per name", "--window-names", {}, {}, 0, {}, {}});
    }
    Phase floor;
    if (!measure(photos, dir.path(), runs, floor, std::max(1, number(3, camera ? 3 : 5))))
        return 1;
    return benchExit(true, report(floor, runs));
}
