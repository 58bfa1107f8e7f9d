// The batch processing without a window: the naming rule and the example, the checks, grid and
// folder batches on small generated photos (the board read back), and the files that fail.
#include <gtest/gtest.h>

#include "AnswerProbe.h"
#include "PhotoFiles.h"
#include "PrivateMounts.h"
#include "BatchBoard.h"

#include "persons/BoardPersons.h"
#include "photos/BatchRename.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SafeFileSeams.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/FileErrors.h"
#include "platform/boxes/MsgBox.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ombrix;
using namespace ombrix::photos;

using namespace batchtest;

TEST(BatchNaming, ExampleTable)
{
    const int serial = serialPartIndex(int(kColumns.size())), free = freePartIndex(int(kColumns.size()));
    struct Case {
        std::array<int, 3> parts;
        std::array<PartCase, 3> cases;
        QString first, free2, free3;
        QString expected;
    } cases[] = {
        // The opening's choice: file name, first column, nothing.
        {{1, 2, 0}, {}, "1", "", "", u("Nom du Fichier Nom.jpg")},
        // The first number as typed.
        {{serial, 0, 0}, {}, " 0007 ", "", "", u("0007.jpg")},
        // An empty middle part leaves two spaces.
        {{2, 0, free}, {}, "1", "", "2024", u("Nom  2024.jpg")},
        {{0, free, 0}, {PartCase::Unchanged, PartCase::Upper, PartCase::Unchanged}, "1", "classe a", "", u("CLASSE A.jpg")},
        {{4, 1, 0}, {PartCase::Lower, PartCase::Upper, PartCase::Unchanged}, "1", "", "", u("classe NOM DU FICHIER.jpg")},
        // The example keeps forbidden characters; the files do not.
        {{free, 0, 0}, {}, "1", "", "", u(".jpg")},
    };
    for (const Case &c : cases) {
        BatchSettings s;
        s.columnNames = kColumns;
        s.parts = c.parts;
        s.cases = c.cases;
        s.firstNumber = c.first;
        s.freeTexts = {QString(), c.free2, c.free3};
        EXPECT_EQ(Exemple_Nom_Fichier(s), c.expected) << c.expected.toStdString();
    }
    EXPECT_EQ(batchPartEntries({u("Nom")}),
              (QStringList{"", u("Nom du Fichier (inchangé)"), u("Nom"), u("Numéro de série"), u("Saisie libre")}));
    EXPECT_EQ(joinNameParts({u("A/B:C"), "", ""}, {}, true), u("A_B_C"));
    EXPECT_EQ(joinNameParts({u("a\\b*c?d\"e<f>g|h"), "", ""}, {}, true), u("a_b_c_d_e_f_g_h"));
    EXPECT_EQ(joinNameParts({u("a/b"), "", ""}, {}, false), u("a/b"));
}

TEST(BatchNaming, NumbersFromTheBoxes)
{
    EXPECT_EQ(firstSerial("0007"), 7);
    EXPECT_EQ(firstSerial(" 12abc"), 12);
    EXPECT_EQ(firstSerial("2.5"), 2); // halves to even
    EXPECT_EQ(firstSerial("3.5"), 4);
    EXPECT_EQ(firstSerial("abc"), 0);
    EXPECT_EQ(firstSerial(""), 0);
    EXPECT_EQ(boxNumber(""), 0);
    EXPECT_EQ(boxNumber(" 800 "), 800);
    EXPECT_EQ(boxNumber("12.6"), 13);
    EXPECT_EQ(boxNumber("x"), 0);
    EXPECT_EQ(gridColumnOf(4), 4);
    EXPECT_EQ(gridColumnOf(5), 6);
}

