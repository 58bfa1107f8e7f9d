// One board, one writer: the guards against accidents (a broken file, letter case, a folder or a
// pipe at the lock's name, a stick without hard links, a close cancelled, two names of one file).
#include "OneWriterFixture.h"

using namespace onewriter_test;


// Another program leaves a fragment of 200 bytes at the board's name. The second program's next
// edit asks, saying the file cannot be read and opening on keeping its board: Enter, then
// "Quitter", lose nothing. The file holds the board with that edit, and the fragment is kept aside
// as the start-up keeps an unreadable board.
TEST_F(OneWriterTest, ABrokenFileAtTheBoardsNameAndTwoEntersNeverLoseTheBoard)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("6A")}, {u("Petit"), u("Jean"), u("5B")}});
    const int durand = rowOf(u("Durand"));
    OtherProgram b;
    b.send(u("answer 6"));
    EXPECT_EQ(b.send(u("start")), boardPath);
    const QByteArray fragment = bytesOf(boardPath).left(200);
    {
        QFile f(boardPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(fragment), 200);
    }
    b.send(u("edit %1 2 BBB").arg(durand)); // Enter at the question
    ASSERT_EQ(b.boxes, (QStringList{kLockTitle, kChangedTitle}));
    EXPECT_TRUE(b.texts[1].contains(u("ne peut pas être lu"))) << b.texts[1].toStdString();
    b.send(u("quit")); // Enter at anything it asks
    EXPECT_TRUE(b.ended());
    EXPECT_EQ(b.boxes.size(), 2) << b.texts.join(u("\n---\n")).toStdString();
    EXPECT_EQ(classInFile(u("Durand*Léa")), u("BBB"));
    EXPECT_EQ(classInFile(u("Martin*Paul")), u("6A"));
    EXPECT_EQ(classInFile(u("Petit*Jean")), u("5B"));
    EXPECT_EQ(bytesOf(dataFolder() + u("Classe.illisible.obz")), fragment);
}

// Two boards "Liste.obz" and "liste.obz", another program on "liste.obz". Saved as "liste.obz", this
// program's board goes to the other file, which the question names as open in the other program;
// "Oui" writes this board there and the caption names it, told apart from the other program's.
// From then on neither program writes over the other's edit unasked. And "LISTE.obz", which does
// not exist, is a new file holding the board, not the same board under another spelling.
TEST_F(OneWriterTest, ANameThatDiffersOnlyInLetterCaseIsAnotherBoard)
{
    SpecialFolders::createPath(dataFolder());
    const QString theirs = dataFolder() + u("liste.obz");
    writeBoard(theirs, {{u("Petit"), u("Jean"), u("5B")}});
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), theirs);
    OtherProgram b;
    EXPECT_EQ(b.send(u("start")), theirs);
    EXPECT_EQ(b.send(u("held")), theirs);
    startWith({{u("Martin"), u("Paul"), u("6A")}}, u("Liste.obz"));
    const QByteArray mine = bytesOf(boardPath);

    dialogs.queueFile(theirs);
    boxes.queue(vbYes);
    trigger("Mnu_Save");
    ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_EQ(boxes.boxes()[0].title, kLockTitle);
    EXPECT_EQ(board().Fichier_Courant(), theirs);
    EXPECT_EQ(personCell(theirs, u("Martin*Paul"), 2), u("6A"));
    EXPECT_EQ(bytesOf(boardPath), mine);
    EXPECT_TRUE(window->windowTitle().startsWith(u("OMBRIX - v.11.0 - liste.obz"))) << window->windowTitle().toStdString();
    EXPECT_NE(window->windowTitle(), b.send(u("caption"))) << "the two windows are told apart";

    // The other program's next edit is asked about ("Non": it keeps the file and reads it again).
    b.send(u("answer 7"));
    b.send(u("edit 1 2 BBB"));
    EXPECT_EQ(b.boxes, QStringList{kChangedTitle});
    EXPECT_EQ(b.send(u("cell 1 0")), u("Martin"));
    // This program's edit goes in; the other program's next edit is asked about again.
    setClassHere(rowOf(u("Martin")), u("AAA"));
    EXPECT_TRUE(boxes.boxes().size() == 1) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_EQ(personCell(theirs, u("Martin*Paul"), 2), u("AAA"));
    b.send(u("answer 7"));
    b.send(u("edit 1 2 CCC"));
    EXPECT_EQ(b.boxes, (QStringList{kChangedTitle, kChangedTitle}));
    EXPECT_EQ(personCell(theirs, u("Martin*Paul"), 2), u("AAA"));
    b.send(u("quit"));
    EXPECT_TRUE(b.ended());

    const QString upper = dataFolder() + u("LISTE.obz");
    boxes.clear();
    dialogs.queueFile(upper);
    trigger("Mnu_Save");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_EQ(board().Fichier_Courant(), upper);
    EXPECT_EQ(personCell(upper, u("Martin*Paul"), 2), u("AAA"));
    EXPECT_EQ(lockPid(upper), qint64(::getpid()));
}

