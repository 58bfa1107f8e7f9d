// Benchmark of every output of a visagerie holding values of megabytes, each run from the main
// window as a user runs it, against the same visagerie with plain values (not a test). The board:
// 300 persons (name, first name, class, number and a JPEG photo each), the name of the first one
// `MIB` MiB long and the number of the second a quarter of that (20 and 5 MiB by default), opened by
// the main window as its start-up board and shown with the live progress window; then, in a fresh
// process for each output and board:
//   pdf    "Créer un fichier PDF": PORTRAIT 4 x 5 into a new file, level 1 on the name;
//   cards  the same dialog, the business cards (a file a person) into an empty folder;
//   print  "Impression du visagerie ...": PORTRAIT 4 x 5 to a private CUPS queue, level 1 on the name;
//   web    "Créer des pages Web": a page a class;
// each through its dialog, its choice window with every person ticked, the job with its progress
// window, the end boxes (answered with their default button) and the dialog closed. Measured from
// the menu command until the dialog has closed: the time; the longest time the window's thread took
// to answer an event posted every 10 ms from a thread of its own (how long the window froze); when
// the progress window first showed after the last click before the job (the choice window's button,
// or the dialog's where no choice window comes: what the user waits for before anything moves); and the memory the job took over what the open board held (the peak of the
// process's resident memory from the menu command on, less what it held then).
// Target: each output of the large values within 0.5 s and 50 MB of the plain board's, its longest
// gap within 0.5 s of the plain board's.
// Run: bench_big_value_window [mebibytes] [rounds]                  (20 MiB, 3 rounds; medians)
// A check run (OMBRIX_BENCH_CHECK) takes 30 persons, so that it lasts seconds.
// One phase: bench_big_value_window --pdf|--cards|--print|--web PHOTOS MIB OUT
// (prints "us peakKb bytes gapUs firstShowUs jobKb"); the photos: --photos DIR.
// OMBRIX_BENCH_STACKS=MS prints the window thread's stacks of the longest gap (pipe through c++filt).
#include "LargeValue.h"
#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "BenchOutsideProber.h"
#include "BenchPhotos.h"
#include "BenchStartUp.h"
#include "BenchWindowsApp.h"
#include "CupsScheduler.h"

#include "core/board/BoardDocument.h"
#include "mainwindow/commands/CurrentPrinter.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/XmlDocument.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/web/dialog/forms/frmExportHTML.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

constexpr int kPersons = 300;
constexpr int kCheckPersons = 30;

// The start-up board: the persons of `photos` in no particular order, the first one's name and the
// second one's number `mib` MiB and a quarter of that long.
bool writeBoard(const QString &path, const QStringList &photos, int mib)
{
    QDomDocument doc = buildBoardDocument(newBoardInputs(QStringList(), 2));
    const int n = int(photos.size());
    // The classes, offered by the class column's assisted input: the web pages' groups.
    QStringList classes;
    for (int c = 1; c <= (n + 29) / 30; ++c)
        classes << QStringLiteral("Classe %1").arg(c);
    setAssistedInput(doc, 2, classes);
    for (int k = 0; k < n; ++k) {
        const int i = (k * 7919) % n;
        QString name = QStringLiteral("Nom%1").arg(i, 5, 10, QLatin1Char('0'));
        QString number = QStringLiteral("élève n° %1").arg(i);
        if (mib > 0 && i == 0)
            name += u' ' + largeValue(qint64(mib) * 1024 * 1024);
        if (mib > 0 && i == 1)
            number += u' ' + largeValue(qint64(mib) * 256 * 1024);
        appendPerson(doc, {name, QStringLiteral("Prénom%1").arg(i % 97), QStringLiteral("Classe %1").arg(i / 30 + 1),
                           number, photos[i]});
    }
    return XmlDocument::save(doc, path);
}

// Runs `step` once, the first time the active modal window is a `Window`, while the event loop runs.
template <class Window>
void onModal(QTimer &timer, std::function<void(Window &)> step)
{
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&timer, step] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        if (!w)
            return;
        timer.stop();
        step(*w);
    });
    timer.start();
}

// The moment the progress window first shows, in microseconds of `clock`.
class FirstShow : public QObject {
public:
    explicit FirstShow(const QElapsedTimer &clock) : m_clock(clock) { qApp->installEventFilter(this); }
    ~FirstShow() override { qApp->removeEventFilter(this); }
    qint64 at() const { return m_at; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_at < 0 && event->type() == QEvent::Show && dynamic_cast<FrmWait *>(watched))
            m_at = m_clock.nsecsElapsed() / 1000;
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    qint64 m_at = -1;
};

