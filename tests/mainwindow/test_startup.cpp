// Start-up of the program: first run, the last board gone, unreadable boards, the settings file.
#include "WindowFixture.h"

#include "mainwindow/StartupSteps.h"
#include "platform/xml/XmlDocument.h"

#include <QDateTime>
#include <sys/stat.h>

#include <QFileInfo>

using namespace ombrix;
using namespace ombrix::test;

// Runs the start-up against a prepared data folder and checks the boxes shown, the window, the
// settings file and the boards on disk. The StartUpFile setting decides which board is opened, so
// the tests write it, the board files and the queued answers before start(), which raises its
// questions while it runs. Later tests close the window and look at what was, or was not, written.
// The version comparison needs no window and is tested by itself.
TEST_F(WindowTest, FirstRunCreatesFolderSettingsAndDefaultBoardWithItsMessagesInOrder)
{
    start();
    const QString board1 = dataFolder() + QStringLiteral("Ombrix1.obz");
    EXPECT_TRUE(QFileInfo(iniPath()).isFile());
    EXPECT_EQ(LireINI(iniPath(), u("Options"), u("Configuration identique")), u("0"));
    EXPECT_EQ(LireINI(iniPath(), u("File"), u("StartUpFile")), board1);
    ASSERT_TRUE(QFileInfo(board1).isFile());
    // An existing file is not enough: the new board must also parse and have a root element.
    EXPECT_FALSE(readBoard(board1).documentElement().isNull());

    // The recent-files notice (the default board does not exist yet), then the load message.
    ASSERT_EQ(boxes.boxes().size(), 2) << boxTexts().join(u("\n---\n")).toStdString();
    EXPECT_EQ(boxes.boxes()[0].text, u("Le fichier Ombrix1.obz n'est plus présent dans le répertoire désigné.\n"
                                       "Il va donc être retiré de la liste des fichiers récents."));
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    const QString load = boxes.boxes()[1].text;
    // The load message names the board as a file URL, not as a plain path.
    EXPECT_TRUE(load.startsWith(u("Le document ") + QUrl::fromLocalFile(board1).toString() + u(" ne peut être chargé \n")))
        << load.toStdString();
    EXPECT_TRUE(load.contains(u("Erreur : 800C0005")));
    EXPECT_TRUE(load.endsWith(u("\n\nSi le document n'existe pas, vous allez maintenant le créer.")));
    EXPECT_EQ(boxes.boxes()[1].style, 48);

    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Ombrix1.obz"));
    EXPECT_EQ(grid().Rows(), 2); // the titles and one empty person row
    // The title of the sort column starts with a mark, so its first two characters are left out of
    // the comparison.
    EXPECT_EQ(grid().TextMatrix(0, 0).mid(2), u("Nom"));
    EXPECT_EQ(window->lblNumPersonne()->text(), u("1"));
    EXPECT_EQ(window->lblRowSel()->text(), u("Nombre de personnes sélectionnées : 1"));
    // The default board did not exist when it was recorded: the list stays empty this time.
    EXPECT_EQ(window->menus().recentEntry(0)->text(), u("Liste des fichiers récents"));
    EXPECT_FALSE(window->menus().recentEntry(0)->isEnabled());
}

TEST_F(WindowTest, SecondRunOpensTheLastBoardSilently)
{
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Classe.obz"));
    EXPECT_EQ(grid().Rows(), 3);
    // Row 0 holds the titles, so a row above 0 means the person was found.
    EXPECT_GT(rowOf(u("Durand")), 0);
    EXPECT_EQ(window->lblNbrRow()->text(), u("Nombre de personnes enregistrées : 2"));
}

TEST_F(WindowTest, MissingLastBoardAsksAndNoOpensTheDefaultBoard)
{
    SpecialFolders::createPath(dataFolder());
    const QString gone = dataFolder() + u("Perdu.obz");
    // The path is padded with two spaces on each side; the box below must still show the bare name
    // and folder, so the padding has to be dropped on reading.
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), u("  ") + gone + u("  "));
    boxes.queue(vbNo);
    start();
    // Opening the default board can bring boxes of its own, so only the first one is pinned down.
    ASSERT_GE(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le fichier précédemment chargé et nommé : Perdu.obz\n"
                                       "n'est plus présent ou accessible dans le répertoire : ")
                                         + dataFolder() + u("\n\nSouhaitez-vous effectuer la recherche vous même ? "));
    EXPECT_EQ(boxes.boxes()[0].style, 68);
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Fichier Ombrix inaccessible"));
    EXPECT_EQ(board().Fichier_Courant(), dataFolder() + u("Ombrix1.obz"));
    // The setting must follow to the default board, or the next start would ask about the lost
    // file again.
    EXPECT_EQ(LireINI(iniPath(), u("File"), u("StartUpFile")), dataFolder() + u("Ombrix1.obz"));
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(WindowTest, MissingLastBoardYesThenPickedFileIsOpened)
{
    SpecialFolders::createPath(dataFolder());
    const QString other = dataFolder() + u("Ailleurs.obz");
    // This board exists but is not recorded in the settings, so only the file dialog can lead to
    // it.
    writeBoard(other, {{u("Petit"), u("Jean")}});
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), dataFolder() + u("Perdu.obz"));
    boxes.queue(vbYes);
    dialogs.queueFile(other);
    start();
    ASSERT_EQ(dialogs.requests().size(), 1);
    // The dialog starts from the lost board's own name and folder.
    EXPECT_EQ(dialogs.requests()[0].fileName, u("Perdu.obz"));
    EXPECT_EQ(dialogs.requests()[0].initialDir, dataFolder());
    EXPECT_EQ(board().Fichier_Courant(), other);
    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Ailleurs.obz"));
    EXPECT_GT(rowOf(u("Petit")), 0);
}

