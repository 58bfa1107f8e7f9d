// Benchmark of the PDF jobs as a user runs them from the main window, the window watched meanwhile
// from outside its thread. The main window opens a board of N persons (name, first name, class,
// number and a distinct JPEG photo each) as its start-up board and is shown, with the live
// progress window; then "Créer un fichier PDF" of the File menu opens the PDF dialog, whose layout,
// folder, file name and sort are set as a user sets them, "Créer le fichier" is clicked (the overwrite
// question answered "Oui"), the choice window comes up with every person ticked and its "Créer le
// fichier" is clicked: the runner the program installs (its sorting and choice list), the job, the end
// boxes (answered through the program's message boxes), the dialog back, then closed. Measured from
// the menu command until the dialog has closed: the time, and the longest time the window's thread
// took to serve an event posted every 10 ms by a thread of its own (an outside prober; the loop's
// own timer would not see a step that runs no events).
//
// Jobs: a PORTRAIT export (4 x 5 a page) into a new file, the same over the file it wrote, and the
// business cards (85 x 55, a file a person) into an empty folder, and again over those cards. Each is paired, in one run, with its
// copy floor: the photos read and written once into one file with an fsync (the PDF), `cp -r` of
// the photos then `sync -f` (the cards). Each phase runs in a fresh process with a private home
// folder; the rounds take turns, and the ratio to the floor is taken run by run (median printed).
//
// Each job also gives the end as the user sees it (the progress window gone or a box up) after its
// last file got its name (the PDF, or the last card: an inotify watch of the folder), and the
// dialog back. Then "Annuler" is clicked (posted to the window's thread, as a click waits for it) at
// moments spread over a PDF over its file (OMBRIX_BENCH_CANCELS of them, 8 by default), the file of
// the run before put back each time: the time from the click to the end, and whether the old file
// stayed whole (or the job had ended, its new file whole).
// OMBRIX_BENCH_READER=none|installed: the jobs open their file, no program of the desktop opening
// PDF files, or one that does. OMBRIX_BENCH_VERBOSE: each phase's own lines shown.
//
// Target: no gap of 0.5 s in any job, the end within 0.5 s of the last file, Annuler within 0.5 s
// (the PDF of 3,000 small photos: ~1.2x its floor).
// OMBRIX_BENCH_BUSY_DISK set: every phase, floors included, runs beside two `dd` writing 4,000 MB each
// with direct writes into the work folder (stopped and removed after the phase).
//
// Run: bench_pdf_window [persons] [kilobytes] [rounds]        (1,000 photos of 80 KB, 5 rounds)
//      bench_pdf_window --camera-school [persons] [rounds]     (camera photos of 3 to 8 MB, 900, 3)
// One phase (for an outside timer, or QT_QPA_PLATFORM=xcb under Xvfb):
//      bench_pdf_window --photos DIR N KB | --camera DIR N   (camera photos of 3 to 8 MB, hard links)
//      bench_pdf_window --pdf DIR OUT.pdf | --cards DIR OUTDIR | --pdf-cancel DIR OUT.pdf MS
//      (prints "us peakKb bytes cpuUs gapUs endAfterLastFileUs dialogBackUs cancelDelayUs cancelled")
//      bench_pdf_window --floor-sync DIR OUT | --copy-floor DIR OUT
// OMBRIX_BENCH_STACKS=MS samples the window thread's stack while an answer is late by MS ms and
// prints the samples of the longest gap (pipe stderr through c++filt).
#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "BenchOutsideProber.h"
#include "BenchPhotos.h"
#include "BenchStartUp.h"
#include "BenchWindowsApp.h"
#include "JobEndWatch.h"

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

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

