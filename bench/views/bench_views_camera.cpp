// The two screen views of a school of 900 pupils with camera photos of 3 to 8 MB, as a user meets
// them, each phase in a fresh process of this program (its peak memory its own):
// - the org chart viewer of the whole school (30 classes of 30) opened at 1280 x 1024: the time
//   until it shows its chart, until every photo it shows is drawn, then two zooms in and a fit;
// - the page view at 5 x 4 cells opened at 1280 x 1024, then ten page turns, each made once the
//   page shown is complete and the view has had the time to read the next page ahead (a user
//   looking at a page), then ten turns made as soon as each page is complete.
// Throughout, a 5 ms timer of the window's thread records when its event loop serves it: the
// longest time between two services is the longest the window left a person (or a screen reader)
// without an answer.
//
// Targets: the longest gap under 0.5 s in both views; the org chart viewer shows its chart within
// 3 s; a page turn whose page was read ahead complete within 0.5 s.
//
// With BENCH_GAPS set, a phase tells each gap over 0.15 s on its error output.
//
// Run: build/bin/bench_views_camera [persons] [runs] [photo folder]   (on the disk of the working folder, or of
// OMBRIX_BENCH_DIR; the photos are hard links to six files, about 35 MB on disk)
#include "BenchBoardXml.h"
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "OrgBenchBoard.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "sort/GridSort.h"
#include "sort/OrderedPersonList.h"
#include "outputs/views/forms/FrmDiapo.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/forms/FrmOrgaView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace ombrix;

namespace {

// The photos a window still has to draw (none for a window that draws them as it opens).
template <class W> int photosPending(W &w)
{
    if constexpr (requires { w.photosPending(); })
        return w.photosPending();
    else
        return 0;
}
// The photos a window still decodes, those read ahead included.
template <class W> int decodesPending(W &w)
{
    if constexpr (requires { w.decodesPending(); })
        return w.decodesPending();
    else
        return 0;
}

// The window thread's prober: a 5 ms timer; the longest time between two of its runs. The user's
// actions run from the event loop (as a click does), so that their time counts in the gaps.
class Prober {
public:
    Prober()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { served(); });
        m_clock.start();
        m_timer.start();
    }
    // Runs `action` from the event loop, then the loop until `done` holds (checked at each run of
    // the prober, and right after the action). Returns the time from the action's start to when
    // `done` was seen (microseconds); `actionTime` the action's own time.
    qint64 run(const std::function<void()> &action, const std::function<bool()> &done, qint64 *actionTime = nullptr)
    {
        QEventLoop loop;
        qint64 start = 0, end = -1;
        bool acted = false;
        m_until = [&] {
            if (acted && end < 0 && done()) {
                end = now();
                loop.quit();
            }
        };
        QTimer::singleShot(0, [&] {
            start = now();
            if (action)
                action();
            if (actionTime)
                *actionTime = now() - start;
            acted = true;
            m_until();
        });
        loop.exec();
        m_until = nullptr;
        return end - start;
    }
    qint64 longestGap() const { return m_longest; }
    qint64 now() const { return m_clock.nsecsElapsed() / 1000; }

