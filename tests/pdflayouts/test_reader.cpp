// The target file held open by another program and the PDF reader: the one test of an open file
// (`OpenFiles`, the processes walked once for a job's files), the export's wait with its way out,
// and the reader found through the desktop's association and started on the file.
#include "AnswerProbe.h"

#include "outputs/pdf/layouts/TargetAndReader.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/PdfReader.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/WorkAside.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "DesktopFolders.h"

#include <atomic>
#include <functional>
#include <future>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace ombrix;

namespace {
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(PdfReader, LockTestUsesOtherProcesses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ouvert.pdf");
    EXPECT_FALSE(PDF_Fichier_Verrouille(path)); // no file
    writeFile(path, "%PDF-1.3\n");
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_FALSE(PDF_Fichier_Verrouille(path)); // read-only, held by nobody
    QFile mine(path);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_FALSE(PDF_Fichier_Verrouille(path)); // our own process does not count
    mine.close();
    QProcess holder;
    holder.start("sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", path});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_TRUE(PDF_Fichier_Verrouille(path));
    // The wait offers Annuler as a way out.
    {
        MsgBoxResponder boxes;
        boxes.queue(vbCancel);
        EXPECT_FALSE(waitForFreeFile(path, QStringLiteral("ouvert")));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Un visagerie nommé : ouvert.pdf est actuellement ouvert.\r\n"
                                                         "Veuillez fermer ce fichier pour poursuivre la création du visagerie."));
        EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("OMBRIX - Création du visagerie"));
    }
    holder.kill();
    holder.waitForFinished();
    EXPECT_FALSE(PDF_Fichier_Verrouille(path));
    MsgBoxResponder boxes;
    EXPECT_TRUE(waitForFreeFile(path, QStringLiteral("ouvert")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A job of many files (the business cards) walks the processes once: not at all while its files
// are new, once for all the files that exist, and again only after the user was asked to close one.
TEST(PdfReader, OneWalkOfTheProcessesServesAJobsFiles)
{
    QTemporaryDir dir;
    OpenFiles files;
    QStringList cards;
    for (int i = 0; i < 30; ++i)
        cards << dir.filePath(QStringLiteral("Eleve%1 Jean.pdf").arg(i));
    for (const QString &c : cards)
        EXPECT_FALSE(files.holds(c));
    EXPECT_EQ(files.walks(), 0); // new files: nobody can hold them

    for (const QString &c : cards)
        writeFile(c, "%PDF-1.3\n");
    QProcess holder;
    holder.start("sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", cards[7]});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    QFile mine(cards[3]);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly)); // our own process does not count
    for (int i = 0; i < cards.size(); ++i)
        EXPECT_EQ(files.holds(cards[i]), i == 7) << i;
    EXPECT_EQ(files.walks(), 1);

    // The wait asks the job's walk, and walks again after each box.
    {
        MsgBoxResponder boxes;
        boxes.queue(vbOK);
        boxes.queue(vbCancel);
        EXPECT_FALSE(waitForFreeFile(cards[7], QStringLiteral("Eleve7 Jean"), &files));
        EXPECT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(files.walks(), 2); // once more after "OK"; "Annuler" ends the wait
        EXPECT_TRUE(waitForFreeFile(cards[8], QStringLiteral("Eleve8 Jean"), &files));
        EXPECT_EQ(boxes.boxes().size(), 2);
    }
    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(files.holds(cards[7])); // as the last walk found it
    files.refresh();
    EXPECT_FALSE(files.holds(cards[7]));
    EXPECT_EQ(files.walks(), 3);
}

// The walk of the processes (a fraction of a second or more with many processes, or a busy disk
// under their files) runs on a worker while the window answers: the choice window's test before a
// job, and the job's own, over an existing file. A new file asks nothing of a worker, nor a second
// question to a job's walk.
TEST(PdfReader, TheWalkOfTheProcessesRunsAsideWhileTheWindowAnswers)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("nouveau.pdf"), free = dir.filePath("libre.pdf"), held = dir.filePath("ouvert.pdf");
    writeFile(free, "%PDF-1.3\n");
    writeFile(held, "%PDF-1.3\n");
    QProcess holder;
    holder.start("sh", {"-c", "exec 3<\"$0\"; echo ready; exec sleep 30", held});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    const ::testsupport::ScopedTurn loop([] { QCoreApplication::processEvents(); });
    const std::function<void()> answer = windowTurn;

    const struct {
        const char *what;
        QString path;
        bool held;
        int walks; // the works aside, each released by the window's answers
    } cases[] = {
        {"a new file", fresh, false, 0},
        {"a file nobody holds", free, false, 1},
        {"a file another program holds", held, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ::testsupport::AnswerProbe probe;
        EXPECT_EQ(PDF_Fichier_Verrouille(c.path, answer), c.held);
        EXPECT_EQ(probe.held(), c.walks);
        EXPECT_EQ(probe.answered(), c.walks);
    }
    {
        SCOPED_TRACE("a job's files: one walk aside serves them all");
        ::testsupport::AnswerProbe probe;
        OpenFiles files;
        EXPECT_FALSE(files.holds(fresh, answer));
        EXPECT_FALSE(files.holds(free, answer));
        EXPECT_TRUE(files.holds(held, answer));
        EXPECT_EQ(files.walks(), 1);
        EXPECT_EQ(probe.held(), 1);
        EXPECT_EQ(probe.answered(), 1);
    }
    {
        SCOPED_TRACE("the export's wait: a walk aside before each box");
        MsgBoxResponder boxes;
        boxes.queue(vbOK);
        boxes.queue(vbCancel);
        ::testsupport::AnswerProbe probe;
        OpenFiles files;
        EXPECT_FALSE(waitForFreeFile(held, QStringLiteral("ouvert"), &files));
        EXPECT_EQ(boxes.boxes().size(), 2);
        EXPECT_EQ(files.walks(), 2);
        EXPECT_EQ(probe.held(), 2);
        EXPECT_EQ(probe.answered(), 2);
    }
    {
        SCOPED_TRACE("the export's wait with a walk of its own");
        MsgBoxResponder boxes;
        boxes.queue(vbCancel);
        ::testsupport::AnswerProbe probe;
        EXPECT_FALSE(waitForFreeFile(held, QStringLiteral("ouvert")));
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(probe.answered(), 1);
        EXPECT_EQ(probe.unanswered(), 0);
    }
    holder.kill();
    holder.waitForFinished();
}

