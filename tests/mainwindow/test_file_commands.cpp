// Board file commands: New, Open, the recent-files entries, Save as and the toolbar's Save, with
// the questions before a file is replaced and the refusal of files that are not boards.
#include "PrivateMounts.h"
#include "AnswerProbe.h"
#include "WindowFixture.h"

#include "platform/jobs/Progress.h"
#include "platform/jobs/widgets/FrmWait.h"

#include "core/settings/RecentFiles.h"

#include <QFileInfo>

#include <functional>
#include <optional>

using namespace ombrix;
using namespace ombrix::test;

namespace {
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(WindowTest, OpenASecondBoardThenReturnThroughTheRecentFilesMenu)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString second = dataFolder() + u("Seconde.obz");
    writeBoard(second, {{u("Petit"), u("Jean")}, {u("Grand"), u("Luc")}});

    // An edit of the first board that only lives in memory: Open writes it before switching.
    persons::setChildText(persons::personElements(board().DocXML()).first(), u("Col2"), u("memo"));
    dialogs.queueFile(second);
    trigger("Mnu_Open");
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].initialDir, dataFolder());
    EXPECT_EQ(dialogs.requests()[0].fileName, boardPath);
    EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 2), u("memo"));
    EXPECT_EQ(board().Fichier_Courant(), second);
    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Seconde.obz"));
    EXPECT_GT(rowOf(u("Petit")), 0);
    EXPECT_EQ(rowOf(u("Martin")), -1);
    EXPECT_EQ(LireINI(iniPath(), u("File"), u("StartUpFile")), second);
    EXPECT_EQ(window->menus().recentEntry(0)->text(), u("1 Seconde.obz"));
    EXPECT_EQ(window->menus().recentEntry(1)->text(), u("2 Classe.obz"));
    EXPECT_TRUE(window->menus().recentEntry(1)->isVisible());
    EXPECT_FALSE(window->menus().recentEntry(2)->isVisible());

    window->menus().recentEntry(1)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
    EXPECT_GT(rowOf(u("Martin")), 0);
    EXPECT_EQ(window->menus().recentEntry(0)->text(), u("1 Classe.obz"));
    EXPECT_EQ(window->menus().recentEntry(1)->text(), u("2 Seconde.obz"));
}

TEST_F(WindowTest, OpenCancelledChangesNothing)
{
    startWith({{u("Martin"), u("Paul")}});
    const QByteArray before = bytesOf(boardPath);
    persons::setChildText(persons::personElements(board().DocXML()).first(), u("Col2"), u("memo"));
    dialogs.queueCancel();
    trigger("Mnu_Open");
    EXPECT_EQ(bytesOf(boardPath), before);
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
}

TEST_F(WindowTest, OpenOfAFileThatIsNotABoardKeepsTheOpenBoardAndTheFile)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString junk = dataFolder() + u("Notes.obz");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Ceci n'est pas un visagerie.");
    }
    dialogs.queueFile(junk);
    trigger("Mnu_Open");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Le fichier ") + junk + u(" ne peut être ouvert")));
    EXPECT_EQ(boxes.boxes()[0].style, 48);
    EXPECT_EQ(bytesOf(junk), QByteArray("Ceci n'est pas un visagerie."));
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
    EXPECT_GT(rowOf(u("Martin")), 0);
    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Classe.obz"));
    // Later saves still go to the open board, not to the refused file.
    clickCell(rowOf(u("Martin")), 2);
    key(view(), Qt::Key_F2);
    QTest::keyClicks(editor(), u("ok"));
    key(editor(), Qt::Key_Return);
    EXPECT_EQ(personCell(boardPath, u("Martin*Paul"), 2), u("ok"));
    EXPECT_EQ(bytesOf(junk), QByteArray("Ceci n'est pas un visagerie."));
}

TEST_F(WindowTest, RecentEntryOfAVanishedBoardIsAnnouncedAndRemoved)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString second = dataFolder() + u("Seconde.obz");
    writeBoard(second, {{u("Petit"), u("Jean")}});
    dialogs.queueFile(second);
    trigger("Mnu_Open");
    ASSERT_EQ(window->menus().recentEntry(1)->text(), u("2 Classe.obz"));
    QFile::remove(boardPath);
    window->menus().recentEntry(1)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le fichier Classe.obz n'est plus présent dans le répertoire désigné.\n"
                                       "Il va donc être retiré de la liste des fichiers récents."));
    EXPECT_EQ(board().Fichier_Courant(), second);
    EXPECT_FALSE(window->menus().recentEntry(1)->isVisible());
}