private:
    void served()
    {
        const qint64 t = now();
        if (t - m_last > 150000 && qEnvironmentVariableIsSet("BENCH_GAPS"))
            std::fprintf(stderr, "gap %.3f s at %.3f s\n", (t - m_last) / 1e6, t / 1e6);
        m_longest = std::max(m_longest, t - m_last);
        m_last = t;
        if (m_until)
            m_until();
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_longest = 0;
    std::function<void()> m_until;
};

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The org chart phase. Prints "open=<us> photos=<us> zoom=<us> gap=<us> peak=<KB>".
int runOrgChart(int argc, char **argv, const QString &dir, int persons)
{
    QApplication app(argc, argv);
    const QStringList photos = bench::photoFiles(dir);
    Board b;
    bench::makeOrgBoard(b, persons, std::max(1, persons / 30), QStringLiteral("Classe"),
                        [&](int i) { return photos.value(i % std::max<qsizetype>(1, photos.size())); });
    QTemporaryDir scratch;
    b.setFichier_Courant(scratch.filePath("visagerie.obz"));
    if (!b.saveFile() || !orgchart::saveChart(b, 2, orgchart::defaultTree(b.DocXML(), b.Fichier_Courant(), 2)))
        return 2;

    Prober probe;
    std::unique_ptr<orgchart::FrmOrgaView> view;
    qint64 open = 0;
    const qint64 drawn = probe.run(
        [&] {
            view = std::make_unique<orgchart::FrmOrgaView>(b, 2);
            view->setWindowState(Qt::WindowNoState);
            view->resize(1280, 1024);
            view->show();
        },
        [&] { return photosPending(*view) == 0; }, &open);
    QAction *zoomIn = view->findChild<QAction *>("ZoomIn");
    QAction *fit = view->findChild<QAction *>("FitToScreen");
    if (!zoomIn || !fit)
        return 3;
    qint64 zooms = 0;
    for (QAction *a : {zoomIn, zoomIn, fit})
        zooms += probe.run([a] { a->trigger(); }, [&] { return photosPending(*view) == 0; });
    std::printf("open=%lld photos=%lld zoom=%lld gap=%lld peak=%ld\n", (long long)open, (long long)drawn,
                (long long)zooms, (long long)probe.longestGap(), bench::peakKb());
    return 0;
}

// The page view's board: name, first name, class, city, photo, remark; 30 persons a class.
QString pageBoardXml(const QStringList &photos, int n)
{
    QStringList classes;
    for (int k = 1; k <= std::max(1, n / 30); ++k)
        classes << QString("Classe %1").arg(k);
    QString persons;
    for (int i = 0; i < n; ++i)
        persons += bench::sixColumnPersonXml(i, QString("Nom%1").arg(i, 5, 10, QChar('0')), QString("Prénom%1").arg(i % 97),
                                             classes[i % classes.size()], "Lyon", photos[i % photos.size()]);
    return bench::sixColumnBoardXml({"", "", classes.join(QChar(0x0178))}, persons);
}

// The page view phase. Prints "open=<us> ahead=<us median> quick=<us median> worst=<us> gap=<us> peak=<KB>".
int runPageView(int argc, char **argv, const QString &dir, int persons)
{
    QApplication app(argc, argv);
    bench::answerBoxesByDefault();
    QTemporaryDir scratch;
    appState().Chemin_INI = scratch.filePath("Config_Ombrix.ini"); // 5 x 4 cells
    const QString path = scratch.filePath("visagerie.obz");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(pageBoardXml(bench::photoFiles(dir), persons).toUtf8());
    f.close();
    Board board;
    if (!board.loadFile(path))
        return 2;
    FlexGridModel grid;
    GridSortState sort;
    persons::PersonGrid pg(grid, board, &sort);
    OrderedPersonList list;
    pg.setOrderedList(&list);
    pg.Init_Grille();
    ViewsContext ctx;
    ctx.pg = &pg;
    ctx.list = &list;
    ctx.caption = QStringLiteral("Ombrix");

    Prober probe;
    std::unique_ptr<FrmDiapo> view;
    const qint64 open = probe.run(
        [&] {
            view = std::make_unique<FrmDiapo>(ctx, sort);
            view->resize(1280, 1024);
            view->show();
        },
        [&] { return photosPending(*view) == 0; });
    QList<double> ahead, quick;
    for (int turn = 0; turn < 20; ++turn) {
        const bool lookFirst = turn < 10; // the user looks at the page while the next one is read ahead
        if (lookFirst)
            probe.run(nullptr, [&] { return decodesPending(*view) == 0; });
        const qint64 t = probe.run([&] { view->toolbarClick(QStringLiteral("Next")); },
                                   [&] { return photosPending(*view) == 0; });
        (lookFirst ? ahead : quick) << double(t);
    }
    const double worst = std::max(*std::max_element(ahead.begin(), ahead.end()),
                                  *std::max_element(quick.begin(), quick.end()));
    std::printf("open=%lld ahead=%.0f quick=%.0f worst=%.0f gap=%lld peak=%ld\n", (long long)open, median(ahead),
                median(quick), worst, (long long)probe.longestGap(), bench::peakKb());
    return 0;
}