TEST(BatchChecks, Table)
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath("a"), b = tmp.filePath("b");
    QDir().mkpath(a);
    QDir().mkpath(b);
    QFile::link(a, tmp.filePath("lien"));
    const QList<BatchFile> gridFiles{{a + "/x.jpg", 1}};
    struct Case {
        bool folder, same, rename, resize;
        QString src, dst;
        BatchCheck expected;
    } cases[] = {
        {false, false, true, true, "", "", BatchCheck::NeedDestination},
        {false, false, true, true, "", tmp.filePath("absent"), BatchCheck::NeedDestination},
        {false, false, true, true, "", b, BatchCheck::Ready},
        // A destination holding one of the grid's photos asks, also through a link or a final "/".
        {false, false, true, true, "", a + "/", BatchCheck::Confirm},
        {false, false, true, true, "", tmp.filePath("lien"), BatchCheck::Confirm},
        {false, true, false, false, "", "", BatchCheck::Ready},
        {true, false, true, true, "", b, BatchCheck::NeedSource},
        {true, false, true, true, a, "", BatchCheck::NeedDestination},
        {true, false, true, true, a, b, BatchCheck::Ready},
        {true, false, true, true, a, tmp.filePath("b/../a/"), BatchCheck::Confirm},
        {true, true, false, false, a, a, BatchCheck::NothingToDo},
        {true, true, false, true, a, a, BatchCheck::Confirm},
    };
    for (const Case &c : cases) {
        BatchSettings s;
        s.fromFolder = c.folder;
        s.sameAsSource = c.same;
        s.rename = c.rename;
        s.resize = c.resize;
        s.sourceFolder = c.src;
        s.destFolder = c.dst;
        EXPECT_EQ(checkBatch(s, gridFiles), c.expected) << c.src.toStdString() << " -> " << c.dst.toStdString();
    }
}

TEST(BatchChecks, ChooserStartAndFolderList)
{
    QTemporaryDir tmp;
    const QString a = tmp.filePath("a");
    QDir().mkpath(a);
    EXPECT_EQ(chooserStartFolder("", a, "/data/"), a);
    EXPECT_EQ(chooserStartFolder(tmp.path(), a, "/data/"), tmp.path());
    EXPECT_EQ(chooserStartFolder("", "", "/data/"), "/data/");
    EXPECT_EQ(chooserStartFolder(tmp.filePath("absent"), " ", "/data/"), "/data/");
    for (const char *n : {"b.JPG", "a.jpeg", "c.bmp", "d.gif", "e.png", "f.txt"})
        QFile(tmp.filePath(QString("a/") + n)).open(QIODevice::WriteOnly);
    QStringList names;
    for (const BatchFile &f : folderPhotoList(a))
        names << QFileInfo(f.path).fileName();
    EXPECT_EQ(names, (QStringList{"a.jpeg", "b.JPG", "c.bmp", "d.gif"}));
}

TEST(BatchGrid, RenamesIntoTheDestinationAndPointsEachPersonAtItsFile)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("src"));
    QDir().mkpath(tmp.filePath("out"));
    const QString p1 = makePhoto(tmp.filePath("src/img01.jpg"));
    const QString p2 = makePhoto(tmp.filePath("src/photo.jpeg"));
    // Row 2 has no photo; row 3 shares no values with the others.
    Board board({{"Abc", "Luc", "CM1", p1}, {"Vide", "Eve", "CM1", ""}, {"A/B:C", "Zoé", "CM2", "  " + p2 + " "}});
    const QList<BatchFile> files = gridPhotoList(board.grid);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].path, p2); // trimmed
    EXPECT_EQ(files[1].row, 3);
    BatchSettings s = settings(tmp.filePath("out"));
    int saves = 0;
    MsgBoxResponder boxes;
    const BatchResult r = RenameFilePic(s, files, board.hooks(&saves));
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    const QString t1 = tmp.filePath("out/img01 Abc.jpg"), t2 = tmp.filePath("out/photo A_B_C.jpg");
    EXPECT_EQ(r.written, (QStringList{t1, t2}));
    QByteArray format;
    EXPECT_EQ(test::readBack(t2, &format).size(), QSize(120, 80));
    EXPECT_EQ(format, "jpeg");
    EXPECT_EQ(board.grid.TextMatrix(1, 4), t1);
    EXPECT_EQ(board.grid.TextMatrix(2, 4), "");
    EXPECT_EQ(board.grid.TextMatrix(3, 4), t2);
    EXPECT_EQ(board.col4(0), t1);
    EXPECT_EQ(board.col4(2), t2);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(QFile::exists(p1)); // the sources stay
    EXPECT_TRUE(QFile::exists(p2));
    EXPECT_EQ(batchReport(r), batchDoneText());
}

