// Benchmark of four jobs of the main window as a user runs them, each in a fresh process of this
// program with a private home folder, the program's live windows and message boxes answered with
// their default button: the main window is built and loaded as at the program's start, shown at
// 1280 x 1024, and its event loop reaches idle; then
//   import  "Importer des données d'un fichier texte ..." of a text file of N pupils with photos: the
//           dialog, the file chosen, "Lancer l'importation", the new board's grid loaded, sorted and
//           its columns fitted;
//   search  "Rechercher des photographies" on a board of N pupils, the photo folder holding one
//           photo per pupil named "name_first name.jpg": the dialog, "Lancer la recherche", the
//           board saved and the grid refreshed;
//   pagedown Pg Suiv pressed 8 times on the grid of a board of N pupils with photos (thumbnails in
//           the grid), each page painted;
//   saveas  "Enregistrer sous ..." of a board of N pupils with photos, the live file dialog answered
//           with a new file name, the copy written, the caption and the recent files updated.
// Each job is paired in the same run with its floor: a plain copy of the file it reads or writes
// (the text file, the board file, the photos of the pages shown) made safe on disk. Prints the
// medians of the job's time and of the longest gap of the window's event loop (a 5 ms timer of the
// loop: the longest a click, a repaint or a screen reader would have waited; target under 0.5 s).
//   bench_window_jobs [job|all] [persons] [rounds]
// A phase run by hand ("--window JOB PERSONS DIR") with OMBRIX_BENCH_STACKS=MS prints the window
// thread's stacks sampled while an answer to the outside prober was late by more than MS
// (BenchOutsideProber.h; pipe through c++filt). OMBRIX_BENCH_CAMERA set: camera photos of 3 to 8 MB in place of 30 KB ones
// (the photo-size advice then comes up, closed as a user closes it). The work folder is made under
// OMBRIX_BENCH_DIR (the current folder by default). Pg Suiv's time holds the 50 ms it waits after
// each key for the page's paint; its gap is the figure.
#include "BenchLoopGap.h"
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "BenchOutsideProber.h"
#include "BenchStartUp.h"
#include "BenchWindowsApp.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/settings/DataFolder.h"
#include "import/forms/FrmImportTXT.h"
#include "mainwindow/commands/CurrentPrinter.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "persons/BoardPersons.h"
#include "persons/ResizeNotice.h"
#include "photos/search/forms/FrmSearchPic.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/xml/XmlDocument.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/access/HeldAccessible.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace ombrix;
using namespace ombrix::bench;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// On the disk of the working folder (the system's temporary folder may be a memory file system).
QString benchBase() { return qEnvironmentVariable("OMBRIX_BENCH_DIR", QDir::currentPath()); }

// Pupil i: a name and a first name that a photo file "name_first name.jpg" matches.
QString nameOf(int i) { return QStringLiteral("Eleve%1").arg(i, 5, 10, QLatin1Char('0')); }
QString firstNameOf(int i) { return QStringLiteral("Prenom%1").arg(i % 97); }
QString photoOf(const QString &photos, int i) { return photos + QLatin1Char('/') + nameOf(i) + u("_") + firstNameOf(i) + u(".jpg"); }

// The work folder: `persons` photos of about 30 KB named after the pupils, and the text file.
int prepare(const QString &dir, int persons, bool camera)
{
    const QString photos = dir + u("/photos");
    QDir().mkpath(photos);
    QTemporaryDir raw(dir + u("/raw-XXXXXX"));
    if (camera)
        writeCameraPhotos(raw.path(), persons, true);
    else
        writeSizedPhotos(raw.path(), persons, 240, 320, 30);
    const QStringList files = photoFiles(raw.path());
    for (int i = 0; i < files.size(); ++i)
        if (!QFile::rename(files[i], photoOf(photos, i)))
            return 1;
    QByteArray text;
    for (int i = 0; i < persons; ++i)
        text += (nameOf(i) + u("*") + firstNameOf(i) + u("*Classe %1*Ville %2*").arg(i / 30 + 1).arg(i % 40)
                 + photoOf(photos, i) + u("\r\n"))
                    .toUtf8();
    QFile f(dir + u("/eleves.txt"));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() ? 0 : 1;
}