// Runs a phase `runs` times; the medians of its figures.
std::map<QString, double> phaseMedians(const QStringList &args, int runs)
{
    std::map<QString, QList<double>> all;
    for (int r = 0; r < runs; ++r) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), args);
        p.waitForFinished(-1);
        const QByteArray out = p.readAllStandardOutput().trimmed();
        if (p.exitCode() != 0 || !out.contains('=')) {
            std::fprintf(stderr, "phase %s failed (%d): %s\n", qPrintable(args.join(' ')), p.exitCode(),
                         p.readAllStandardError().constData());
            return {};
        }
        for (const QByteArray &field : out.split(' ')) {
            const QList<QByteArray> kv = field.split('=');
            all[QString::fromLatin1(kv.value(0))] << kv.value(1).toDouble();
        }
    }
    std::map<QString, double> m;
    for (const auto &[key, values] : all)
        m[key] = median(values);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenUnlessChosen();
    if (argc > 3 && QByteArray(argv[1]) == "--orgchart")
        return runOrgChart(argc, argv, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc > 3 && QByteArray(argv[1]) == "--photos") {
        QCoreApplication app(argc, argv);
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        bench::writeCameraPhotos(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), true);
        return 0;
    }
    if (argc > 3 && QByteArray(argv[1]) == "--pageview")
        return runPageView(argc, argv, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? std::atoi(argv[1]) : 900;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const QString base = qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath());
    QTemporaryDir dir(base + "/bench_views_camera-XXXXXX");
    QString photos = dir.filePath("photos");
    if (argc > 3 && bench::photoFiles(QString::fromLocal8Bit(argv[3])).size() >= persons) {
        photos = QString::fromLocal8Bit(argv[3]); // the photos of an earlier run
    } else {
        QDir().mkpath(photos);
        bench::writeCameraPhotos(photos, persons, true);
    }
    const QString n = QString::number(persons);

    const auto org = phaseMedians({"--orgchart", photos, n}, runs);
    const auto page = phaseMedians({"--pageview", photos, n}, runs);
    if (org.empty() || page.empty())
        return 1;
    const auto s = [](const std::map<QString, double> &m, const char *k) { return m.at(QString::fromLatin1(k)) / 1e6; };
    std::printf("Medians of %d runs, %d persons:\n", runs, persons);
    std::printf("Org chart viewer: chart shown %.3f s, its photos drawn %.3f s, two zooms in and a fit %.3f s, "
                "longest gap %.3f s, peak %.0f MB\n",
                s(org, "open"), s(org, "photos"), s(org, "zoom"), s(org, "gap"), org.at("peak") / 1024);
    std::printf("Page view: first page complete %.3f s, a turn read ahead %.3f s, a quick turn %.3f s (worst %.3f s), "
                "longest gap %.3f s, peak %.0f MB\n",
                s(page, "open"), s(page, "ahead"), s(page, "quick"), s(page, "worst"), s(page, "gap"),
                page.at("peak") / 1024);
    const bool gaps = s(org, "gap") < 0.5 && s(page, "gap") < 0.5;
    std::printf("Targets: longest gaps under 0.5 s: %s; org chart shown within 3 s: %s; a turn read ahead within "
                "0.5 s: %s\n",
                gaps ? "met" : "NOT met", s(org, "open") < 3 ? "met" : "NOT met",
                s(page, "ahead") < 0.5 ? "met" : "NOT met");
    return 0;
}