// The start-up board: the persons of `photos` in no particular order (the runner sorts them).
bool writeBoard(const QString &path, const QStringList &photos)
{
    QDomDocument doc = buildBoardDocument(newBoardInputs(QStringList(), 2));
    const int n = int(photos.size());
    for (int k = 0; k < n; ++k) {
        const int i = (k * 7919) % n;
        appendPerson(doc, {QStringLiteral("Nom%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Prénom%1").arg(i % 97),
                           QStringLiteral("Classe %1").arg(i / 30 + 1), QStringLiteral("élève n° %1").arg(i), photos[i]});
    }
    return XmlDocument::save(doc, path);
}

// Runs `step` once, the first time `ready` holds while the event loop runs.
void once(QTimer &timer, std::function<bool()> ready, std::function<void()> step)
{
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&timer, ready, step] {
        if (!ready())
            return;
        timer.stop();
        step();
    });
    timer.start();
}

// Whether the jobs ask for the PDF reader at their end ("Ouvrir le fichier PDF" ticked): only when
// OMBRIX_BENCH_READER names one ("none": no program opens PDF files; "installed": one does).
bool openInReader()
{
    return !qEnvironmentVariableIsEmpty("OMBRIX_BENCH_READER");
}

// The job of layout `format` through the main window into `out` (the file, or the cards' folder);
// with `cancelAfterMs` >= 0, "Annuler" clicked that long after the menu command.
int runWindowJob(const QString &photos, const QString &out, int format, int cancelAfterMs = -1)
{
    const QString dir = QFileInfo(photos).absoluteFilePath();
    const bool cards = format >= 6;
    const QString target = QFileInfo(out).absoluteFilePath();
    if (cards)
        QDir().mkpath(target);
    const QStringList files = photoFiles(dir);
    const QString boardPath = startUpBoard([&files](const QString &p) { return writeBoard(p, files); });
    if (boardPath.isEmpty())
        return 1;
    // The photos are all there; the question about absent ones is not the measure.
    EcrireINI(appState().Chemin_INI, QStringLiteral("Options"), QStringLiteral("Absence photo du répertoire"),
              QStringLiteral("0"));
    installCurrentPrinterProvider();
    MainWindow window;
    installLiveProgressWindow(&window);
    // The notice of photos too large for the page view (camera photos) comes up as the board opens:
    // the user closes it.
    QTimer notice;
    notice.setInterval(0);
    QObject::connect(&notice, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    notice.start();
    if (!window.Form_Load())
        return 1;
    window.resize(1280, 900);
    window.show();
    QCoreApplication::processEvents();
    notice.stop();

    QStringList boxes;
    EndMoments moments("ombrix::pdfdialog::frmExportPDF");
    setMsgBoxHandler([&boxes, &moments](const QString &text, int style, const QString &) {
        moments.boxShown();
        boxes << text;
        if (text.contains(QStringLiteral("écraser le fichier existant")))
            return int(vbYes);
        return defaultMsgBoxAnswer(style);
    });

    QTimer dialogTimer, choiceTimer;
    bool created = false, chosen = false;
    once(
        dialogTimer,
        [] { return qobject_cast<pdfdialog::frmExportPDF *>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            auto *d = qobject_cast<pdfdialog::frmExportPDF *>(QApplication::activeModalWidget());
            d->optFormat[size_t(format)]->setChecked(true); // its handler runs as a click's does
            d->setPdfFolder(cards ? target : QFileInfo(target).absolutePath());
            if (!cards)
                d->txtNamePDF->setText(QFileInfo(target).completeBaseName());
            d->chkShell->setChecked(openInReader());
            d->cboTri[0]->setCurrentIndex(1); // Nom
            choiceTimer.start();
            created = true;
            d->cmdCreate->click(); // the checks, the settings stored, the choice window and the job
            choiceTimer.stop();
            d->reject();
        });
    once(
        choiceTimer,
        [] { return qobject_cast<outputtabs::ChoiceWindow *>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            chosen = true;
            qobject_cast<outputtabs::ChoiceWindow *>(QApplication::activeModalWidget())->cmdPrint->click();
        });
    choiceTimer.stop();

    QAction *command = window.menus().action(QStringLiteral("Mnu_CreatePDF"));
    if (!command || !command->isEnabled())
        return 1;
    const int stacksAfter = qEnvironmentVariableIntValue("OMBRIX_BENCH_STACKS");
    OutsideProber prober(10, stacksAfter);
    // The last file of the job: the PDF by its name, or the last card.
    const QString pdfName = QFileInfo(target).fileName();
    const LastWriteWatch lastWrite(cards ? target : QFileInfo(target).absolutePath(), [cards, pdfName](const QString &name) {
        return cards ? !name.startsWith(u'.') && name.endsWith(QStringLiteral(".pdf")) : name == pdfName;
    });
    CancelClicker cancel;
    const qint64 cpu0 = cpuMicroseconds();
    QElapsedTimer clock;
    clock.start();
    prober.start();
    if (cancelAfterMs >= 0)
        cancel.start(cancelAfterMs);
    command->trigger();
    // A menu command runs from a queued call, once its trigger has returned: run it now (it returns
    // once the dialog has closed).
    QCoreApplication::sendPostedEvents();
    const qint64 elapsed = clock.nsecsElapsed() / 1000;
    const qint64 gap = prober.stop();
    cancel.stop();
    const qint64 cpu = cpuMicroseconds() - cpu0;
    setProgressWindow(nullptr);
    setMsgBoxHandler({});
    if (stacksAfter > 0) {
        prober.printLongest();
        prober.printLate();
    }
    const qint64 bytes = cards ? folderBytes(target) : QFileInfo(target).size();
    // The end after the last file, as the user sees it (the progress window gone or a box up) and
    // with the dialog back; after a click on "Annuler", the same end after the click.
    const qint64 written = lastWrite.last();
    const qint64 end = written ? moments.endFrom(written) : 0, back = written ? moments.dialogFrom(written) : 0;
    const qint64 afterWrite = end ? end - written : -1, dialogAfterWrite = back ? back - written : -1;
    const qint64 clicked = cancel.clickedAt(), cancelEnd = clicked ? moments.endFrom(clicked) : 0;
    const qint64 cancelDelay = cancelEnd ? cancelEnd - clicked : -1;
    const bool cancelBox = boxes.join(QString()).contains(QStringLiteral("annulée"));
    std::fprintf(stderr, "%s: %.3f s, longest gap %.3f s begun at %.3f s; end %.3f s after the last file (%d named), "
                         "dialog back after %.3f s; boxes: %s\n",
                 cards ? "cards" : "pdf", elapsed / 1e6, gap / 1e6, prober.longestAt() / 1e6, afterWrite / 1e6,
                 lastWrite.count(), dialogAfterWrite / 1e6, qPrintable(boxes.join(QStringLiteral(" | "))));
    if (cancelAfterMs >= 0)
        std::fprintf(stderr, "Annuler at %d ms (%s): the job ended %.3f s after the click\n", cancelAfterMs,
                     clicked ? qPrintable(cancel.stage()) : "no click: the job had ended", cancelDelay / 1e6);
    if (!created || !chosen || (bytes == 0 && cancelAfterMs < 0)) {
        std::fprintf(stderr, "the job did not run (dialog %d, choice %d, %lld bytes)\n", created, chosen, (long long)bytes);
        return 1;
    }
    return printPhase(elapsed, bytes, {cpu, gap, afterWrite, dialogAfterWrite, cancelDelay, cancelBox ? 1 : 0});
}

// Two `dd` writing beside a phase, when the disk is to be busy.
class BusyDisk {
public:
    explicit BusyDisk(const QString &folder)
    {
        if (!qEnvironmentVariableIsSet("OMBRIX_BENCH_BUSY_DISK"))
            return;
        for (int k = 0; k < 2; ++k) {
            m_files << QDir(folder).filePath(QStringLiteral("tmp-dd%1").arg(k));
            auto *p = new QProcess;
            p->start(QStringLiteral("dd"), {QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + m_files.last(),
                                             QStringLiteral("bs=1M"), QStringLiteral("count=4000"),
                                             QStringLiteral("oflag=direct")});
            p->waitForStarted();
            m_dd.push_back(p);
        }
    }
    ~BusyDisk()
    {
        for (QProcess *p : m_dd) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
        for (const QString &f : std::as_const(m_files))
            QFile::remove(f);
    }
    BusyDisk(const BusyDisk &) = delete;
    BusyDisk &operator=(const BusyDisk &) = delete;

private:
    std::vector<QProcess *> m_dd;
    QStringList m_files;
};

// A phase run beside the busy disk when one is asked for.
Phase runBeside(const QString &folder, const QStringList &args)
{
    const BusyDisk disk(folder);
    return runPhase(args);
}

struct Job {
    const char *what;
    Phase best;
    std::vector<double> ratios; // against the floor run beside it
    std::vector<double> gaps;
    std::vector<double> ends;  // seconds from the last file named to the end as the user sees it
    std::vector<double> backs; // and to the dialog back
};

// The figures of a window job (see `runWindowJob`'s line): after the processor time and the gap,
// the end and the dialog back after the last file, the delay after "Annuler", the cancel box.
qint64 figure(const Phase &p, size_t i)
{
    return i < p.more.size() ? p.more[i] : -1;
}

// Whether `path` holds the bytes of `reference` (compared by size and by spread blocks: enough to
// tell the file kept from another), and whether it ends as a whole PDF does.
bool sameFile(const QString &path, const QString &reference)
{
    QFile a(path), b(reference);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    const qint64 size = a.size(), block = 64 << 10;
    for (int k = 0; k <= 64; ++k) {
        const qint64 at = std::max<qint64>(0, std::min(size - block, size / 64 * k));
        a.seek(at);
        b.seek(at);
        if (a.read(block) != b.read(block))
            return false;
    }
    return true;
}
bool wholePdf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    f.seek(f.size() - 16);
    return f.read(16).contains("%%EOF");
}