TEST_F(WindowTest, SaveAsCopiesTheBoardAndFollowsTheNewName)
{
    startWith({{u("Martin"), u("Paul")}});
    QDir().mkpath(dataFolder() + u("autre"));
    const QString copy = dataFolder() + u("autre/Copie.obz");
    dialogs.queueFile(copy);
    trigger("Mnu_Save");
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].fileName, u("Classe.obz"));
    EXPECT_EQ(dialogs.requests()[0].initialDir, dataFolder());
    EXPECT_EQ(bytesOf(copy), bytesOf(boardPath));
    EXPECT_EQ(board().Fichier_Courant(), copy);
    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Copie.obz"));
    EXPECT_EQ(LireINI(iniPath(), u("File"), u("StartUpFile")), copy);
    EXPECT_EQ(window->menus().recentEntry(0)->text(), u("1 Copie.obz"));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + u("temp_Copie.obz")));
    // The next edit goes to the new file only.
    const QByteArray before = bytesOf(boardPath);
    clickCell(rowOf(u("Martin")), 2);
    key(view(), Qt::Key_F2);
    QTest::keyClicks(editor(), u("neuf"));
    key(editor(), Qt::Key_Return);
    EXPECT_EQ(personCell(copy, u("Martin*Paul"), 2), u("neuf"));
    EXPECT_EQ(bytesOf(boardPath), before);
}

// "Enregistrer sous" writes the copy and waits for the disk aside: the window answers while the
// copy is written (the work is held until the window's thread has served the probe's events), and
// the copy is whole once the command returns.
TEST_F(WindowTest, SaveAsWritesTheCopyWhileTheWindowAnswers)
{
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Léa")}});
    window->show();
    FrmWait live(window.get());
    setProgressWindow(&live);
    const QString copy = dataFolder() + u("Copie.obz");
    dialogs.queueFile(copy);
    {
        testsupport::AnswerProbe probe;
        trigger("Mnu_Save");
        EXPECT_EQ(probe.held(), 1);
        EXPECT_EQ(probe.answered(), 1);
        EXPECT_EQ(probe.unanswered(), 0);
    }
    setProgressWindow(nullptr);
    EXPECT_EQ(bytesOf(copy), bytesOf(boardPath));
    EXPECT_EQ(board().Fichier_Courant(), copy);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A name of blanks (" .obz" is what the save dialog makes of a name of one blank) is refused as an
// empty name is: the message, then the dialog again; the board keeps its file and name. The next
// name given is taken.
TEST_F(WindowTest, SaveAsAndToolbarSaveRefuseANameOfBlanks)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString named = dataFolder() + u("Nommé.obz");
    for (const char *command : {"Mnu_Save", "Save"}) {
        for (const QString &blank : {u(" .obz"), u("   .obz"), u(".obz"), u(" \t")}) {
            SCOPED_TRACE(std::string(command) + " [" + blank.toStdString() + "]");
            boxes.clear();
            const qsizetype asked = dialogs.requests().size();
            dialogs.queueFile(dataFolder() + blank);
            dialogs.queueCancel();
            if (QByteArray(command) == "Save") {
                window->menus().toolbarAction(u("Save"))->trigger();
                QApplication::processEvents();
            } else {
                trigger(command);
            }
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes()[0].text, u("Vous devez donner un nom à votre fichier visagerie."));
            EXPECT_EQ(boxes.boxes()[0].style, 64);
            EXPECT_EQ(dialogs.requests().size(), asked + 2) << "the dialog comes back after the message";
            EXPECT_FALSE(QFileInfo::exists(dataFolder() + blank));
            EXPECT_EQ(board().Fichier_Courant(), boardPath);
            EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Classe.obz"));
        }
    }
    boxes.clear();
    dialogs.queueFile(dataFolder() + u(" .obz"));
    dialogs.queueFile(named);
    trigger("Mnu_Save");
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(bytesOf(named), bytesOf(boardPath));
    EXPECT_EQ(board().Fichier_Courant(), named);
}