// A program holds the default board. Three starts of the built program, each closing the question
// (as "Non"), open the same free board "Ombrix2.obz" (made by the first, opened again by the
// next), with no box but the question; the first program's lock stays its own.
TEST_F(OneWriterTest, NonAtStartOpensOneFreeBoardWithoutAFalseErrorAndLeavesTheOthersLock)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}}, u("Ombrix1.obz"));
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const QString out = runBuiltProgram();
        EXPECT_EQ(modalsOf(out), QStringList{kLockTitle}) << out.toStdString();
        EXPECT_TRUE(out.contains(u("window: OMBRIX - v.11.0 - Ombrix2.obz"))) << out.toStdString();
        EXPECT_EQ(lockPid(boardPath), qint64(::getpid())) << "the first program's lock stays";
    }
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + u("Ombrix2.obz")));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + u("Ombrix3.obz")));
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(dataFolder() + u("Ombrix2.obz"))));
    EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 2), u("6A"));
}

// What stands at the lock's name and is no lock never blocks a start nor leaves the board unguarded
// in silence: the built program opens the board, says in one box that it is unguarded, and leaves
// the entry as it was.
TEST_F(OneWriterTest, AnEntryAtTheLocksNameThatIsNoLockNeverBlocksAndIsTold)
{
    struct Case {
        const char *what;
        std::function<bool(const QByteArray &lock, const QString &folder)> make;
    };
    const QList<Case> cases = {
        {"a folder", [](const QByteArray &lock, const QString &) { return ::mkdir(lock.constData(), 0755) == 0; }},
        {"a named pipe", [](const QByteArray &lock, const QString &) { return ::mkfifo(lock.constData(), 0644) == 0; }},
        {"a link to a named pipe", [](const QByteArray &lock, const QString &folder) {
             const QByteArray pipe = QFile::encodeName(folder + u("tube"));
             return ::mkfifo(pipe.constData(), 0644) == 0 && ::symlink(pipe.constData(), lock.constData()) == 0;
         }},
        {"a file of 100 MB", [](const QByteArray &lock, const QString &) {
             const int fd = ::open(lock.constData(), O_WRONLY | O_CREAT, 0644);
             const bool ok = fd >= 0 && ::ftruncate(fd, qint64(100) << 20) == 0;
             ::close(fd);
             return ok;
         }},
        {"random bytes", [](const QByteArray &lock, const QString &) {
             QFile f(QFile::decodeName(lock));
             QByteArray noise;
             for (int i = 0; i < 300; ++i)
                 noise += char((i * 7919 + 13) % 251);
             return f.open(QIODevice::WriteOnly) && f.write(noise) == noise.size();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        boardPath = dataFolder() + u("Classe.obz");
        writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}});
        EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
        const QByteArray lock = QFile::encodeName(boardLockPath(boardPath));
        ASSERT_TRUE(c.make(lock, dataFolder()));
        struct stat before {};
        ASSERT_EQ(::lstat(lock.constData(), &before), 0);
        const QString out = runBuiltProgram();
        EXPECT_EQ(modalsOf(out), QStringList{u("OMBRIX - Visagerie sans verrou")}) << out.toStdString();
        EXPECT_TRUE(out.contains(u("window: OMBRIX - v.11.0 - Classe.obz"))) << out.toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(lock.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 2), u("6A"));
    }
}

