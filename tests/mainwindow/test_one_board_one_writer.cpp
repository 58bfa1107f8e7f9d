// One board, one writer: two programs on one board (this test's window and a second program in a
// process of its own, or the built program itself), the lock beside the board and its question, and
// no save that writes over the other program's edit without asking.
#include "OneWriterFixture.h"

using namespace onewriter_test;

// The program started twice on one board. The second is told before it opens that the first has it
// open (who, where, since when) and opens it on "Oui". Window A sets row 1's class, then window B,
// which read the board before, sets row 2's: B is asked before it writes over A's edit. "Oui": B's
// board is written, A's edit is gone as B was told, and A is asked in its turn at its next save.
// "Non": the file keeps A's edit, B reads the board again, and B's edit typed again joins it: both
// edits are in the file.
TEST_F(OneWriterTest, TwoProgramsOnOneBoardAskBeforeWritingOverTheOthersEdit)
{
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "B answers Oui" : "B answers Non");
        if (window) {
            window->close();
            window.reset();
        }
        cleanHome();
        startWith({{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("6A")}, {u("Petit"), u("Jean"), u("5B")}});
        EXPECT_EQ(lockPid(boardPath), qint64(::getpid())) << "program A holds the board's lock";
        const int martin = rowOf(u("Martin")), durand = rowOf(u("Durand")), petit = rowOf(u("Petit"));

        OtherProgram b;
        b.send(u("answer 6"));
        EXPECT_EQ(b.send(u("start")), boardPath);
        ASSERT_EQ(b.boxes, QStringList{kLockTitle});
        EXPECT_TRUE(b.texts[0].contains(u("« Classe.obz »"))) << b.texts[0].toStdString();
        EXPECT_TRUE(b.texts[0].contains(u("depuis le "))) << b.texts[0].toStdString();
        EXPECT_EQ(lockPid(boardPath), qint64(::getpid())) << "A's lock stays A's";

        setClassHere(martin, u("AAA"));
        EXPECT_EQ(classInFile(u("Martin*Paul")), u("AAA"));
        b.send(u("answer ") + QString::number(overwrite ? vbYes : vbNo));
        b.send(u("edit %1 2 BBB").arg(durand));
        ASSERT_EQ(b.boxes, (QStringList{kLockTitle, kChangedTitle}));
        EXPECT_TRUE(b.texts[1].contains(u("« Classe.obz »"))) << b.texts[1].toStdString();
        if (overwrite) {
            EXPECT_EQ(classInFile(u("Martin*Paul")), u("6A"));
            EXPECT_EQ(classInFile(u("Durand*Léa")), u("BBB"));
            // A's next save is asked about; A keeps B's file ("Non") and reads it again.
            boxes.queue(vbNo);
            setClassHere(petit, u("CCC"));
            settle();
            ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("\n---\n")).toStdString();
            EXPECT_EQ(boxes.boxes()[0].title, kChangedTitle);
            EXPECT_EQ(classInFile(u("Petit*Jean")), u("5B"));
            EXPECT_EQ(classInFile(u("Durand*Léa")), u("BBB"));
            EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 2), u("BBB")) << "A shows the file it kept";
            EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2), u("6A"));
        } else {
            EXPECT_EQ(classInFile(u("Martin*Paul")), u("AAA"));
            EXPECT_EQ(classInFile(u("Durand*Léa")), u("6A"));
            EXPECT_EQ(b.send(u("cell %1 2").arg(martin)), u("AAA")) << "B read the board again";
            EXPECT_EQ(b.send(u("cell %1 2").arg(durand)), u("6A"));
            b.send(u("edit %1 2 BBB").arg(durand));
            EXPECT_EQ(b.boxes.size(), 2) << "nothing more to ask";
            EXPECT_EQ(classInFile(u("Martin*Paul")), u("AAA"));
            EXPECT_EQ(classInFile(u("Durand*Léa")), u("BBB"));
            EXPECT_TRUE(boxes.boxes().isEmpty());
        }
        b.send(u("quit"));
        EXPECT_TRUE(b.ended());
        EXPECT_EQ(lockPid(boardPath), qint64(::getpid())) << "B's end leaves A's lock";
    }
}

// The built program started on a board this test's window has open: its question comes up before
// the board opens, and closed (as "Non"), the program opens the default board instead, writes
// nothing into the board held, and leaves no lock of its own when it ends.
TEST_F(OneWriterTest, TheBuiltProgramAsksAtStartUpAndLeavesNoLockBehind)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}});
    const QByteArray before = bytesOf(boardPath);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    addQuitHook(env, 400);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OMBRIX_BINARY), {});
    ASSERT_TRUE(p.waitForStarted(30000));
    // A bound against a hang, not a speed check.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u("modal: ") + kLockTitle)) << out.toStdString();
    EXPECT_TRUE(out.contains(u("window: OMBRIX - v.11.0 - Ombrix1.obz"))) << out.toStdString();
    EXPECT_EQ(bytesOf(boardPath), before);
    EXPECT_EQ(lockPid(boardPath), qint64(::getpid()));
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + u("Ombrix1.obz")));
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(dataFolder() + u("Ombrix1.obz"))));
    // This window's end removes its own lock.
    window->close();
    window.reset();
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(boardPath)));
}