// Saving onto an existing file asks first, from the menu ("Enregistrer sous") and from the toolbar
// alike (the toolbar for any file, not only the open board's own), opening on "Non": "Non" leaves the
// file whole and the board where it was.
TEST_F(WindowTest, SavingOntoAnExistingFileAsksFirstFromTheMenuAndTheToolbar)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString other = dataFolder() + u("Autre.obz");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    const auto menuSave = [&] { trigger("Mnu_Save"); };
    const auto toolbarSave = [&] {
        window->menus().toolbarAction(u("Save"))->trigger();
        QApplication::processEvents();
    };
    const struct Way {
        const char *name;
        std::function<void()> save;
        QString question;
    } ways[] = {
        {"menu", menuSave,
         u("Le fichier : Autre.obz existe déjà dans le dossier : \n   ") + dataFolder()
             + u("\n\nVoulez-vous néanmoins l'enregistrer et écraser l'autre ?")},
        {"toolbar", toolbarSave,
         u("Le fichier Autre.obz existe déjà dans le dossier : ") + dataFolder()
             + u("\nVoulez-vous néanmoins l'enregistrer et écraser l'autre ?")},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        boxes.clear();
        const qsizetype asked = dialogs.requests().size();
        dialogs.queueFile(other);
        boxes.queue(vbNo);
        way.save();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, way.question);
        EXPECT_EQ(boxes.boxes()[0].style, vbYesNo + vbInformation + vbDefaultButton2);
        ASSERT_EQ(dialogs.requests().size(), asked + 1);
        EXPECT_EQ(dialogs.requests()[asked].initialDir, dataFolder());
        EXPECT_EQ(bytesOf(other), QByteArray("precious"));
        EXPECT_EQ(board().Fichier_Courant(), boardPath);
    }
    // The toolbar onto a new name: copied, caption changed, the recent-files list left alone.
    const QString fresh = dataFolder() + u("Neuf.obz");
    dialogs.queueFile(fresh);
    toolbarSave();
    EXPECT_EQ(bytesOf(fresh), bytesOf(boardPath));
    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Neuf.obz"));
    EXPECT_EQ(window->menus().recentEntry(0)->text(), u("1 Classe.obz"));
    // The menu, "Oui": the other file replaced, the board now in it.
    dialogs.queueFile(other);
    boxes.queue(vbYes);
    menuSave();
    EXPECT_EQ(bytesOf(other), bytesOf(boardPath));
    EXPECT_EQ(board().Fichier_Courant(), other);
}

TEST_F(WindowTest, NewAsksBeforeReplacingTheDefaultBoard)
{
    startWith({{u("Martin"), u("Paul")}}, u("Ombrix1.obz"));
    // Cancel: nothing changes.
    boxes.queue(vbCancel);
    trigger("Mnu_New");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boardKeys(boardPath), QStringList{u("Martin*Paul")});
    // No: the new board takes the next free name and the old one stays whole.
    boxes.queue(vbNo);
    trigger("Mnu_New");
    EXPECT_EQ(board().Fichier_Courant(), dataFolder() + u("Ombrix2.obz"));
    EXPECT_EQ(boardKeys(boardPath), QStringList{u("Martin*Paul")});
    EXPECT_EQ(window->windowTitle(), u("OMBRIX - v.11.0 - Ombrix2.obz"));
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_TRUE(window->search()->txtNom->text().isEmpty());
    EXPECT_FALSE(window->search()->cmdAdd->isEnabled());
    EXPECT_EQ(window->lblNumPersonne()->text(), u("1"));
}

TEST_F(WindowTest, NewWithoutADefaultBoardCreatesItSilently)
{
    startWith({{u("Martin"), u("Paul")}});
    trigger("Mnu_New");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(board().Fichier_Courant(), dataFolder() + u("Ombrix1.obz"));
    EXPECT_TRUE(boardKeys(board().Fichier_Courant()).isEmpty());
    EXPECT_EQ(LireINI(iniPath(), u("File"), u("StartUpFile")), dataFolder() + u("Ombrix1.obz"));
    EXPECT_EQ(window->menus().recentEntry(0)->text(), u("1 Ombrix1.obz"));
}

TEST_F(WindowTest, ReadOnlyBoardIsAnnouncedAndLeftUntouched)
{
    SpecialFolders::createPath(dataFolder());
    boardPath = dataFolder() + u("Lecture.obz");
    writeBoard(boardPath, {{u("Martin"), u("Paul")}});
    const QByteArray before = bytesOf(boardPath);
    QFile::setPermissions(boardPath, QFile::ReadOwner | QFile::ReadGroup);
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    // Root writes a file whatever its permissions: the file is then mounted read-only.
    std::optional<PrivateMounts> mounts;
    if (QFileInfo(boardPath).isWritable()) {
        mounts.emplace();
        ASSERT_TRUE(mounts->makeReadOnly(boardPath)) << qPrintable(mounts->why());
    }
    ASSERT_FALSE(QFileInfo(boardPath).isWritable());
    start();
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.boxes().last().text.contains(u("est en lecture seule")));
    EXPECT_EQ(bytesOf(boardPath), before);
}

TEST_F(WindowTest, FailedSaveAtQuitOffersAnotherFile)
{
    startWith({{u("Martin"), u("Paul")}});
    persons::setChildText(persons::personElements(board().DocXML()).first(), u("Col2"), u("memo"));
    // The board's file now stands in a folder that cannot be written.
    const QString locked = dataFolder() + u("verrou");
    QDir().mkpath(locked);
    board().setFichier_Courant(locked + u("/Classe.obz"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(locked).isWritable()) {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        board().setFichier_Courant(locked); // a folder: never writable as a file
    }
    const QString rescue = dataFolder() + u("Secours.obz");
    boxes.queue(vbYes);
    dialogs.queueFile(rescue);
    window->close();
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Le visagerie n'a pas pu être enregistré")));
    EXPECT_EQ(personCell(rescue, u("Martin*Paul"), 2), u("memo"));
}