// "Annuler" clicked at `count` moments spread over a PDF job over its file that lasts about
// `seconds` (the old file put back before each): how long each job took to end after its click,
// and whether the old file stayed whole (or the job had ended, its new file whole).
bool runCancels(const QString &work, const QString &photos, const QString &pdf, double seconds, int count)
{
    const QString old = pdf + QStringLiteral(".old");
    QFile::remove(pdf);
    QFile::remove(old);
    if (!runBeside(work, {"--pdf", photos, pdf}).ok || !QFile::copy(pdf, old))
        return false;
    std::vector<double> delays;
    bool whole = true;
    for (int k = 0; k < count; ++k) {
        if (!sameFile(pdf, old)) {
            QFile::remove(pdf);
            QFile::copy(old, pdf);
        }
        const int at = int(seconds * 1000 * (k + 0.5) / count);
        const Phase p = runBeside(work, {"--pdf-cancel", photos, pdf, QString::number(at)});
        const qint64 delay = figure(p, 4);
        const bool kept = sameFile(pdf, old), cancelled = figure(p, 5) == 1;
        const char *file = kept ? "the old file kept whole" : (wholePdf(pdf) && !cancelled ? "the new file in place, whole" : "DAMAGED");
        whole = whole && (kept || (!cancelled && wholePdf(pdf)));
        if (delay >= 0)
            delays.push_back(delay / 1e6);
        std::printf("  Annuler at %.2f s: %s after the click; %s%s\n", at / 1000.0,
                    delay >= 0 ? qPrintable(QString::asprintf("the job ended %.3f s", delay / 1e6)) : "no click (the job had ended)",
                    file, cancelled ? " (cancelled)" : "");
    }
    QFile::remove(old);
    QFile::remove(pdf);
    const double longest = delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end());
    std::printf("Annuler during the PDF over its file: %zu clicks, the job ended after median %.3f s, most %.3f s (within "
                "0.5 s: %s); the old file whole every time: %s\n",
                delays.size(), median(delays), longest, longest <= 0.5 ? "met" : "NOT met", whole ? "yes" : "NO");
    return longest <= 0.5 && whole;
}

