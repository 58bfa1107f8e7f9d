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
// each through its dialog, its choice window with every person ticked (the print's installed as the
// program installs it), the job with its progress window, the end boxes (answered with their default
// button) and the dialog closed, as the program's own clicks run them. Measured from the press of the
// dialog's start button ("Créer le visagerie PDF", "Imprimer", "Créer"), the click a user waits on:
// the time until the dialog is back (the job and its end boxes included); how soon the click was
// answered on the screen (the first of the progress window and the choice window to show); how soon
// the progress window showed after the choice window's start button; when the first box about texts
// too long for their cell came after that button, and whether the progress window had shown before
// it; the longest time the window's thread took to answer an event posted every 10 ms from a thread
// of its own (how long the window froze), from the menu command on; and the memory the job took over
// what the open board held (the peak of the process's resident memory from the menu command on, less
// what it held then).
// Targets, for the large values: each click answered on the screen within 0.2 s (the dialog's start
// button, the choice window's); the time from the dialog's start button within 3 times the plain
// board's, or 1 s more than it where that is more (a few tenths of a second make no factor); the
// longest gap within 0.5 s of the plain board's; the job's memory within 50 MB of the plain
// board's.
// Run: bench_big_value_window [mebibytes] [rounds]                  (20 MiB, 3 rounds; medians)
// A check run (OMBRIX_BENCH_CHECK) takes 30 persons, so that it lasts seconds.
// One phase: bench_big_value_window --pdf|--cards|--print|--web PHOTOS MIB OUT
// (prints "us peakKb bytes gapUs progressUs jobKb answerUs boxUs progressBeforeBox"); the photos:
// --photos DIR.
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
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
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
#include <array>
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

// The moments, in microseconds of `clock`, that the progress window and a choice window first show
// after `from` (-1 until they do).
class FirstShow : public QObject {
public:
    explicit FirstShow(const QElapsedTimer &clock) : m_clock(clock) { qApp->installEventFilter(this); }
    ~FirstShow() override { qApp->removeEventFilter(this); }
    // Only the windows shown from `us` on count.
    void from(qint64 us)
    {
        m_from = us;
        m_progress = m_choice = -1;
    }
    qint64 progress() const { return m_progress; }
    qint64 choice() const { return m_choice; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || m_from < 0)
            return false;
        const qint64 now = m_clock.nsecsElapsed() / 1000;
        if (m_progress < 0 && dynamic_cast<FrmWait *>(watched))
            m_progress = now;
        if (m_choice < 0 && qobject_cast<outputtabs::ChoiceWindow *>(watched))
            m_choice = now;
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    qint64 m_from = -1, m_progress = -1, m_choice = -1;
};