// After "Oui" to "déjà ouvert", the second program takes the lock as soon as the first one ends, and
// a third program is asked about it then. Meanwhile the second program's caption names the other
// program, so that the two windows are told apart; once it holds the lock its caption is plain.
TEST_F(OneWriterTest, AfterOuiTheLockIsTakenAsSoonAsTheOtherProgramEnds)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}});
    OtherProgram b;
    b.send(u("answer 6"));
    EXPECT_EQ(b.send(u("start")), boardPath);
    EXPECT_EQ(b.send(u("held")), QString());
    const QString mineCaption = window->windowTitle();
    const QString theirCaption = b.send(u("caption"));
    EXPECT_EQ(mineCaption, u("OMBRIX - v.11.0 - Classe.obz"));
    EXPECT_NE(theirCaption, mineCaption);
    EXPECT_TRUE(theirCaption.startsWith(mineCaption)) << theirCaption.toStdString();

    window->close();
    window.reset();
    // Waited for a few seconds at most (a bound, not a speed check).
    for (int i = 0; i < 50 && lockPid(boardPath) != b.pid(); ++i)
        b.send(u("wait 200"));
    EXPECT_EQ(lockPid(boardPath), b.pid());
    EXPECT_EQ(b.send(u("held")), boardPath);
    EXPECT_EQ(b.send(u("caption")), u("OMBRIX - v.11.0 - Classe.obz"));
    const QString out = runBuiltProgram();
    EXPECT_EQ(modalsOf(out), QStringList{kLockTitle}) << out.toStdString();
    b.send(u("quit"));
    EXPECT_TRUE(b.ended());
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(boardPath)));
}

// Where the file system takes no hard links (a stick's), and for a user whose umask is 077, the lock
// is made all the same and every user can read it: the other program is asked before it opens the
// board. Then a program of another user, where the system lets the test start one.
TEST_F(OneWriterTest, TheLockIsMadeWithoutHardLinksAndReadableWhateverTheUmask)
{
    {
        SCOPED_TRACE("no hard links, umask 077");
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        boardPath = dataFolder() + u("Classe.obz");
        writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}});
        EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
        OtherProgram b([](QProcess &p) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            addPreload(env, QStringLiteral(OMBRIX_REFUSE_LINKS));
            p.setProcessEnvironment(env);
            p.setChildProcessModifier([] { ::umask(077); });
        });
        EXPECT_EQ(b.send(u("start")), boardPath);
        EXPECT_EQ(b.send(u("held")), boardPath);
        EXPECT_EQ(lockPid(boardPath), b.pid());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(boardLockPath(boardPath)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0444, 0444u) << std::oct << st.st_mode;
        boxes.queue(vbNo);
        start();
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes()[0].title, kLockTitle);
        window->close();
        window.reset();
        b.send(u("quit"));
        EXPECT_TRUE(b.ended());
        EXPECT_FALSE(QFileInfo::exists(boardLockPath(boardPath)));
    }
    {
        SCOPED_TRACE("another user");
        QTemporaryDir place(QDir::tempPath() + u("/programme-XXXXXX"));
        QString why;
        const QString program = boardProgramForAnotherUser(place, &why);
        if (program.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        // A folder every user shares, a board every user may write.
        QTemporaryDir shared(QDir::tempPath() + u("/partage-XXXXXX")), otherHome(QDir::tempPath() + u("/autre-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(otherHome.path()).constData(), 0777), 0);
        const QString sharedBoard = shared.filePath(u("Classe.obz"));
        writeBoard(sharedBoard, {{u("Martin"), u("Paul"), u("6A")}});
        ASSERT_EQ(::chmod(QFile::encodeName(sharedBoard).constData(), 0666), 0);
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        EcrireINI(iniPath(), u("File"), u("StartUpFile"), sharedBoard);
        const mode_t previous = ::umask(077);
        start();
        ::umask(previous);
        ASSERT_EQ(board().Fichier_Courant(), sharedBoard);
        EXPECT_EQ(lockPid(sharedBoard), qint64(::getpid()));
        OtherProgram b([&otherHome](QProcess &p) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u("HOME"), otherHome.path());
            env.insert(u("XDG_CONFIG_HOME"), otherHome.path() + u("/.config"));
            env.insert(u("XDG_DATA_HOME"), otherHome.path() + u("/.local/share"));
            env.insert(u("XDG_RUNTIME_DIR"), otherHome.path());
            p.setProcessEnvironment(env);
            p.setChildProcessModifier([] {
                if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
                    ::_exit(77);
            });
        }, program);
        EXPECT_FALSE(b.send(u("start")).isEmpty());
        b.boxes.clear();
        b.send(u("answer 7"));
        b.send(u("open ") + sharedBoard);
        EXPECT_TRUE(b.boxes.contains(kLockTitle)) << b.texts.join(u("\n---\n")).toStdString();
        b.send(u("quit"));
        EXPECT_TRUE(b.ended());
        EXPECT_EQ(lockPid(sharedBoard), qint64(::getpid())) << "the other user's program leaves this one's lock";
        window->close();
        window.reset();
        EXPECT_FALSE(QFileInfo::exists(boardLockPath(sharedBoard)));
    }
}