// Each file is read, resized and written on a worker thread while the window answers (the probe
// holds each file's work until the window's thread served its events); the board and the grid are
// changed on the window's thread.
TEST(BatchGrid, EachFileIsDoneAsideWhileTheWindowAnswers)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("out"));
    const QString p1 = makePhoto(tmp.filePath("a.jpg"), 900, 600), p3 = makePhoto(tmp.filePath("c.jpg"), 600, 900);
    Board board({{"Abc", "Luc", "CM1", p1}, {"Bcd", "Eve", "CM1", tmp.filePath("absente.jpg")}, {"Cde", "Zoé", "CM2", p3}});
    BatchSettings s = settings(tmp.filePath("out"));
    s.resize = true;
    s.width = u("300");
    s.height = u("300");
    BatchHooks hooks = board.hooks();
    hooks.answer = [] { QCoreApplication::processEvents(); };
    QThread *const window = QThread::currentThread();
    QList<QThread *> refreshedOn;
    hooks.refreshRow = [&refreshedOn](int) { refreshedOn << QThread::currentThread(); };
    testsupport::AnswerProbe probe;
    const BatchResult r = RenameFilePic(s, gridPhotoList(board.grid), hooks);
    EXPECT_EQ(probe.held(), 3); // the missing file too
    EXPECT_EQ(probe.answered(), 3);
    EXPECT_EQ(probe.unanswered(), 0);
    ASSERT_EQ(r.written.size(), 2);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].path, tmp.filePath("absente.jpg"));
    EXPECT_EQ(test::readBack(r.written[0]).size(), QSize(300, 200));
    EXPECT_EQ(test::readBack(r.written[1]).size(), QSize(300, 450));
    EXPECT_EQ(board.col4(0), r.written[0]);
    EXPECT_EQ(board.col4(2), r.written[1]);
    EXPECT_EQ(refreshedOn, (QList<QThread *>{window, window}));
}

TEST(BatchGrid, SerialNumbersResizeAndWeight)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("out"));
    Board board({{"Un", "A", "X", makePhoto(tmp.filePath("1.jpg"), 400, 300)},
                 {"Deux", "B", "X", makePhoto(tmp.filePath("2.bmp"), 300, 400, "BMP")}});
    BatchSettings s = settings(tmp.filePath("out"));
    s.parts = {serialPartIndex(int(kColumns.size())), 0, 0};
    s.firstNumber = "0007";
    s.resize = true;
    s.width = "200";
    s.height = "";
    s.weight = "500";
    const BatchResult r = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());
    ASSERT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(r.written, (QStringList{tmp.filePath("out/7.jpg"), tmp.filePath("out/8.jpg")}));
    EXPECT_EQ(test::readBack(r.written[0]).size(), QSize(200, 150));
    EXPECT_EQ(test::readBack(r.written[1]).size(), QSize(200, 267));
    EXPECT_LE(QFileInfo(r.written[0]).size(), 500 * 1024);
    // Along the height, both boxes empty: the picture's own size.
    s.keepWidth = false;
    s.width = s.height = "";
    s.firstNumber = "20";
    const BatchResult r2 = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());
    ASSERT_TRUE(r2.failures.isEmpty());
    EXPECT_EQ(test::readBack(tmp.filePath("out/20.jpg")).size(), QSize(200, 150)); // now the 7.jpg of the first run
}