// At start-up, "Non" to the question about the last board opens the default board in its place (a new
// one when the default board is held too); the settings still name the last board, which the next
// start asks about again. "Oui" opens it, and the other program's lock stays.
TEST_F(OneWriterTest, AtStartUpNonOpensTheDefaultBoardAndOuiTheBoardHeld)
{
    const RunningChild other;
    struct Case {
        const char *what;
        int answer;
        bool defaultHeldToo;
        const char *opened;
    };
    for (const Case &c : {Case{"Non", vbNo, false, "Ombrix1.obz"}, Case{"Non, the default board held too", vbNo, true, "Ombrix2.obz"},
                          Case{"Oui", vbYes, false, "Classe.obz"}}) {
        SCOPED_TRACE(c.what);
        if (window) {
            window->close();
            window.reset();
        }
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        boardPath = dataFolder() + u("Classe.obz");
        writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}});
        EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
        ASSERT_TRUE(writeBoardLock(boardPath, anotherProgram(other.pid)));
        if (c.defaultHeldToo) {
            ASSERT_TRUE(writeBoardLock(dataFolder() + u("Ombrix1.obz"), anotherProgram(other.pid)));
        }
        const QByteArray before = bytesOf(boardPath);
        boxes.clear();
        boxes.queue(c.answer);
        start();
        ASSERT_GE(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].title, kLockTitle);
        EXPECT_TRUE(boxes.boxes()[0].text.contains(u("Marie Durand (marie)"))) << boxes.boxes()[0].text.toStdString();
        EXPECT_EQ(boxes.boxes()[0].openingAnswer(), vbNo);
        EXPECT_EQ(board().Fichier_Courant(), dataFolder() + u(c.opened));
        // Opened while the other program holds it, the caption names that program.
        EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - ") + u(c.opened)
                                             + (c.answer == vbYes ? u(" (aussi ouvert par marie sur ") + QSysInfo::machineHostName() + u(")")
                                                                  : QString()));
        EXPECT_EQ(LireINI(iniPath(), u("File"), u("StartUpFile")), boardPath);
        EXPECT_EQ(bytesOf(boardPath), before);
        EXPECT_EQ(lockPid(boardPath), qint64(other.pid)) << "the other program's lock stays";
        if (c.answer == vbNo) {
            EXPECT_EQ(lockPid(board().Fichier_Courant()), qint64(::getpid()));
        }
    }
}

// Every command that opens a board, or writes one over a board file, asks first when another running
// program has that board open; "Non" leaves the open board, its file and the other one as they were.
TEST_F(OneWriterTest, EveryCommandThatTakesABoardHeldElsewhereAsksAndNonChangesNothing)
{
    const RunningChild other;
    struct Case {
        const char *what;
        std::function<void(OneWriterTest &, const QString &target)> run;
        const char *question;
    };
    // Each answers "Non" to the lock question.
    const QList<Case> cases = {
        {"Ouvrir", [](OneWriterTest &t, const QString &target) {
             t.dialogs.queueFile(target);
             t.boxes.queue(vbNo);
             t.trigger("Mnu_Open");
         }, "Voulez-vous néanmoins l'ouvrir ?"},
        {"a recent file", [](OneWriterTest &t, const QString &target) {
             ListeMROF(target);
             ListeMROF(t.boardPath);
             t.boxes.queue(vbNo);
             t.window->menus().recentEntry(1)->trigger();
         }, "Voulez-vous néanmoins l'ouvrir ?"},
        {"Enregistrer sous", [](OneWriterTest &t, const QString &target) {
             t.dialogs.queueFile(target);
             t.boxes.queue(vbNo);
             t.trigger("Mnu_Save");
         }, "Voulez-vous néanmoins le remplacer ?"},
        {"Nouveau visagerie", [](OneWriterTest &t, const QString &) {
             t.boxes.queue(vbYes); // replace the default board, then the lock question
             t.boxes.queue(vbNo);
             t.trigger("Mnu_New");
         }, "Voulez-vous néanmoins le remplacer ?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (window) {
            window->close();
            window.reset();
        }
        cleanHome();
        startWith({{u("Martin"), u("Paul"), u("6A")}});
        const QString target = dataFolder() + u("Ombrix1.obz");
        writeBoard(target, {{u("Petit"), u("Jean"), u("5B")}});
        ASSERT_TRUE(writeBoardLock(target, anotherProgram(other.pid)));
        const QByteArray mine = bytesOf(boardPath), theirs = bytesOf(target);
        c.run(*this, target);
        QApplication::processEvents();
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes().last().title, kLockTitle);
        EXPECT_TRUE(boxes.boxes().last().text.contains(u(c.question))) << boxes.boxes().last().text.toStdString();
        EXPECT_EQ(board().Fichier_Courant(), boardPath);
        EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Classe.obz"));
        EXPECT_GT(rowOf(u("Martin")), 0);
        EXPECT_EQ(bytesOf(boardPath), mine);
        EXPECT_EQ(bytesOf(target), theirs);
        EXPECT_EQ(lockPid(target), qint64(other.pid));
        EXPECT_EQ(lockPid(boardPath), qint64(::getpid()));
    }
}

// A lock that a program of this machine left when it stopped is no question: the board opens, its
// lock becomes this program's, and the lock of the board left is removed.
TEST_F(OneWriterTest, ALockLeftByAProgramThatStoppedIsTakenOverSilently)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}});
    const QString target = dataFolder() + u("Seconde.obz");
    writeBoard(target, {{u("Petit"), u("Jean"), u("5B")}});
    ASSERT_TRUE(writeBoardLock(target, anotherProgram(endedPid())));
    dialogs.queueFile(target);
    trigger("Mnu_Open");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_EQ(board().Fichier_Courant(), target);
    EXPECT_EQ(lockPid(target), qint64(::getpid()));
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(boardPath)));
    window->close();
    window.reset();
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(target)));
}