TEST(PdfReader, SearchAndOpen)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Config_Ombrix.ini");
    const QString pdfs = dir.filePath("PDF") + "/";
    QDir().mkpath(pdfs);
    writeFile(pdfs + "Eleves.pdf", "%PDF-1.3\n");
    writeFile(pdfs + "Classe de 6e.pdf", "%PDF-1.3\n");
    EcrireINI(ini, "File", "Path PDF Files", pdfs);
    // A fake reader that records its arguments; the record appears whole (written aside, then
    // renamed), so that a test that sees it never reads it half written.
    const QString log = dir.filePath("args.txt");
    const QString reader = dir.filePath("lecteur");
    writeFile(reader, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // No reader found: the box says why, nothing is opened, the key stays empty.
    const QString advice = QStringLiteral("\r\nVérifiez qu'un lecteur de fichiers PDF est installé sur votre ordinateur "
                                          "et qu'il est l'application par défaut des fichiers PDF.");
    const struct {
        const char *name;
        std::function<void(test::DesktopFolders &)> make;
        QString first;
    } missing[] = {
        {"no association", [](test::DesktopFolders &) {},
         QStringLiteral("Il n'est pas possible d'associer ce fichier .pdf avec un lecteur de fichiers PDF.")},
        {"the entry's file missing",
         [](test::DesktopFolders &d) {
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=lecteur-test.desktop\n");
         },
         QStringLiteral("Le programme du lecteur de fichiers PDF n'a pas été trouvé.")},
        {"its program missing",
         [](test::DesktopFolders &d) {
             d.entry("home/applications", "lecteur-test.desktop", "lecteur-absent %f");
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=lecteur-test.desktop\n");
         },
         QStringLiteral("Le répertoire d'accès au programme du lecteur de fichiers PDF n'a pas été trouvé.")},
        // The entry's own faults are told as such, with its file: the user's PDF is not to blame.
        {"no program named",
         [](test::DesktopFolders &d) {
             d.write("home/applications/lecteur-test.desktop", "[Desktop Entry]\nType=Application\nName=Lecteur\n");
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=lecteur-test.desktop\n");
         },
         QStringLiteral("Le fichier qui décrit l'application par défaut des fichiers PDF ne nomme aucun programme à lancer : %1")
             .arg(QStringLiteral("home/applications/lecteur-test.desktop"))},
        {"an entry that cannot be read",
         [](test::DesktopFolders &d) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(d.path("home/applications/lecteur-test.desktop")).constData(), 0600), 0);
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=lecteur-test.desktop\n");
         },
         QStringLiteral("Le fichier qui décrit l'application par défaut des fichiers PDF ne peut pas être lu : %1")
             .arg(QStringLiteral("home/applications/lecteur-test.desktop"))},
    };
    for (const auto &m : missing) {
        SCOPED_TRACE(m.name);
        test::DesktopFolders desktop;
        m.make(desktop);
        MsgBoxResponder boxes;
        QString name = QStringLiteral("Classe de 6e");
        Search_Dir_AdobeReader(name, ini);
        ASSERT_EQ(boxes.boxes().size(), 1);
        // A file named in the box stands in the scratch folders.
        const QString first = m.first.contains(QStringLiteral("home/")) ? QString(m.first).replace(QStringLiteral("home/"), desktop.path("home/")) : m.first;
        EXPECT_EQ(boxes.boxes()[0].text, first + advice);
        EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("Recherche d'un lecteur de fichiers PDF"));
        EXPECT_TRUE(LireINI(ini, "File", "Path Adobe Reader").isEmpty());
    }
    // The desktop's default: its desktop entry names the reader, which opens the file; the entry's
    // id is remembered.
    test::DesktopFolders desktop;
    desktop.entry("home/applications", "lecteur-test.desktop", QStringLiteral("\"%1\" %f").arg(reader));
    desktop.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=lecteur-test.desktop\n");
    {
        EXPECT_EQ(PDF_Chercher_Lecteur("x.pdf", pdfs), QStringLiteral("lecteur-test.desktop"));
        MsgBoxResponder boxes;
        QString name = QStringLiteral("Élèves");
        Search_Dir_AdobeReader(name, ini);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_EQ(name, QStringLiteral("Eleves"));
        EXPECT_EQ(LireINI(ini, "File", "Path Adobe Reader"), QStringLiteral("lecteur-test.desktop"));
        for (int i = 0; i < 100 && !QFile::exists(log); ++i)
            QThread::msleep(50);
        EXPECT_EQ(readFile(log), (pdfs + "Eleves.pdf\n").toUtf8());
    }
    // The remembered reader is used without a new search, whatever the desktop now says.
    QFile::remove(log);
    desktop.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=autre.desktop\n");
    const int searches = readerSearches();
    QString name = QStringLiteral("Classe de 6e");
    MsgBoxResponder boxes;
    Search_Dir_AdobeReader(name, ini);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(readerSearches(), searches);
    for (int i = 0; i < 100 && !QFile::exists(log); ++i)
        QThread::msleep(50);
    EXPECT_EQ(readFile(log), (pdfs + "Classe de 6e.pdf\n").toUtf8());
}