TEST(BatchGrid, SameNamesGetANumberAndNoUnrelatedFileIsReplaced)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("out"));
    QFile keep(tmp.filePath("out/Libre.jpg"));
    keep.open(QIODevice::WriteOnly);
    keep.write("not mine");
    keep.close();
    Board board({{"A", "a", "", makePhoto(tmp.filePath("a.jpg"))},
                 {"B", "b", "", makePhoto(tmp.filePath("b.jpg"))},
                 {"C", "c", "", makePhoto(tmp.filePath("c.png"), 30, 20, "PNG")}});
    BatchSettings s = settings(tmp.filePath("out"));
    s.parts = {freePartIndex(int(kColumns.size())), 0, 0};
    s.freeTexts = {u(" Libre "), "", ""};
    const BatchResult r = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());
    ASSERT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(r.written, (QStringList{tmp.filePath("out/Libre (2).jpg"), tmp.filePath("out/Libre (3).jpg"),
                                      tmp.filePath("out/Libre (4).jpg")}));
    QFile again(tmp.filePath("out/Libre.jpg"));
    again.open(QIODevice::ReadOnly);
    EXPECT_EQ(again.readAll(), "not mine");
}

// Processed into their own folder under their own names ("Identique à la source"), the photos
// replace their sources: a JPEG is written whole aside, then renamed over its source (which holds its
// old bytes until then); a bitmap gives way to the JPEG of its name. No copy is left beside any of
// them, and a second run finds the same files. A ".jpeg" stays beside the JPEG written from it; a
// bitmap whose JPEG name another source of the batch holds stays as it is, named in the end box,
// never replaced by a numbered copy.
TEST(BatchGrid, SameFolderReplacesEachSourceWholeAndLeavesNoCopy)
{
    QTemporaryDir tmp;
    const QString ajpg = makePhoto(tmp.filePath("a.jpg"), 1000, 700);
    const QString bmp = makePhoto(tmp.filePath("b.bmp"), 50, 40, "BMP");
    const QString jpeg = makePhoto(tmp.filePath("photo.jpeg"), 60, 30);
    const QString clash = makePhoto(tmp.filePath("a.bmp"), 20, 10, "BMP"); // a.jpg is another source
    QFile note(tmp.filePath("notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("garder");
    note.close();
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray ajpgBefore = bytesOf(ajpg);
    Board board({{"A", "a", "", ajpg}, {"B", "b", "", bmp}, {"P", "p", "", jpeg}, {"C", "c", "", clash}});
    const BatchSettings s = inPlaceAt400();

    // Each replacement is whole: at the rename, the source still holds its old bytes.
    QStringList renames;
    bool sourceWholeAtRename = true;
    BatchResult r;
    {
        const SafeFileBeforeRenameSeam seam([&](const QString &workFile) {
            renames << workFile;
            if (bytesOf(ajpg) != ajpgBefore && renames.size() == 1)
                sourceWholeAtRename = false;
        });
        r = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());
    }
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].path, clash);
    EXPECT_EQ(r.failures[0].reason, u("le fichier a.jpg existe déjà : la photo n'est pas remplacée"));
    EXPECT_TRUE(batchReport(r).contains(clash + u(" : le fichier a.jpg existe déjà"))) << batchReport(r).toStdString();
    EXPECT_EQ(r.written, (QStringList{ajpg, tmp.filePath("b.jpg"), tmp.filePath("photo.jpg")}));
    EXPECT_TRUE(sourceWholeAtRename);
    ASSERT_FALSE(renames.isEmpty());
    EXPECT_NE(renames[0], ajpg);
    EXPECT_EQ(QFileInfo(renames[0]).absolutePath(), tmp.path());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"a.bmp", "a.jpg", "b.jpg", "notes.txt", "photo.jpeg", "photo.jpg"}));
    EXPECT_EQ(test::readBack(ajpg).size(), QSize(400, 280)); // replaced, resized
    EXPECT_FALSE(test::readBack(tmp.filePath("b.jpg")).isNull());
    EXPECT_EQ(bytesOf(tmp.filePath("notes.txt")), "garder");
    EXPECT_EQ(board.grid.TextMatrix(1, 4), ajpg); // the person's photo is still the same file
    EXPECT_EQ(board.col4(0), ajpg);
    EXPECT_EQ(board.grid.TextMatrix(2, 4), tmp.filePath("b.jpg"));

    // Again: every photo in place again, no new file.
    const BatchResult again = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());
    ASSERT_EQ(again.failures.size(), 1);
    EXPECT_EQ(board.grid.TextMatrix(4, 4), clash);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"a.bmp", "a.jpg", "b.jpg", "notes.txt", "photo.jpeg", "photo.jpg"}));
}