// A board of `persons` pupils (name, first name, class, town, photo when `photos` is given).
bool writeBoard(const QString &path, int persons, const QString &photos)
{
    NewBoardInputs in = newBoardInputs(QStringList(), 2);
    QDomDocument doc = buildBoardDocument(in);
    QDomElement root = doc.documentElement();
    for (int i = 0; i < persons; ++i) {
        QDomElement e = doc.createElement(persons::personTag());
        e.setAttribute(persons::keyAttribute(), nameOf(i) + QLatin1Char('*') + firstNameOf(i));
        const QStringList cells = {nameOf(i), firstNameOf(i), u("Classe %1").arg(i / 30 + 1), u("Ville %1").arg(i % 40),
                                   photos.isEmpty() ? QString() : photoOf(photos, i)};
        for (int g = 0; g < cells.size(); ++g) {
            QDomElement c = doc.createElement(persons::colTag(g));
            if (!cells[g].isEmpty())
                c.appendChild(doc.createTextNode(cells[g]));
            e.appendChild(c);
        }
        root.appendChild(e);
    }
    return XmlDocument::save(doc, path);
}

// Runs `act` on the modal window of type T once it shows (looked for every 10 ms).
template <typename T>
void whenModal(const std::function<void(T *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// Lets the window's events run for `ms` (the repaints and the calls queued by the job).
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One job through the window; prints "microseconds peakKb persons processorMicroseconds gapMicroseconds".
int runWindowJob(const QString &job, int persons, const QString &dir)
{
    // A private home per run: the settings, the data folder and the recent files start empty.
    QTemporaryDir home(dir + u("/home-XXXXXX"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + u("/.config")));
    qApp->setOrganizationName(u("Kavel"));
    qApp->setApplicationName(u("Ombrix"));
    installLiveHandlers();
    KeyboardAccess::install();
    installHeldAccessible();
    // The live boxes, the end boxes included, each answered with its default button once it has
    // shown for 100 ms, as a user reads it and presses Enter.
    QTimer boxAnswerer;
    boxAnswerer.setInterval(100);
    QPointer<QDialog> seenBox;
    QObject::connect(&boxAnswerer, &QTimer::timeout, [&seenBox] {
        // The photo-size advice closed as its "OK" closes it.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box && !(dialog && dialog->windowTitle() == persons::resizeNoticeTitle()))
            dialog = nullptr;
        if (!dialog || dialog != seenBox) {
            seenBox = dialog;
            return;
        }
        std::fprintf(stderr, "box: %s\n", qPrintable((box ? box->text() : dialog->windowTitle()).left(80).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        if (QAbstractButton *b = box ? box->defaultButton() : nullptr)
            b->click();
        else
            dialog->accept();
        seenBox = nullptr;
    });
    boxAnswerer.start();
    installCurrentPrinterProvider();
    appState() = AppState();
    const QString photos = dir + u("/photos");
    const bool withPhotos = job != u("search");
    const QString boardPath = startUpBoard([&](const QString &p) { return writeBoard(p, job == u("import") ? 3 : persons, withPhotos ? photos : QString()); });
    if (boardPath.isEmpty())
        return 1;
    // Thumbnails in the grid, as a school with its photos keeps them.
    EcrireINI(appState().Chemin_INI, u("Options"), u("Photos réduites"), u("1"));
    QString textPath;
    if (job == u("import")) {
        // The first `persons` lines of the work folder's text file.
        textPath = home.filePath(u("eleves.txt"));
        QFile in(dir + u("/eleves.txt")), out(textPath);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < persons && !in.atEnd(); ++i)
            out.write(in.readLine());
    }

    MainWindow window;
    if (!showMainWindow(window))
        return 1;
    settle(300);

    LoopGap gap;
    const int stacksAfter = qEnvironmentVariableIntValue("OMBRIX_BENCH_STACKS");
    OutsideProber stalls(10, stacksAfter);
    const bool probe = stacksAfter > 0;
    const qint64 cpu0 = cpuMicroseconds();
    gap.start();
    if (probe)
        stalls.start();
    qint64 elapsed = 0;
    bool done = false;
    const auto trigger = [&](const char *name) {
        QAction *a = window.menus().action(u(name));
        if (a && a->isEnabled()) {
            a->trigger();
            // A menu command runs from a queued call, once its trigger has returned: run it now.
            QCoreApplication::sendPostedEvents();
        }
    };
    if (job == u("import")) {
        whenModal<import::FrmImportTXT>([&](import::FrmImportTXT *d) {
            d->lists()->setPath(home.path());
            const auto items = d->flbTXT()->findItems(u("eleves.txt"), Qt::MatchExactly);
            if (items.size() != 1)
                return;
            d->flbTXT()->setCurrentItem(items.first());
            d->flbTXT_Click();
            d->cmdStart()->click();
            done = true;
        });
        trigger("Mnu_ImportTXT");
        done = done && window.grid().Rows() - 1 == persons && board().Fichier_Courant() == home.filePath(u("eleves.obz"));
    } else if (job == u("search")) {
        whenModal<photos::FrmSearchPic>([&](photos::FrmSearchPic *d) {
            d->folders()->setPath(photos);
            d->cboCarSepar()->setCurrentIndex(4); // "un underscore"
            d->cmdStart()->click();
            if (d->isVisible())
                d->cmdCancel()->click();
        });
        trigger("Mnu_SearchPic");
        int found = 0;
        for (int r = 1; r < window.grid().Rows(); ++r)
            found += window.grid().TextMatrix(r, 4).endsWith(u(".jpg")) ? 1 : 0;
        done = found == persons;
        if (!done)
            std::fprintf(stderr, "photos found: %d of %d\n", found, persons);
    } else if (job == u("pagedown")) {
        window.gridView()->setFocus();
        for (int k = 0; k < 8; ++k) {
            QTest::keyClick(window.gridView(), Qt::Key_PageDown);
            settle(50); // the page painted before the next key
        }
        done = window.grid().Row() > 1;
    } else if (job == u("saveas")) {
        const QString target = home.filePath(u("Copie.obz"));
        whenModal<QFileDialog>([target](QFileDialog *d) {
            d->selectFile(target);
            QMetaObject::invokeMethod(d, "accept");
        });
        trigger("Mnu_Save");
        done = board().Fichier_Courant() == target && QFileInfo(target).size() == QFileInfo(boardPath).size();
    }
    elapsed = gap.elapsedMicroseconds();
    settle(200); // what the job queued for the loop runs inside the measure of its gap
    const qint64 longest = gap.stop();
    if (probe) {
        stalls.stop();
        stalls.printLongest();
        stalls.printLate();
    }
    const qint64 cpu = cpuMicroseconds() - cpu0;
    setProgressWindow(nullptr);
    if (!done) {
        std::fprintf(stderr, "the job %s did not end as expected\n", qPrintable(job));
        return 1;
    }
    std::fprintf(stderr, "longest gap %.3f s\n", longest / 1e6);
    return printPhase(elapsed, persons, {cpu, longest});
}

// Copies `from` to `to` and waits for the copy to be on disk; the bytes copied, or -1.
qint64 copyMadeSafe(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = in.readAll();
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return -1;
    ::fsync(out.handle());
    return bytes.size();
}

// The floor of a job: "microseconds peakKb bytes".
int jobFloor(const QString &job, int persons, const QString &dir)
{
    QTemporaryDir out(dir + u("/floor-XXXXXX"));
    const QString photos = dir + u("/photos");
    QElapsedTimer t;
    qint64 bytes = 0;
    if (job == u("import") || job == u("search") || job == u("saveas")) {
        // The board file the job writes, copied; for the import, the text file it reads too.
        const QString board = out.filePath(u("board.obz")), text = out.filePath(u("eleves.txt"));
        if (!writeBoard(board, persons, job == u("search") ? QString() : photos))
            return 1;
        if (job == u("import")) {
            QFile in(dir + u("/eleves.txt")), part(text);
            if (!in.open(QIODevice::ReadOnly) || !part.open(QIODevice::WriteOnly))
                return 1;
            for (int i = 0; i < persons && !in.atEnd(); ++i)
                part.write(in.readLine());
        }
        t.start();
        if (job == u("search"))
            bytes += QDir(photos).entryList(QDir::Files).size(); // the folder listed
        if (job == u("import"))
            bytes += copyMadeSafe(text, out.filePath(u("text-copy")));
        bytes += copyMadeSafe(board, out.filePath(u("board-copy")));
    } else {
        // Pg Suiv: the photos of the 8 pages shown (about 30 rows each) read.
        t.start();
        for (int i = 0; i < std::min(persons, 8 * 30); ++i) {
            QFile f(photoOf(photos, i));
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            bytes += f.readAll().size();
        }
    }
    return printPhase(t.nsecsElapsed() / 1000, bytes);
}

} // namespace

int main(int argc, char **argv)
{
    WindowsApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<int> phase =
        runMode(args, {{u("--window"), 3, [](const QStringList &a) { return runWindowJob(a[0], a[1].toInt(), a[2]); }},
                       {u("--floor"), 3, [](const QStringList &a) { return jobFloor(a[0], a[1].toInt(), a[2]); }},
                       {u("--prepare"), 2, [](const QStringList &a) { return prepare(a[1], a[0].toInt(), a.size() > 2 && a[2] == u("camera")); }}});
    if (phase)
        return *phase;

    const QString which = args.value(1, u("all"));
    if (!QStringList{u("all"), u("import"), u("search"), u("pagedown"), u("saveas")}.contains(which)) {
        std::fprintf(stderr, "usage: bench_window_jobs [all|import|search|pagedown|saveas] [persons] [rounds]\n");
        return 2;
    }
    const int persons = numberArg(args, 2, 300);
    const int rounds = std::max(1, numberArg(args, 3, 5));
    QTemporaryDir dir(benchBase() + u("/bench_window_jobs-XXXXXX"));
    const bool camera = qEnvironmentVariableIsSet("OMBRIX_BENCH_CAMERA"); // camera photos of 3 to 8 MB
    // The text import of 1,000 and 3,000 pupils; of `persons` alone in a small case.
    const std::vector<int> imported = persons < 1000 ? std::vector<int>{persons} : std::vector<int>{1000, 3000};
    if (prepare(dir.path(), std::max(persons, imported.back()), camera) != 0) {
        std::fprintf(stderr, "the photos could not be written\n");
        return 1;
    }
    struct Job {
        QString name, what;
        int persons;
    };
    std::vector<Job> all;
    for (const int n : imported)
        all.push_back({u("import"), u("Text import through the window"), n});
    for (const Job &j : {Job{u("search"), u("Photo search through the window"), persons},
                         Job{u("pagedown"), u("Pg Suiv x 8 on the grid with thumbnails"), persons},
                         Job{u("saveas"), u("\"Enregistrer sous ...\" through the live file dialog"), persons}})
        all.push_back(j);
    std::vector<Job> jobs;
    for (const Job &j : all)
        if (which == u("all") || which == j.name)
            jobs.push_back(j);
    bool met = true;
    for (const Job &j : jobs) {
        std::vector<double> times, floors, gaps, ratios;
        for (int r = 0; r < rounds; ++r) {
            const QString n = QString::number(j.persons);
            const Phase w = runPhase({u("--window"), j.name, n, dir.path()});
            const Phase f = runPhase({u("--floor"), j.name, n, dir.path()});
            if (!w.ok || !f.ok)
                return 1;
            times.push_back(w.seconds);
            floors.push_back(f.seconds);
            gaps.push_back(w.gapMicroseconds / 1e6);
            ratios.push_back(f.seconds > 0 ? w.seconds / f.seconds : 0);
        }
        const double gap = median(gaps);
        met = met && *std::max_element(gaps.begin(), gaps.end()) < 0.5;
        std::printf("%s, %d persons: %.3f s (floor %.3f s, %.1fx), longest gap of the window's loop: median %.3f s, "
                    "max %.3f s (target under 0.5 s: %s)\n",
                    qPrintable(j.what), j.persons, median(times), median(floors), median(ratios), gap,
                    *std::max_element(gaps.begin(), gaps.end()),
                    *std::max_element(gaps.begin(), gaps.end()) < 0.5 ? "met" : "NOT met");
        std::fflush(stdout);
    }
    return benchExit(true, met);
}