// The search for the reader starts ahead, as the job begins, on a thread of its own: the job's end
// takes its answer (one search, not a second one), the window's turn running while it is awaited;
// a reader remembered in the settings needs no search at all. And with no reader associated, the
// end says so in its box as the search made there would.
TEST(PdfReader, TheSearchStartedAheadIsTheOneTheEndTakes)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Config_Ombrix.ini");
    const QString pdfs = dir.filePath("PDF") + "/";
    QDir().mkpath(pdfs);
    writeFile(pdfs + "Eleves.pdf", "%PDF-1.3\n");
    EcrireINI(ini, "File", "Path PDF Files", pdfs);
    const QString log = dir.filePath("args.txt");
    const QString reader = dir.filePath("lecteur"); // its record appears whole, as above
    writeFile(reader, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(log).toUtf8());
    QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        test::DesktopFolders desktop;
        desktop.entry("sys1/applications", "lecteur-test.desktop", QStringLiteral("\"%1\" %f").arg(reader));
        desktop.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=lecteur-test.desktop;\n");
        // The search is held as it starts until the window's first turn has run.
        std::atomic<bool> started{false};
        std::promise<void> turned;
        std::shared_future<void> turn = turned.get_future().share();
        setAsideGate([&started, turn] {
            started = true;
            turn.wait();
        });
        const int searches = readerSearches();
        const std::shared_ptr<PdfReaderLookup> ahead = PdfReaderLookup::startIfNeeded(ini);
        ASSERT_TRUE(ahead);
        // Started without anyone asking for the reader yet.
        for (int i = 0; i < 200 && !started; ++i)
            QThread::msleep(10);
        EXPECT_TRUE(started);
        MsgBoxResponder boxes;
        int turns = 0;
        QString name = QStringLiteral("Eleves");
        Search_Dir_AdobeReader(name, ini, {}, ahead.get(), [&turns, &turned] {
            if (++turns == 1)
                turned.set_value();
        });
        setAsideGate({});
        EXPECT_TRUE(boxes.boxes().isEmpty());
        EXPECT_GT(turns, 0); // the window's turn ran while the answer was awaited
        EXPECT_EQ(LireINI(ini, "File", "Path Adobe Reader"), QStringLiteral("lecteur-test.desktop"));
        EXPECT_EQ(readerSearches(), searches + 1); // the one search
        for (int i = 0; i < 100 && !QFile::exists(log); ++i)
            QThread::msleep(50);
        EXPECT_EQ(readFile(log), (pdfs + "Eleves.pdf\n").toUtf8());
        // Remembered while its entry stands: nothing is searched.
        EXPECT_FALSE(PdfReaderLookup::startIfNeeded(ini));
    }
    // No association: the box of the search made at the end, nothing remembered.
    EcrireINI(ini, "File", "Path Adobe Reader", "");
    {
        test::DesktopFolders desktop;
        const std::shared_ptr<PdfReaderLookup> ahead = PdfReaderLookup::startIfNeeded(ini);
        ASSERT_TRUE(ahead);
        MsgBoxResponder boxes;
        QString name = QStringLiteral("Eleves");
        Search_Dir_AdobeReader(name, ini, {}, ahead.get());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.startsWith(
            QStringLiteral("Il n'est pas possible d'associer ce fichier .pdf avec un lecteur de fichiers PDF.")));
        EXPECT_TRUE(LireINI(ini, "File", "Path Adobe Reader").isEmpty());
    }
    joinLeftAside();
}
