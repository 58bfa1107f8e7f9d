// One board, one writer: the board a program holds is never lost at its end while it is the only
// readable copy, and a board this program may not read is never moved aside or replaced.
#include "OneWriterFixture.h"

#include <QRandomGenerator>

using namespace onewriter_test;

namespace {

// Whether `path` holds a board with the person `key` whose class is `cls`.
bool boardWithClass(const QString &path, const QString &key, const QString &cls)
{
    return personCell(path, key, 2) == cls;
}

} // namespace

// Another program (a sync tool) replaces the board file by random bytes, half a board, or nothing.
// At the quit the second program is asked, told that the file cannot be read and that "Non" keeps the
// board open: "Non" (as Escape, or the box closed) leaves the program open with its board and the
// file as it is; "Oui" then writes the board, with the edit made before, and keeps the unreadable file
// aside.
TEST_F(OneWriterTest, NoAnswerAtTheQuitEndsTheProgramWhileItHoldsTheOnlyReadableBoard)
{
    struct Case {
        const char *what;
        std::function<QByteArray(const QByteArray &board)> replacement;
    };
    const QList<Case> cases{
        {"random bytes",
         [](const QByteArray &) {
             QByteArray noise(3000, '\0');
             for (char &c : noise)
                 c = char(QRandomGenerator::global()->bounded(256));
             return noise;
         }},
        {"half a board", [](const QByteArray &board) { return board.left(board.size() / 2); }},
        {"an empty file", [](const QByteArray &) { return QByteArray(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        boardPath = dataFolder() + u("Liste.obz");
        writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("5B")}});
        EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
        OtherProgram b;
        EXPECT_EQ(b.send(u("start")), boardPath);
        b.send(u("edit 1 2 AAA"));
        const QString edited = b.send(u("cell 1 0")) + u("*") + b.send(u("cell 1 1"));
        ASSERT_TRUE(boardWithClass(boardPath, edited, u("AAA")));
        const QByteArray broken = c.replacement(bytesOf(boardPath));
        {
            QFile f(boardPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(broken), broken.size());
        }
        b.boxes.clear();
        b.texts.clear();
        b.send(u("answer 7"));
        EXPECT_EQ(b.send(u("quit")), u("open")) << "the program stays open with the only readable board";
        ASSERT_EQ(b.boxes, QStringList{kChangedTitle});
        EXPECT_TRUE(b.texts[0].contains(u("ne peut pas être lu"))) << b.texts[0].toStdString();
        EXPECT_TRUE(b.texts[0].contains(u("Non : ne rien enregistrer pour l'instant ; le visagerie reste ouvert ici")))
            << b.texts[0].toStdString();
        EXPECT_EQ(bytesOf(boardPath), broken) << "nothing written on \"Non\"";
        EXPECT_EQ(b.send(u("cell 1 2")), u("AAA")) << "the board is still open there";

        b.send(u("answer 6"));
        EXPECT_EQ(b.send(u("quit")), QString());
        EXPECT_TRUE(b.ended());
        EXPECT_TRUE(boardWithClass(boardPath, edited, u("AAA")));
        if (edited == u("Durand*Léa"))
            EXPECT_TRUE(boardWithClass(boardPath, u("Martin*Paul"), u("6A")));
        else
            EXPECT_TRUE(boardWithClass(boardPath, u("Durand*Léa"), u("5B")));
        EXPECT_EQ(bytesOf(dataFolder() + u("Liste.illisible.obz")), broken);
    }
}