// One output of the board through the main window into `out` (a file, or a folder for the cards and
// the pages).
int runOutput(const QString &what, const QString &photos, int mib, const QString &out)
{
    const QString target = QFileInfo(out).absoluteFilePath();
    const bool cards = what == u"--cards", web = what == u"--web", print = what == u"--print";
    if (cards || web)
        QDir().mkpath(target);
    testsupport::CupsScheduler cups;
    if (print) {
        QString why;
        if (!cups.start(&why)) {
            std::fprintf(stderr, "cupsd: %s\n", qPrintable(why));
            return 1;
        }
    }
    const QStringList files = photoFiles(QFileInfo(photos).absoluteFilePath());
    if (startUpBoard([&](const QString &p) { return writeBoard(p, files, mib); }).isEmpty()) {
        std::fprintf(stderr, "the start-up board was not written\n");
        return 1;
    }
    const QString ini = appState().Chemin_INI;
    EcrireINI(ini, QStringLiteral("Options"), QStringLiteral("Absence photo du répertoire"), QStringLiteral("0"));
    EcrireINI(ini, QStringLiteral("File"), QStringLiteral("HTML dir files"), target);
    installCurrentPrinterProvider();
    MainWindow window;
    if (!showMainWindow(window)) {
        std::fprintf(stderr, "the board did not open\n");
        return 1;
    }
    QCoreApplication::processEvents();

    QStringList boxes;
    setMsgBoxHandler([&boxes](const QString &text, int style, const QString &) {
        boxes << text.left(200);
        return defaultMsgBoxAnswer(style);
    });
    QElapsedTimer clock;
    const FirstShow progress(clock);
    qint64 choiceClicked = -1; // the last click before the job: the choice window's, else the dialog's
    bool created = false;
    QTimer dialogTimer, choiceTimer;
    // The choice window: every person ticked, its button clicked.
    const auto choose = [&](outputtabs::ChoiceWindow &c) {
        choiceClicked = clock.nsecsElapsed() / 1000;
        c.cmdPrint->click();
    };
    if (web) {
        onModal<web::frmExportHTML>(dialogTimer, [&](web::frmExportHTML &d) {
            d.cboTri[0]->setCurrentIndex(3); // the class column: a page a class
            onModal<outputtabs::ChoiceWindow>(choiceTimer, choose);
            created = true;
            choiceClicked = clock.nsecsElapsed() / 1000;
            d.cmdExport_Click();
            choiceTimer.stop();
            d.reject();
        });
    } else if (print) {
        onModal<printdialog::frmPrint>(dialogTimer, [&](printdialog::frmPrint &d) {
            d.cboTri[0]->setCurrentIndex(1); // Nom
            onModal<outputtabs::ChoiceWindow>(choiceTimer, choose);
            created = true;
            choiceClicked = clock.nsecsElapsed() / 1000;
            d.cmdPrint_Click();
            choiceTimer.stop();
            d.reject();
        });
    } else {
        onModal<pdfdialog::frmExportPDF>(dialogTimer, [&](pdfdialog::frmExportPDF &d) {
            d.optFormat[cards ? 6 : 0]->setChecked(true);
            d.setPdfFolder(cards ? target : QFileInfo(target).absolutePath());
            if (!cards)
                d.txtNamePDF->setText(QFileInfo(target).completeBaseName());
            d.chkShell->setChecked(false);
            d.cboTri[0]->setCurrentIndex(1); // Nom
            onModal<outputtabs::ChoiceWindow>(choiceTimer, choose);
            created = true;
            choiceClicked = clock.nsecsElapsed() / 1000;
            d.cmdCreate->click();
            choiceTimer.stop();
            d.reject();
        });
    }
    QAction *command = window.menus().action(web ? QStringLiteral("Mnu_OmbrixWeb")
                                                 : print ? QStringLiteral("Mnu_Print") : QStringLiteral("Mnu_CreatePDF"));
    if (!command || !command->isEnabled()) {
        std::fprintf(stderr, "the menu command is not there\n");
        return 1;
    }
    const int stacksAfter = qEnvironmentVariableIntValue("OMBRIX_BENCH_STACKS");
    OutsideProber prober(10, stacksAfter);
    const long base = resetPeakKb();
    clock.start();
    prober.start();
    command->trigger();
    // A menu command runs from a queued call, once its trigger has returned: run it now (it returns
    // once the dialog has closed).
    QCoreApplication::sendPostedEvents();
    const qint64 elapsed = clock.nsecsElapsed() / 1000;
    const qint64 gap = prober.stop();
    dialogTimer.stop();
    setMsgBoxHandler({});
    if (stacksAfter > 0)
        prober.printLongest();
    const long job = std::max(0L, peakKb() - base);
    qint64 bytes = 0;
    if (cards || web)
        bytes = folderBytes(target);
    else if (print)
        bytes = testsupport::CupsScheduler::waitForFile(cups.outputFile(), 120000).size();
    else
        bytes = QFileInfo(target).size();
    const qint64 firstShow = progress.at() >= 0 && choiceClicked >= 0 ? progress.at() - choiceClicked : -1;
    std::fprintf(stderr, "%s: %.3f s, longest gap %.3f s at %.3f s, progress shown %.3f s after the click, job %ld KB; "
                         "boxes: %s\n",
                 qPrintable(what.mid(2)), elapsed / 1e6, gap / 1e6, prober.longestAt() / 1e6, firstShow / 1e6, job,
                 qPrintable(boxes.join(QStringLiteral(" | "))));
    if (!created || bytes == 0) {
        std::fprintf(stderr, "the output was not made (dialog %d, %lld bytes)\n", created, (long long)bytes);
        return 1;
    }
    return printPhase(elapsed, bytes, {gap, firstShow, job});
}

} // namespace