// A PDF reader for the jobs that open their file: a program of the desktop's that opens PDF files
// ("installed"), or none at all (the lookup then finds no association).
void setUpReader(const QString &home)
{
    if (qEnvironmentVariable("OMBRIX_BENCH_READER") != u"installed")
        return;
    QDir().mkpath(home + "/.local/share/applications");
    QDir().mkpath(home + "/.config");
    QFile entry(home + "/.local/share/applications/benchreader.desktop");
    if (entry.open(QIODevice::WriteOnly))
        entry.write("[Desktop Entry]\nType=Application\nName=Lecteur\nExec=true %f\nMimeType=application/pdf;\n");
    QFile list(home + "/.config/mimeapps.list");
    if (list.open(QIODevice::WriteOnly))
        list.write("[Default Applications]\napplication/pdf=benchreader.desktop\n");
}

} // namespace

int main(int argc, char **argv)
{
    WindowsApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Kavel"));
    app.setApplicationName(QStringLiteral("Ombrix"));
    const QStringList args = app.arguments();
    const std::optional<int> phase = runMode(
        args, {floorSyncMode(),
               {QStringLiteral("--copy-floor"), 2, [](const QStringList &a) { return runCopyFloor(a[0], a[1]); }},
               {QStringLiteral("--pdf"), 2, [](const QStringList &a) { return runWindowJob(a[0], a[1], 0); }},
               {QStringLiteral("--cards"), 2, [](const QStringList &a) { return runWindowJob(a[0], a[1], 6); }},
               {QStringLiteral("--pdf-cancel"), 3,
                [](const QStringList &a) { return runWindowJob(a[0], a[1], 0, a[2].toInt()); }},
               {QStringLiteral("--camera"), 2, [](const QStringList &a) {
                    QDir().mkpath(a[0]);
                    writeCameraPhotos(a[0], a[1].toInt(), true);
                    return 0;
                }},
               {QStringLiteral("--photos"), 3, [](const QStringList &a) {
                    QDir().mkpath(a[0]);
                    writePhotos(a[0], a[1].toInt(), a[2].toInt());
                    return 0;
                }}});
    if (phase)
        return *phase;

    // "--camera-school [persons] [rounds]": camera photos of 3 to 8 MB (hard links), 900 and 3 rounds.
    const bool camera = args.value(1) == u"--camera-school";
    const int shift = camera ? 1 : 0;
    const int persons = numberArg(args, 1 + shift, camera ? 900 : 1000), kb = camera ? 0 : numberArg(args, 2, 80);
    const int rounds = std::max(1, numberArg(args, 3, camera ? 3 : 5));
    QTemporaryDir dir(qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath()) + "/bench_pdf_window-XXXXXX");
    dir.setAutoRemove(!qEnvironmentVariableIsSet("OMBRIX_BENCH_KEEP"));
    // A private home folder for the phases: their settings, data folder and start-up board.
    const QString home = dir.filePath("home");
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    setUpReader(home);
    const QString photos = dir.filePath("photos");
    QDir().mkpath(photos);
    if (camera)
        writeCameraPhotos(photos, persons, true);
    else
        writePhotos(photos, persons, kb);
    const QString pdf = dir.filePath("visagerie.pdf"), cardsDir = dir.filePath("cards"), floorOut = dir.filePath("floor");

    Job newPdf{"PDF into a new file", {}, {}, {}, {}, {}}, overPdf{"PDF over its file", {}, {}, {}, {}, {}},
        cards{"Business cards into an empty folder", {}, {}, {}, {}, {}},
        overCards{"Business cards over the cards of the run before", {}, {}, {}, {}, {}};
    Phase fileFloor, copyFloor;
    std::vector<double> overPdfSeconds;
    for (int r = 0; r < rounds; ++r) {
        QFile::remove(floorOut);
        const QString work = dir.path();
        const Phase ff = runBeside(work, {"--floor-sync", photos, floorOut});
        QFile::remove(floorOut);
        QFile::remove(pdf);
        const Phase a = runBeside(work, {"--pdf", photos, pdf});
        const Phase b = runBeside(work, {"--pdf", photos, pdf});
        QFile::remove(pdf);
        QDir(floorOut).removeRecursively();
        const Phase cf = runBeside(work, {"--copy-floor", photos, floorOut});
        QDir(floorOut).removeRecursively();
        QDir(cardsDir).removeRecursively();
        const Phase c = runBeside(work, {"--cards", photos, cardsDir});
        const Phase d = runBeside(work, {"--cards", photos, cardsDir});
        QDir(cardsDir).removeRecursively();
        if (!ff.ok || !cf.ok || !a.ok || !b.ok || !c.ok || !d.ok)
            return 1;
        best(fileFloor, ff);
        best(copyFloor, cf);
        overPdfSeconds.push_back(b.seconds);
        for (auto [job, p, floor] : {std::tuple{&newPdf, a, ff}, std::tuple{&overPdf, b, ff}, std::tuple{&cards, c, cf},
                                             std::tuple{&overCards, d, cf}}) {
            best(job->best, p);
            job->ratios.push_back(p.seconds / floor.seconds);
            job->gaps.push_back(p.gapMicroseconds / 1e6);
            job->ends.push_back(figure(p, 2) / 1e6);
            job->backs.push_back(figure(p, 3) / 1e6);
        }
    }
    if (qEnvironmentVariableIsSet("OMBRIX_BENCH_BUSY_DISK"))
        std::printf("Every phase beside two dd writing with direct writes.\n");
    if (openInReader())
        std::printf("Each job opens its file in the PDF reader (%s).\n", qPrintable(qEnvironmentVariable("OMBRIX_BENCH_READER")));
    std::printf("%d persons, %s; floors: photos into one file with fsync %.3f s, cp -r and sync -f %.3f s "
                "(best of %d)\n",
                persons, camera ? "camera photos of 3 to 8 MB" : qPrintable(QStringLiteral("photos of %1 KB").arg(kb)),
                fileFloor.seconds, copyFloor.seconds, rounds);
    bool met = true;
    for (const Job *job : {&newPdf, &overPdf, &cards, &overCards}) {
        const double longest = *std::max_element(job->gaps.begin(), job->gaps.end());
        const double latest = *std::max_element(job->ends.begin(), job->ends.end());
        std::printf("%s through the window: best %.3f s (processor %.3f s), median %.2fx its floor; longest gap of the "
                    "window's loop: median %.3f s, most %.3f s (under 0.5 s: %s); the end after the last file: median "
                    "%.3f s, most %.3f s (within 0.5 s: %s), the dialog back after median %.3f s\n",
                    job->what, job->best.seconds, job->best.cpuSeconds, median(job->ratios), median(job->gaps), longest,
                    longest < 0.5 ? "met" : "NOT met", median(job->ends), latest,
                    latest >= 0 && latest <= 0.5 ? "met" : "NOT met", median(job->backs));
        met = met && longest < 0.5 && latest >= 0 && latest <= 0.5;
    }
    const int cancels = qEnvironmentVariableIsSet("OMBRIX_BENCH_CANCELS") ? qEnvironmentVariableIntValue("OMBRIX_BENCH_CANCELS") : 8;
    if (cancels > 0)
        met = runCancels(dir.path(), photos, pdf, median(overPdfSeconds), cancels) && met;
    return benchExit(true, met);
}
