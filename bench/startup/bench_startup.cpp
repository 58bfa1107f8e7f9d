// Benchmark of the start-up and the close of the program on a visagerie of N persons (10,000 by
// default). Each round runs in a fresh process of this program with a private home folder: the
// board is written there and named as the start-up board, then the main window is built, loaded
// (the same steps as the program's own start) and shown, and the time until its event loop is
// idle is measured; then the window is closed. The board file must not have been written by
// either: the program writes it only when the document changed.
#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "BenchStartUp.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/settings/DataFolder.h"
#include "mainwindow/commands/CurrentPrinter.h"
#include "mainwindow/MainWindow.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SpecialFolders.h"
#include "platform/xml/XmlDocument.h"
#include "platform/jobs/widgets/FrmWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

using namespace ombrix;
using ombrix::bench::cpuMicroseconds;

namespace {

// The board file's identity: a save goes through a new file renamed into place.
struct FileStamp {
    ino_t inode = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp &o) const { return inode == o.inode && mtimeNs == o.mtimeNs; }
};

FileStamp stampOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A new board of `count` persons (name, first name, class, town, photo path).
bool writeBoard(const QString &path, int count)
{
    Board b;
    b.setFichier_Courant(path);
    NewBoardInputs in = newBoardInputs(QStringList(), 2);
    QDomDocument doc = buildBoardDocument(in);
    for (int i = 0; i < count; ++i) {
        bench::appendPerson(doc, {QStringLiteral("Nom%1").arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("Prénom%1").arg(i % 97), QStringLiteral("Classe %1").arg(i / 30 + 1),
                                  QStringLiteral("Ville %1").arg(i % 40),
                                  QStringLiteral("/photos/p%1.jpg").arg(i, 5, 10, QLatin1Char('0'))});
    }
    return XmlDocument::save(doc, path);
}

// One round: prints "startMicroseconds closeMicroseconds writtenAtStart writtenAtClose
// startProcessorMicroseconds".
int runRound(int count)
{
    bench::answerBoxesByDefault();
    const QString path = bench::startUpBoard([count](const QString &p) { return writeBoard(p, count); });
    if (path.isEmpty())
        return 1;
    const FileStamp before = stampOf(path);

    installCurrentPrinterProvider();
    QElapsedTimer t;
    t.start();
    const qint64 cpu0 = cpuMicroseconds();
    MainWindow window;
    installLiveProgressWindow(&window);
    if (!window.Form_Load())
        return 1;
    window.showMaximized();
    qint64 started = 0, closed = 0, startCpu = 0;
    FileStamp afterStart;
    int rows = 0;
    bool hidden = false;
    QTimer::singleShot(0, [&] {
        // The event loop is idle: the window is ready for the user. Then the user closes it.
        started = t.nsecsElapsed() / 1000;
        startCpu = cpuMicroseconds() - cpu0;
        afterStart = stampOf(path);
        rows = window.grid().Rows() - 1;
        t.restart();
        window.close();
        closed = t.nsecsElapsed() / 1000;
        hidden = window.isHidden();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    if (rows != count || !hidden) {
        std::fprintf(stderr, "the grid holds %d persons; the window %s\n", rows, hidden ? "closed" : "stayed open");
        return 1;
    }
    setProgressWindow(nullptr);
    std::printf("%lld %lld %d %d %lld\n", (long long)started, (long long)closed, afterStart == before ? 0 : 1,
                stampOf(path) == afterStart ? 0 : 1, (long long)startCpu);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--round")
        return bench::roundApplication(argc, argv, [&] { return runRound(atoi(argv[2])); });
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    double bestStart = 1e9, bestClose = 1e9, bestCpu = 1e9;
    bool writtenAtStart = false, writtenAtClose = false;
    for (int r = 0; r < rounds; ++r) {
        const QList<QByteArray> f = bench::runRoundProcess({QString::number(count)}, 5);
        if (f.isEmpty())
            return 1;
        bestStart = std::min(bestStart, f[0].toLongLong() / 1e6);
        bestClose = std::min(bestClose, f[1].toLongLong() / 1e6);
        bestCpu = std::min(bestCpu, f[4].toLongLong() / 1e6);
        writtenAtStart = writtenAtStart || f[2] == "1";
        writtenAtClose = writtenAtClose || f[3] == "1";
    }
    std::printf("%d persons: start-up to an idle window %.3f s (processor time %.3f s), close %.3f s (best of %d)\n",
                count, bestStart, bestCpu, bestClose, rounds);
    std::printf("Board file written at start-up: %s; at close: %s\n", writtenAtStart ? "YES" : "no",
                writtenAtClose ? "YES" : "no");
    std::printf("Target: idle window in under 0.5 s: %s; unchanged board never written: %s\n",
                bestStart < 0.5 ? "met" : "NOT met", !writtenAtStart && !writtenAtClose ? "met" : "NOT met");
    return 0;
}