// A board read again after "Non" keeps its current cell on the person it was on, not row 1.
TEST_F(OneWriterTest, ABoardReadAgainKeepsTheCurrentCellOnItsPerson)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("6A")}, {u("Petit"), u("Jean"), u("5B")}});
    const int durand = rowOf(u("Durand")), petit = rowOf(u("Petit"));
    ASSERT_GT(petit, 1);
    OtherProgram b;
    b.send(u("answer 6"));
    b.send(u("start"));
    b.send(u("edit %1 2 BBB").arg(durand));
    b.send(u("quit"));
    boxes.queue(vbNo);
    setClassHere(petit, u("CCC"));
    settle();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 2), u("BBB")) << "read again";
    EXPECT_EQ(grid().Row(), rowOf(u("Petit")));
    EXPECT_EQ(grid().Col(), 2);
    EXPECT_EQ(window->lblNumPersonne()->text(), QString::number(grid().Row()));
}

// A board file under two names (a hard link): opening it says so, as its saves leave the other name
// behind.
TEST_F(OneWriterTest, ABoardFileUnderTwoNamesIsToldAsItOpens)
{
    SpecialFolders::createPath(dataFolder());
    boardPath = dataFolder() + u("Classe.obz");
    writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}});
    ASSERT_EQ(::link(QFile::encodeName(boardPath).constData(), QFile::encodeName(dataFolder() + u("Copie.obz")).constData()), 0);
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    start();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Visagerie sous plusieurs noms"));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("1 autre nom"))) << boxes.boxes()[0].text.toStdString();
}

// A board whose folder went read-only (a stick pulled, a full disk): at the close, "enregistrer sous
// un autre nom ?" "Oui", then "Annuler" in the file dialog: the program stays open with its board,
// and still answers seconds later; the close after it, to a folder that takes files, keeps the
// edits there.
TEST_F(OneWriterTest, ACloseCancelledByItsOwnQuestionLeavesTheProgramOpen)
{
    PrivateMounts mounts;
    if (!mounts.active()) {
        GTEST_SKIP() << qPrintable(mounts.why());
    }
    SpecialFolders::createPath(dataFolder());
    const QString folder = dataFolder() + u("Partage");
    ASSERT_TRUE(QDir().mkpath(folder));
    boardPath = folder + u("/Classe.obz");
    writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("6A")}});
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    start();
    const QByteArray before = bytesOf(boardPath);
    ASSERT_TRUE(mounts.makeReadOnly(folder)) << qPrintable(mounts.why());
    setClassHere(rowOf(u("Martin")), u("AAA")); // its save fails, and says so
    boxes.clear();

    boxes.queue(vbYes);
    dialogs.queueCancel();
    EXPECT_FALSE(window->close());
    settle();
    ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("enregistrer sous un autre nom"))) << boxes.boxes()[0].text.toStdString();
    settle(2000);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2), u("AAA"));
    // Still answering: another edit goes in the grid (its save fails as the first).
    setClassHere(rowOf(u("Durand")), u("BBB"));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 2), u("BBB"));

    const QString elsewhere = dataFolder() + u("Classe-copie.obz");
    boxes.clear();
    boxes.queue(vbYes);
    dialogs.queueFile(elsewhere);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(personCell(elsewhere, u("Martin*Paul"), 2), u("AAA"));
    EXPECT_EQ(personCell(elsewhere, u("Durand*Léa"), 2), u("BBB"));
    EXPECT_EQ(bytesOf(boardPath), before);
}