TEST(BatchFolder, PairsFilesWithRowsAndLeavesThePersonsAlone)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("in"));
    QDir().mkpath(tmp.filePath("out"));
    makePhoto(tmp.filePath("in/a.jpg"));
    makePhoto(tmp.filePath("in/b.jpg"));
    makePhoto(tmp.filePath("in/c.jpg"));
    Board board({{"Un", "A", "X", "/p/1.jpg"}, {"Deux", "B", "X", "/p/2.jpg"}});
    BatchSettings s = settings(tmp.filePath("out"));
    s.fromFolder = true;
    s.sourceFolder = tmp.filePath("in");
    s.parts = {2, 0, 0};
    int saves = 0;
    const BatchResult r = RenameFilePic(s, folderPhotoList(s.sourceFolder), board.hooks(&saves));
    // The file beyond the last person gets no column value: it keeps its own name.
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(r.written, (QStringList{tmp.filePath("out/Un.jpg"), tmp.filePath("out/Deux.jpg"), tmp.filePath("out/c.jpg")}));
    EXPECT_EQ(board.grid.TextMatrix(1, 4), "/p/1.jpg");
    EXPECT_EQ(board.col4(1), "/p/2.jpg");
    EXPECT_EQ(saves, 1); // the board is saved whatever the source
}

TEST(BatchFailures, CountedListedAndNothingLost)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("out"));
    QFile bad(tmp.filePath("bad.jpg"));
    bad.open(QIODevice::WriteOnly);
    bad.write("not a picture");
    bad.close();
    const QString good = makePhoto(tmp.filePath("good.jpg"), 300, 200);
    Board board({{"Bad", "x", "", bad.fileName()}, {"Gone", "y", "", tmp.filePath("absent.jpg")}, {"Good", "z", "", good}});
    BatchSettings s = settings(tmp.filePath("out"));
    MsgBoxResponder boxes;
    const BatchResult r = RenameFilePic(s, gridPhotoList(board.grid), board.hooks());
    ASSERT_EQ(r.failures.size(), 2);
    EXPECT_EQ(r.failures[0].path, bad.fileName());
    EXPECT_EQ(r.failures[1].path, tmp.filePath("absent.jpg"));
    EXPECT_EQ(r.written, QStringList{tmp.filePath("out/good Good.jpg")});
    // The persons whose file was not written keep their path.
    EXPECT_EQ(board.grid.TextMatrix(1, 4), bad.fileName());
    EXPECT_EQ(board.col4(1), tmp.filePath("absent.jpg"));
    const QString report = batchReport(r);
    EXPECT_NE(report, batchDoneText());
    EXPECT_TRUE(report.contains("1 fichier(s) traité(s) sur 3")) << report.toStdString();
    EXPECT_TRUE(report.contains(bad.fileName()));

    // A weight of 1 KB cannot be met by a noisy photo: counted, no box per file, no file written.
    s.resize = true;
    s.width = "300";
    s.weight = "1";
    Board one({{"Good", "z", "", good}});
    const BatchResult heavy = RenameFilePic(s, gridPhotoList(one.grid), one.hooks());
    ASSERT_EQ(heavy.failures.size(), 1);
    EXPECT_TRUE(heavy.failures[0].reason.contains("1 Ko"));
    EXPECT_EQ(one.grid.TextMatrix(1, 4), good);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(test::snapshot(tmp.filePath("out")).keys(), QStringList{"good Good.jpg"});
}