TEST_F(WindowTest, MissingLastBoardYesThenCancelOpensTheDefaultBoard)
{
    SpecialFolders::createPath(dataFolder());
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), dataFolder() + u("Perdu.obz"));
    boxes.queue(vbYes);
    dialogs.queueCancel();
    start();
    // Cancelling the dialog ends as answering No does: the default board is opened and created.
    EXPECT_EQ(board().Fichier_Courant(), dataFolder() + u("Ombrix1.obz"));
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + u("Ombrix1.obz")));
}

TEST_F(WindowTest, UnreadableBoardIsKeptAsideBeforeANewBoardIsMade)
{
    SpecialFolders::createPath(dataFolder());
    const QString path = dataFolder() + u("Classe.obz");
    {
        // The inner block closes the file at its end, so the bytes are on disk before start()
        // reads them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Neither element is closed, so the text is not well-formed XML, yet it still holds a
        // person worth keeping.
        f.write("<DONNEES><UTILISATEUR NOM_COMPLET=\"A*B\"><Col0>A</Col0>"); // cut short
    }
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), path);
    start();
    const QString aside = dataFolder() + u("Classe.illisible.obz");
    ASSERT_TRUE(QFileInfo::exists(aside));
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<DONNEES><UTILISATEUR NOM_COMPLET=\"A*B\"><Col0>A</Col0>"));
    // The message names the kept file; the new board stands under the old name.
    const QStringList texts = boxTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(u("Le fichier illisible est conservé sous le nom : ") + aside));
    EXPECT_FALSE(readBoard(path).documentElement().isNull());
    EXPECT_EQ(board().Fichier_Courant(), path);
}

TEST_F(WindowTest, SecondUnreadableBoardDoesNotReplaceTheFirstKeptCopy)
{
    SpecialFolders::createPath(dataFolder());
    const QString path = dataFolder() + u("Classe.obz");
    // The first name for a kept file is already taken, as if an earlier start had put a board
    // aside.
    QFile first(dataFolder() + u("Classe.illisible.obz"));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("first");
    first.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a board");
    f.close();
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), path);
    start();
    QFile again(dataFolder() + u("Classe.illisible.obz"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("first"));
    // With Classe.illisible.obz taken, the new copy gets the suffix -2 and the older one keeps its
    // bytes.
    QFile second(dataFolder() + u("Classe.illisible-2.obz"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), QByteArray("not a board"));
}

TEST_F(WindowTest, GridColoursComeFromTheSettingsFile)
{
    SpecialFolders::createPath(dataFolder());
    EcrireINI(iniPath(), u("Colors"), u("Row0"), QString::number(255)); // red
    // 255 << 16 is 16711680: blue stands in the third byte and red in the lowest, the reverse of
    // Qt's QRgb, so swapped channels would fail both checks below.
    EcrireINI(iniPath(), u("Colors"), u("Row4"), QString::number(255 << 16)); // blue
    start();
    EXPECT_EQ(grid().BackColorFixed(), QColor(255, 0, 0));
    EXPECT_EQ(grid().BackColorBkg(), QColor(0, 0, 255));
    // The test sets no value for this colour, so it must keep its default while others are read
    // from the file.
    EXPECT_EQ(appState().Couleur_Ligne1, u("13434828"));
}