int main(int argc, char **argv)
{
    WindowsApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Kavel"));
    app.setApplicationName(QStringLiteral("Ombrix"));
    const QStringList args = app.arguments();
    std::vector<PhaseMode> modes = {{QStringLiteral("--photos"), 1, [](const QStringList &a) {
                                         QDir().mkpath(a[0]);
                                         return writePhotos(a[0], kPersons, 20) > 0 ? 0 : 1;
                                     }}};
    for (const char *what : {"--pdf", "--cards", "--print", "--web"})
        modes.push_back({QString::fromLatin1(what), 3, [what](const QStringList &a) {
                             return runOutput(QString::fromLatin1(what), a[0], a[1].toInt(), a[2]);
                         }});
    if (const std::optional<int> phase = runMode(args, modes))
        return *phase;

    if (!testsupport::CupsScheduler::available()) {
        std::fprintf(stderr, "cupsd is needed for the print\n");
        return 1;
    }
    const int mib = std::max(1, numberArg(args, 1, 20));
    const int rounds = std::max(1, numberArg(args, 2, 3));
    QTemporaryDir dir(qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath()) + "/bench_big_value_window-XXXXXX");
    // A private home folder for the phases: their settings, data folder and start-up board.
    const QString home = dir.filePath("home");
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    // The board has a person for each photo.
    const int persons = checkRun() ? kCheckPersons : kPersons;
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    writePhotos(photos, persons, 20);
    std::printf("A visagerie of %d persons with photos, a name of %d MiB and a number of %d KiB, against plain values, "
                "each output from the main window (medians of %d rounds)\n",
                persons, mib, mib * 256, rounds);
    std::printf("%-6s %21s %21s %21s %21s\n", "output", "time (s)", "longest gap (s)", "progress shown (s)",
                "job memory (MB)");
    std::printf("%-6s %10s %10s %10s %10s %10s %10s %10s %10s\n", "", "plain", "large", "plain", "large", "plain",
                "large", "plain", "large");
    bool met = true;
    for (const char *what : {"--pdf", "--cards", "--print", "--web"}) {
        std::vector<double> times[2], gaps[2], shows[2], memory[2];
        for (int r = 0; r < rounds; ++r) {
            for (int large = 0; large < 2; ++large) {
                const QString out = dir.filePath(QStringLiteral("out%1%2").arg(what + 2).arg(large));
                const bool file = QByteArray(what) == "--pdf";
                const Phase p = runPhase({what, photos, QString::number(large ? mib : 0), out + (file ? ".pdf" : "")});
                QDir(out).removeRecursively();
                QFile::remove(out + ".pdf");
                if (!p.ok || p.more.size() < 3)
                    return benchExit(false, false);
                times[large].push_back(p.seconds);
                gaps[large].push_back(p.more[0] / 1e6);
                shows[large].push_back(p.more[1] / 1e6);
                memory[large].push_back(p.more[2] / 1024.0);
            }
        }
        std::printf("%-6s %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.1f %10.1f\n", what + 2, median(times[0]),
                    median(times[1]), median(gaps[0]), median(gaps[1]), median(shows[0]), median(shows[1]),
                    median(memory[0]), median(memory[1]));
        met = met && median(times[1]) < median(times[0]) + 0.5 && median(gaps[1]) < median(gaps[0]) + 0.5
              && median(memory[1]) < median(memory[0]) + 50;
    }
    std::printf("Target: each output of the large values within 0.5 s and 50 MB of the plain board's, its longest gap "
                "within 0.5 s: %s\n",
                met ? "met" : "NOT met");
    return benchExit(true, met);
}
