// Benchmark of the spreadsheet update as a user runs it from the main window, the window watched
// meanwhile from outside its thread. The main window opens a board of N pupils (name, first name,
// class, note) as its start-up board and is shown, with the live progress window; then
// "Importer des données d'un fichier Excel ..." opens the import dialog, the workbook is chosen in its
// list, "Mise à jour du visagerie en cours (sans doublons)" ticked and "Lancer l'importation" clicked.
// The workbook holds the board's pupils but one in a hundred (deleted, so that the question comes),
// each in another class, and one newcomer in a hundred. Measured from the click until the question
// that lists what changes comes up (answered "Non": the board stays as it was, and the dialog,
// back, is closed): the time, and the longest time the window's thread took to serve an event
// posted every 10 ms by a thread of its own (an outside prober: the loop's own timer would not see
// a step that runs no events). Each round runs in a fresh process with a private home folder.
//
// Target: no gap of 0.5 s before the question.
//
// Run: bench_update_window [rows] [rounds]          (60,000 pupils, 5 rounds)
// One round: bench_update_window --update BOOK ROWS  (prints "us peakKb 0 gapUs gapAtUs cpuUs")
// OMBRIX_BENCH_STACKS=MS samples the window thread's stack while an answer is late by MS ms and
// prints the samples of the longest gap (pipe stderr through c++filt).
#include "platform/xml/Utf8.h"
#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "BenchOutsideProber.h"
#include "BenchPhotos.h"
#include "BenchStartUp.h"
#include "BenchWindowsApp.h"

#include "core/board/BoardDocument.h"
#include "import/forms/FrmImportXLS.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/XmlDocument.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace ombrix;
using namespace ombrix::bench;

namespace {


// Pupil i of the board: its name, first name, class and note.
QStringList pupil(int i)
{
    return {u("Nom%1").arg(i, 6, 10, QLatin1Char('0')), u("Prénom%1").arg(i % 97), u("Classe %1").arg(i / 30 + 1),
            u("note %1").arg(i % 7)};
}

bool writeBoard(const QString &path, int rows)
{
    QDomDocument doc = buildBoardDocument(newBoardInputs(QStringList(), 2));
    for (int i = 0; i < rows; ++i)
        appendPerson(doc, pupil(i) << QString());
    return XmlDocument::save(doc, path);
}

// The workbook of the update: the pupils but every hundredth, each in another class, and a newcomer
// for each pupil left out.
QString writeWorkbook(const QString &folder, int rows)
{
    QJsonArray sheet{QJsonArray{u("Nom"), u("Prénom"), u("Classe"), u("Note")}};
    for (int i = 0; i < rows; ++i) {
        QStringList cells = pupil(i % 100 == 50 ? rows + i : i);
        cells[2] = u("Classe %1").arg(i / 30 + 2);
        sheet.append(QJsonArray::fromStringList(cells));
    }
    const QString name = u("mise_a_jour");
    QFile json(folder + u("/") + name + u(".json"));
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(QJsonArray{sheet}).toJson(QJsonDocument::Compact)) < 0)
        return QString();
    json.close();
    QProcess py;
    py.start(u("/usr/bin/python3"), {u(OFFICE_TEST_SCRIPTS "/make_workbooks.py"), folder, u("--json"), name,
                                     u("@") + json.fileName()});
    py.waitForFinished(-1);
    QFile::remove(json.fileName());
    if (py.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", py.readAllStandardError().constData());
        return QString();
    }
    return folder + u("/") + name + u(".xlsx");
}