TEST_F(WindowTest, QuitSavesTheBoardAndDropsAPendingEdit)
{
    startWith({{u("Martin"), u("Paul")}});
    const int r = rowOf(u("Martin"));
    clickCell(r, 2);
    // The first key goes to the grid and opens the cell editor; the following ones must be sent to
    // the editor itself.
    QTest::keyClicks(view(), u("x"));
    QTest::keyClicks(editor(), u("yz"));
    ASSERT_TRUE(editor()->isVisible());
    // An in-memory change that only the shutdown's save writes.
    persons::setChildText(persons::personElements(board().DocXML()).first(), u("Col3"), u("memo"));
    trigger("Mnu_End");
    EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 3), u("memo"));
    // The text typed in column 2 was never confirmed, so it must not slip into the file along with
    // the memo.
    EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 2), u(""));
}

TEST_F(WindowTest, AnUnchangedBoardIsNotWrittenAtStartUpNorAtClose)
{
    SpecialFolders::createPath(dataFolder());
    boardPath = dataFolder() + u("Classe.obz");
    writeBoard(boardPath, {{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    // Pairs the inode with the modification time: replacing the file by a new one changes the
    // first, rewriting it in place changes the second.
    auto stamp = [this] {
        struct stat st {};
        ::stat(QFile::encodeName(boardPath).constData(), &st);
        return std::make_pair(quint64(st.st_ino), QFileInfo(boardPath).lastModified());
    };
    // Taken before start(), so that a write at start-up shows as well as one at close.
    const auto written = stamp();
    start();
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(stamp(), written);
    window->close();
    EXPECT_EQ(stamp(), written);
}

TEST_F(WindowTest, StartUpWritesTheCellsAnOlderBoardLacked)
{
    // This first run leaves a complete board and a setting that points to it, which the second
    // start() below uses again.
    startWith({{u("Martin"), u("Paul")}});
    window->close();
    // The first window is closed and destroyed before the file is altered, so it can neither save
    // over the change nor hand its document to the next run.
    window.reset();
    // An older board: a person without the cells of the free columns.
    QDomDocument doc = readBoard(boardPath);
    QDomElement person = persons::personElements(doc).first();
    person.removeChild(person.firstChildElement(u("Col2")));
    person.removeChild(person.firstChildElement(u("Col3")));
    ASSERT_TRUE(XmlDocument::save(doc, boardPath));
    start();
    EXPECT_EQ(grid().Rows(), 2);
    // Read again from disk, because cells added only to the document in memory would not show that
    // start-up saved them.
    const QDomElement saved = persons::personElements(readBoard(boardPath)).first();
    EXPECT_FALSE(saved.firstChildElement(u("Col2")).isNull());
    EXPECT_FALSE(saved.firstChildElement(u("Col3")).isNull());
}

TEST(StartupSteps, VersionComparesMajorThenMinorAsNumbers)
{
    // Read as decimals, 3.10 would be below 3.4; as numbers, minor 10 beats 4. The major part
    // decides first: 4.0 beats 3.12 although 0 is below 12, and 10.9 loses to 11.0. An equal
    // version or an empty download offers nothing.
    struct Case {
        const char *running, *downloaded;
        bool newer;
    } cases[] = {
        {"3.4", "version=3.10", true}, {"3.12", "version=4.0", true}, {"11.0", "11.0", false},
        {"11.0", "v=10.9", false},     {"11.0", "=11.1\r\n", true},   {"11.0", "", false},
    };
    // An empty message means that nothing newer is offered, so its emptiness serves as the result
    // of the comparison.
    for (const Case &c : cases)
        EXPECT_EQ(!Startup::newVersionMessage(u(c.running), u(c.downloaded), u("site")).isEmpty(), c.newer)
            << c.running << " vs " << c.downloaded;
    // The version is what follows the equals sign, without the surrounding blanks and line end;
    // text without that sign is taken whole.
    EXPECT_EQ(Startup::offeredVersion(u("version= 3.10\r\n")), u("3.10"));
    EXPECT_EQ(Startup::offeredVersion(u("3.2")), u("3.2"));
    EXPECT_EQ(Startup::newVersionMessage(u("3.4"), u("a=3.10"), u("https://x/")),
              u("La version 3.10 de OMBRIX est téléchargeable sur\nhttps://x/"));
}

// A folder cannot be opened for writing as a file, so creating the settings fails even for root,
// whom plain permissions would not stop.
TEST_F(WindowTest, SettingsFileThatCannotBeCreatedEndsTheProgramWithItsMessage)
{
    // A folder stands where the settings file should be.
    QDir().mkpath(iniPath());
    window = std::make_unique<MainWindow>();
    // Called directly because its return value matters here: false tells the caller not to go on.
    EXPECT_FALSE(window->Form_Load());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le fichier Config_Ombrix.ini n'est plus présent dans le répertoire : ") + dataFolder()
                                         + u("\nVeuillez procéder à la réinstallation de OMBRIX.\nL'application va se fermer."));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Erreur sur chemin fichier"));
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    // Start-up must stop before it reaches the default board, so none is left behind.
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + u("Ombrix1.obz")));
}