// Whether a box tells that texts were too long for their cell (too wide, or too tall even at the
// smallest size).
bool tellsTooLong(const QString &text)
{
    return text.startsWith(QStringLiteral("Certains éléments de phrase sont trop longs"))
           || text.startsWith(QStringLiteral("La hauteur réservée aux libellés"));
}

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
    // The print dialog's "Imprimer" opens the choice window, as the program starts it.
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow);
    MainWindow window;
    if (!showMainWindow(window)) {
        std::fprintf(stderr, "the board did not open\n");
        return 1;
    }
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    FirstShow shown(clock);
    qint64 dialogClicked = -1, answered = -1; // the dialog's start button, and the first window after it
    qint64 choiceClicked = -1, progressShown = -1; // the choice window's button, and the progress window after it
    qint64 tooLongBox = -1;                  // the first box about texts too long, after that button
    bool progressBeforeBox = false;
    QStringList boxes;
    setMsgBoxHandler([&](const QString &text, int style, const QString &) {
        boxes << text.left(200);
        if (tooLongBox < 0 && choiceClicked >= 0 && tellsTooLong(text)) {
            tooLongBox = clock.nsecsElapsed() / 1000;
            progressBeforeBox = shown.progress() >= 0;
        }
        return defaultMsgBoxAnswer(style);
    });
    bool created = false;
    QTimer dialogTimer, choiceTimer;
    // The dialog's start button: the progress window or the choice window shown after it answers it.
    const auto pressStart = [&](QPushButton *start) {
        dialogClicked = clock.nsecsElapsed() / 1000;
        shown.from(dialogClicked);
        start->click();
    };
    // The choice window: every person ticked, its button clicked.
    const auto choose = [&](outputtabs::ChoiceWindow &c) {
        const std::array<qint64, 2> firsts{shown.progress(), shown.choice()};
        answered = *std::min_element(firsts.begin(), firsts.end(), [](qint64 a, qint64 b) {
            return a >= 0 && (b < 0 || a < b);
        });
        choiceClicked = clock.nsecsElapsed() / 1000;
        shown.from(choiceClicked);
        c.cmdPrint->click();
        progressShown = shown.progress();
    };
    if (web) {
        onModal<web::frmExportHTML>(dialogTimer, [&](web::frmExportHTML &d) {
            d.cboTri[0]->setCurrentIndex(3); // the class column: a page a class
            onModal<outputtabs::ChoiceWindow>(choiceTimer, choose);
            created = true;
            pressStart(d.cmdExport);
            choiceTimer.stop();
            d.reject();
        });
    } else if (print) {
        onModal<printdialog::frmPrint>(dialogTimer, [&](printdialog::frmPrint &d) {
            d.cboTri[0]->setCurrentIndex(1); // Nom
            onModal<outputtabs::ChoiceWindow>(choiceTimer, choose);
            created = true;
            pressStart(d.cmdPrint);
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
            pressStart(d.cmdCreate);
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
    const qint64 ended = clock.nsecsElapsed() / 1000;
    const qint64 gap = prober.stop();
    dialogTimer.stop();
    setMsgBoxHandler({});
    printdialog::installPrintChoiceWindow({});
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
    const auto after = [](qint64 at, qint64 click) { return at >= 0 && click >= 0 ? at - click : -1; };
    const qint64 elapsed = after(ended, dialogClicked);
    const qint64 answer = after(answered, dialogClicked), progress = after(progressShown, choiceClicked);
    const qint64 box = after(tooLongBox, choiceClicked);
    std::fprintf(stderr,
                 "%s: %.3f s from the click, answered %.3f s after it, progress %.3f s after the choice, too-long box "
                 "%.3f s after it (%s), longest gap %.3f s at %.3f s, job %ld KB; boxes: %s\n",
                 qPrintable(what.mid(2)), elapsed / 1e6, answer / 1e6, progress / 1e6, box < 0 ? -1.0 : box / 1e6,
                 box < 0 ? "none" : progressBeforeBox ? "progress first" : "no progress before it", gap / 1e6,
                 prober.longestAt() / 1e6, job, qPrintable(boxes.join(QStringLiteral(" | "))));
    if (!created || bytes == 0 || elapsed < 0 || answer < 0 || progress < 0) {
        std::fprintf(stderr, "the output was not made through its windows (dialog %d, choice %d, progress %d, %lld bytes)\n",
                     created, choiceClicked >= 0, progressShown >= 0, (long long)bytes);
        return 1;
    }
    return printPhase(elapsed, bytes, {gap, progress, job, answer, box, progressBeforeBox ? 1 : 0});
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
    std::printf("%-6s %17s %17s %17s %17s %17s %17s\n", "output", "from click (s)", "click answered", "progress (s)",
                "too-long box (s)", "longest gap (s)", "job memory (MB)");
    std::printf("%-6s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", "", "plain", "large", "plain", "large", "plain",
                "large", "plain", "large", "plain", "large", "plain", "large");
    bool met = true;
    for (const char *what : {"--pdf", "--cards", "--print", "--web"}) {
        std::vector<double> times[2], gaps[2], shows[2], memory[2], answers[2], boxes[2];
        int boxesAlone = 0; // too-long boxes that came before any progress window
        for (int r = 0; r < rounds; ++r) {
            for (int large = 0; large < 2; ++large) {
                const QString out = dir.filePath(QStringLiteral("out%1%2").arg(what + 2).arg(large));
                const bool file = QByteArray(what) == "--pdf";
                const Phase p = runPhase({what, photos, QString::number(large ? mib : 0), out + (file ? ".pdf" : "")});
                QDir(out).removeRecursively();
                QFile::remove(out + ".pdf");
                if (!p.ok || p.more.size() < 6)
                    return benchExit(false, false);
                times[large].push_back(p.seconds);
                gaps[large].push_back(p.more[0] / 1e6);
                shows[large].push_back(p.more[1] / 1e6);
                memory[large].push_back(p.more[2] / 1024.0);
                answers[large].push_back(p.more[3] / 1e6);
                // A box that never came counts as none: its median is -1 when most runs had none.
                boxes[large].push_back(p.more[4] < 0 ? -1 : p.more[4] / 1e6);
                if (p.more[4] >= 0 && p.more[5] == 0)
                    ++boxesAlone;
            }
        }
        std::printf("%-6s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.1f %8.1f\n", what + 2,
                    median(times[0]), median(times[1]), median(answers[0]), median(answers[1]), median(shows[0]),
                    median(shows[1]), median(boxes[0]), median(boxes[1]), median(gaps[0]), median(gaps[1]),
                    median(memory[0]), median(memory[1]));
        if (boxesAlone > 0)
            std::printf("%-6s a too-long box came before the progress window in %d of %d runs\n", what + 2, boxesAlone,
                        2 * rounds);
        met = met && median(answers[1]) <= 0.2 && median(shows[1]) <= 0.2 && boxesAlone == 0
              && median(times[1]) <= std::max(3 * median(times[0]), median(times[0]) + 1.0)
              && median(gaps[1]) < median(gaps[0]) + 0.5 && median(memory[1]) < median(memory[0]) + 50;
    }
    std::printf("(from click: the dialog's start button to the dialog back; click answered: to the first progress or "
                "choice window; progress and too-long box: from the choice window's button, -1 for none)\n");
    std::printf("Targets: for the large values, each click answered within 0.2 s and no too-long box before the "
                "progress window; the time from the click within 3 times the plain board's (or 1 s more), the "
                "longest gap within 0.5 s and the job's memory within 50 MB of the plain board's: %s\n",
                met ? "met" : "NOT met");
    return benchExit(true, met);
}