// The same, where the unreadable file cannot be kept aside (its folder went read-only): "Oui" cannot
// write the board there, and "Non" to "enregistrer sous un autre nom ?" keeps the program open, as
// that box says; the board is then saved elsewhere and the program ends with it written.
TEST_F(OneWriterTest, NonToSavingElsewhereKeepsTheProgramOpenWhenTheFileHoldsNoBoard)
{
    PrivateMounts mounts;
    if (!mounts.active()) {
        GTEST_SKIP() << qPrintable(mounts.why());
    }
    SpecialFolders::createPath(dataFolder());
    const QString folder = dataFolder() + u("Partage");
    ASSERT_TRUE(QDir().mkpath(folder));
    boardPath = folder + u("/Liste.obz");
    writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}});
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    OtherProgram b;
    EXPECT_EQ(b.send(u("start")), boardPath);
    const QByteArray half = bytesOf(boardPath).left(120);
    {
        QFile f(boardPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(half), half.size());
    }
    ASSERT_TRUE(mounts.makeReadOnly(folder)) << qPrintable(mounts.why());
    b.send(u("answer 6")); // write the board: the file cannot be kept aside
    b.send(u("answer 7")); // not elsewhere
    EXPECT_EQ(b.send(u("quit")), u("open"));
    ASSERT_EQ(b.boxes.size(), 2) << b.texts.join(u("\n---\n")).toStdString();
    EXPECT_EQ(b.boxes[1], u("OMBRIX - Enregistrement fichier"));
    EXPECT_TRUE(b.texts[1].contains(u("Non : le programme reste ouvert avec le visagerie"))) << b.texts[1].toStdString();
    EXPECT_EQ(bytesOf(boardPath), half);

    const QString elsewhere = dataFolder() + u("Liste-copie.obz");
    EXPECT_EQ(b.send(u("saveas ") + elsewhere), elsewhere);
    EXPECT_EQ(b.send(u("quit")), QString());
    EXPECT_TRUE(b.ended());
    EXPECT_TRUE(boardWithClass(elsewhere, u("Martin*Paul"), u("6A"))) << "the board, not the broken file, is copied";
    EXPECT_EQ(bytesOf(boardPath), half);
}

// In a folder every user shares, a board of mode 0600 (its owner's umask 077) is the last board of
// another user's program. That program's start says it may not read it, leaves it as it is (no
// "illisible" copy, no board of its own in its place) and opens its default board; the owner's
// board is whole, and her next edit goes in it.
TEST_F(OneWriterTest, ABoardThisProgramMayNotReadIsLeftAsItIsAndTheDefaultBoardOpens)
{
    QTemporaryDir place(QDir::tempPath() + u("/programme-XXXXXX"));
    QString why;
    const QString program = boardProgramForAnotherUser(place, &why);
    if (program.isEmpty()) {
        GTEST_SKIP() << qPrintable(why);
    }
    QTemporaryDir shared(QDir::tempPath() + u("/partage-XXXXXX")), otherHome(QDir::tempPath() + u("/autre-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString owners = shared.filePath(u("Liste.obz"));
    writeBoard(owners, {{u("Martin"), u("Paul"), u("6A")}});
    ASSERT_EQ(::chmod(QFile::encodeName(owners).constData(), 0600), 0);
    const QByteArray before = bytesOf(owners);
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(owners).constData(), &was), 0);

    // The other user's settings name the owner's board as their last one.
    const QString otherData = otherHome.path() + u("/Documents/Kavel/Ombrix/");
    ASSERT_TRUE(QDir().mkpath(otherData));
    EcrireINI(otherData + u("Config_Ombrix.ini"), u("File"), u("StartUpFile"), owners);
    ASSERT_TRUE(giveToOtherUser(otherHome.path()));
    OtherProgram b(
        [&otherHome](QProcess &p) {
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
        },
        program);
    EXPECT_EQ(b.send(u("start")), otherData + u("Ombrix1.obz"));
    ASSERT_FALSE(b.texts.isEmpty());
    const QString told = b.texts.join(u("\n---\n"));
    EXPECT_TRUE(told.contains(u("Accès refusé"))) << told.toStdString();
    EXPECT_TRUE(told.contains(u("laissé tel quel"))) << told.toStdString();
    EXPECT_FALSE(told.contains(u("illisible"))) << told.toStdString();
    EXPECT_TRUE(b.send(u("caption")).contains(u("Ombrix1.obz")));
    b.send(u("quit"));
    EXPECT_TRUE(b.ended());

    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(owners).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino) << "the owner's board is where it was";
    EXPECT_EQ(now.st_uid, was.st_uid);
    EXPECT_EQ(now.st_mode & 0777, 0600u);
    EXPECT_EQ(bytesOf(owners), before);
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u("Liste.obz")})
        << "no copy kept aside, no lock left behind";
    EXPECT_TRUE(Board::readableBoardFile(otherData + u("Ombrix1.obz")));

    // The owner's next edit goes in her own board.
    SpecialFolders::createPath(dataFolder());
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), owners);
    boardPath = owners;
    start();
    ASSERT_EQ(board().Fichier_Courant(), owners) << boxTexts().join(u("\n---\n")).toStdString();
    setClassHere(rowOf(u("Martin")), u("AAA"));
    EXPECT_TRUE(boardWithClass(owners, u("Martin*Paul"), u("AAA"))) << boxTexts().join(u("\n---\n")).toStdString();
}