TEST(BatchFailures, DestinationThatCannotBeWritten)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("out"));
    const QString p = makePhoto(tmp.filePath("p.jpg"));
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.makeReadOnly(tmp.filePath("out"))) << mounts.why().toStdString();
    Board board({{"P", "p", "", p}});
    const BatchResult r = RenameFilePic(settings(tmp.filePath("out")), gridPhotoList(board.grid), board.hooks());
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_EQ(board.grid.TextMatrix(1, 4), p);
    EXPECT_TRUE(QFile::exists(p));
}

namespace {

// Runs a batch in a child process that the system stops in the middle of a write: every file it
// writes may hold at most `fileLimit` bytes, and the write that goes beyond kills it (SIGXFSZ), as
// a crash or a kill would, with its work file half written.
void runKilledBatch(const BatchSettings &s, const QList<BatchFile> &files, rlim_t fileLimit)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30); // never outlives the test
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{fileLimit, fileLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RenameFilePic(s, files, BatchHooks{});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the batch was not stopped on its way";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

// Sets a file's times `seconds` back, as when its job died that long ago.
void ageBy(const QString &path, int seconds)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[0].tv_sec -= seconds;
    times[1].tv_sec -= seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QStringList hiddenAndAll(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A batch killed in the middle of a write leaves no photo being written (its work file has no name)
// where the file system makes nameless files; elsewhere it leaves its work file (the photo being
// written in the destination; a weight limit is met in memory, so nothing is written in the
// temporary folder, where earlier versions left a measuring file). The next batch into the same folder
// removes them, and only them: a user's hidden file, a work file still being written (locked), or
// one just left (it may belong to a batch running now) stays.
TEST(BatchKilled, TheNextBatchRemovesTheWorkFilesLeftBehindAndNothingElse)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("in"));
    QDir().mkpath(tmp.filePath("out"));
    QDir().mkpath(tmp.filePath("tmp"));
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.filePath("tmp")));
    struct Restore {
        QByteArray value;
        ~Restore()
        {
            if (value.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", value);
        }
    } restore{savedTmp};

    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        makePhoto(tmp.filePath(QStringLiteral("in/") + QString::fromLatin1(name)), 400, 300);
    // The user's own files, named like ours but not ours.
    for (const char *name : {".vacances.jpg.backup", ".ombrix-notes", "ombrix-redim-perso.jpeg", ".a.jpg.ombrix-12345"}) {
        QFile f(tmp.filePath(QStringLiteral("out/") + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("à moi");
        f.close();
        ageBy(f.fileName(), 3600);
    }
    BatchSettings s = settings(tmp.filePath("out"));
    s.fromFolder = true;
    s.sourceFolder = tmp.filePath("in");
    s.parts = {1, 0, 0};
    const QList<BatchFile> files = folderPhotoList(s.sourceFolder);
    const QStringList userFiles = hiddenAndAll(tmp.filePath("out"));

    // Killed while writing a photo in the destination (no weight limit: nothing is measured): the
    // work file has no name, nothing is left.
    runKilledBatch(s, files, 2000);
    EXPECT_EQ(hiddenAndAll(tmp.filePath("out")), userFiles);
    // Where the file system cannot make a nameless file, the work file has a name and stays: killed
    // so, then with a weight limit (its passes weighed in memory, the photo then written).
    {
        const SafeFileNamelessSeam named(false);
        runKilledBatch(s, files, 2000);
        BatchSettings weighed = s;
        weighed.resize = true;
        weighed.width = "400";
        weighed.weight = "500";
        runKilledBatch(weighed, files, 2000);
    }
    QStringList leftOut;
    for (const QString &n : hiddenAndAll(tmp.filePath("out")))
        if (!userFiles.contains(n))
            leftOut << n;
    ASSERT_EQ(leftOut.size(), 2) << leftOut.join(' ').toStdString();
    for (const QString &n : leftOut)
        EXPECT_TRUE(n.startsWith(".a.jpg.ombrix-")) << n.toStdString();
    // A measuring file of an earlier version, and the user's own file of the temporary folder, as
    // they would be found there.
    QStringList leftTmp = hiddenAndAll(tmp.filePath("tmp"));
    EXPECT_TRUE(leftTmp.isEmpty()) << leftTmp.join(' ').toStdString();
    const QString measuring = tmp.filePath("tmp/ombrix-redim-Zx81Qa.jpg");
    const QString notOurs = tmp.filePath("tmp/ombrix-redim-notes.txt");
    for (const QString &path : {measuring, notOurs}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF");
        f.close();
        leftTmp << QFileInfo(path).fileName();
    }
    ageBy(notOurs, 3600);

    // Just left: it may be a batch running now, so it stays.
    removeStaleBatchFiles(s, files);
    EXPECT_TRUE(QFile::exists(tmp.filePath("out/" + leftOut[0])));
    EXPECT_TRUE(QFile::exists(measuring));

    // A work file still being written (its writer holds the lock) stays, however old.
    const QString live = tmp.filePath("out/.b.jpg.ombrix-Ab12Cd");
    QFile writing(live);
    ASSERT_TRUE(writing.open(QIODevice::WriteOnly));
    ASSERT_TRUE(FileErrors::lockWorkFile(int(writing.handle())));
    ageBy(live, 600);

    // A while later, the next batch: what the killed ones left is gone, the photos are written.
    for (const QString &n : leftOut)
        ageBy(tmp.filePath("out/" + n), 120);
    for (const QString &n : leftTmp)
        if (n != QFileInfo(notOurs).fileName())
            ageBy(tmp.filePath("tmp/" + n), 120);
    const BatchResult r = RenameFilePic(s, files, BatchHooks{});
    EXPECT_TRUE(r.failures.isEmpty());
    EXPECT_EQ(r.written.size(), 3);
    EXPECT_EQ(hiddenAndAll(tmp.filePath("tmp")), QStringList{QFileInfo(notOurs).fileName()});
    QStringList expected = userFiles;
    expected << ".b.jpg.ombrix-Ab12Cd" << "a.jpg" << "b.jpg" << "c.jpg";
    expected.sort();
    QStringList now = hiddenAndAll(tmp.filePath("out"));
    now.sort();
    EXPECT_EQ(now, expected);
    writing.close();
}

// A full destination: each photo that cannot be written is listed with its file and the cause, and
// the end of the batch is no success.
TEST(BatchFailures, AFullDestinationNamesTheFileAndSaysDisquePlein)
{
    QTemporaryDir tmp;
    QDir().mkpath(tmp.filePath("out"));
    const QString p = makePhoto(tmp.filePath("p.jpg"), 400, 300);
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.mountSmallTmpfs(tmp.filePath("out"), 16 * 1024)) << mounts.why().toStdString();
    Board board({{"P", "p", "", p}});
    const BatchResult r = RenameFilePic(settings(tmp.filePath("out")), gridPhotoList(board.grid), board.hooks());
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_TRUE(r.written.isEmpty());
    EXPECT_EQ(r.failures[0].reason,
              u("Erreur d'accès au fichier ") + tmp.filePath("out/p P.jpg") + u(" : Disque plein."));
    const QString report = batchReport(r);
    EXPECT_NE(report, batchDoneText());
    EXPECT_TRUE(report.contains(u("Disque plein."))) << report.toStdString();
    EXPECT_EQ(board.grid.TextMatrix(1, 4), p);
    EXPECT_TRUE(hiddenAndAll(tmp.filePath("out")).isEmpty());
}