// One round: the update of the start-up board of `rows` pupils from `book` through the window.
int runUpdate(const QString &book, int rows)
{
    if (startUpBoard([rows](const QString &p) { return writeBoard(p, rows); }).isEmpty())
        return 1;
    MainWindow window;
    if (!showMainWindow(window))
        return 1;
    QCoreApplication::processEvents();

    const int stacksAfter = qEnvironmentVariableIntValue("OMBRIX_BENCH_STACKS");
    OutsideProber prober(10, stacksAfter);
    QElapsedTimer clock;
    qint64 questionAt = -1, gap = -1, cpu = -1, cpu0 = 0;
    setMsgBoxHandler([&](const QString &text, int style, const QString &) {
        if (questionAt < 0 && text.startsWith(u("La mise à jour va modifier le visagerie"))) {
            questionAt = clock.nsecsElapsed() / 1000;
            cpu = cpuMicroseconds() - cpu0;
            gap = prober.stop(); // a probe waiting now is answered: the wait until the question counts
            return int(vbNo);
        }
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return defaultMsgBoxAnswer(style);
    });

    // The dialog: the workbook chosen and the update started; once it is back after "Non", closed.
    bool started = false, inStart = false;
    QTimer dialogTimer;
    dialogTimer.setInterval(0);
    QObject::connect(&dialogTimer, &QTimer::timeout, [&] {
        auto *d = qobject_cast<import::FrmImportXLS *>(QApplication::activeModalWidget());
        if (!d || inStart)
            return;
        if (started) {
            dialogTimer.stop();
            d->cmdCancel()->click();
            return;
        }
        d->lists()->setPath(QFileInfo(book).absolutePath());
        const auto items = d->flbXLS()->findItems(QFileInfo(book).fileName(), Qt::MatchExactly);
        if (items.size() != 1) {
            dialogTimer.stop();
            d->cmdCancel()->click();
            return;
        }
        d->flbXLS()->setCurrentItem(items.first());
        d->flbXLS_Click();
        d->optXLS(2)->click();
        started = inStart = true;
        cpu0 = cpuMicroseconds();
        clock.start();
        prober.start();
        d->cmdStart()->click();
        inStart = false;
    });
    dialogTimer.start();
    QAction *command = window.menus().action(u("Mnu_ImportXLS"));
    if (!command || !command->isEnabled())
        return 1;
    command->trigger();
    // A menu command runs from a queued call, once its trigger has returned: run it now (it returns
    // once the dialog has closed).
    QCoreApplication::sendPostedEvents();
    dialogTimer.stop();
    setMsgBoxHandler({});
    if (stacksAfter > 0) {
        prober.printLongest();
        prober.printLate();
    }
    if (questionAt < 0) {
        std::fprintf(stderr, "the question did not come (dialog %s)\n", started ? "started" : "not started");
        return 1;
    }
    std::fprintf(stderr, "update of %d pupils: the question after %.3f s, longest gap before it %.3f s begun at %.3f s\n",
                 rows, questionAt / 1e6, gap / 1e6, prober.longestAt() / 1e6);
    return printPhase(questionAt, 0, {gap, prober.longestAt(), cpu});
}

} // namespace

int main(int argc, char **argv)
{
    WindowsApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Kavel"));
    app.setApplicationName(QStringLiteral("Ombrix"));
    const QStringList args = app.arguments();
    const std::optional<int> phase = runMode(
        args, {{QStringLiteral("--update"), 2, [](const QStringList &a) { return runUpdate(a[0], a[1].toInt()); }}});
    if (phase)
        return *phase;

    const int rows = std::max(200, numberArg(args, 1, 60000));
    const int rounds = std::max(1, numberArg(args, 2, 5));
    QTemporaryDir dir(qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath()) + "/bench_update_window-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    const QString home = dir.filePath("home"), books = dir.filePath("books");
    QDir().mkpath(home);
    QDir().mkpath(books);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    const QString book = writeWorkbook(books, rows);
    if (book.isEmpty())
        return 1;

    std::vector<double> gaps, questions, cpus;
    for (int r = 0; r < rounds; ++r) {
        const Phase p = runPhase({"--update", book, QString::number(rows)});
        if (!p.ok)
            return 1;
        questions.push_back(p.seconds);
        gaps.push_back(p.more.at(0) / 1e6);
        cpus.push_back(p.more.at(2) / 1e6);
        std::printf("  round %d: the question after %.3f s (processor %.3f s), longest gap before it %.3f s begun at "
                    "%.3f s\n",
                    r + 1, p.seconds, p.more.at(2) / 1e6, p.more.at(0) / 1e6, p.more.at(1) / 1e6);
    }
    const double longest = *std::max_element(gaps.begin(), gaps.end());
    const bool met = longest < 0.5;
    std::printf("Update of %d pupils through the window (%d rounds): the question after median %.3f s; longest gap of "
                "the window before it: median %.3f s, most %.3f s (target under 0.5 s: %s)\n",
                rows, rounds, median(questions), median(gaps), longest, met ? "met" : "NOT met");
    return benchExit(true, met);
}
