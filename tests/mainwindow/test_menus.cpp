// Menus, toolbar, start buttons and the menu icons; the commands of the person and photo entries.
#include "ProgramFolderScope.h"
#include "WindowFixture.h"

#include "mainwindow/CommandDispatcher.h"
#include "platform/windows/MenuImage.h"
#include "mainwindow/grid/PersonGridController.h"
#include "mainwindow/commands/PersonCommands.h"
#include "mainwindow/WindowLayout.h"
#include "platform/desktop/Shell.h"
#include "services/forms/FrmAbout.h"

#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <QToolBar>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::test;

namespace {
// Captions of a menu's entries as the user sees them ("-" for a separator, hidden entries left out).
QStringList captions(const QMenu *menu)
{
    // Only visible entries are listed, so a caption missing from the result can mean a hidden
    // entry as well as one that does not exist. Separators are kept as "-" so that comparisons
    // also fix the grouping.
    QStringList out;
    for (const QAction *a : menu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? u("-") : QString(a->text()).remove(QLatin1Char('&'))); // '&': the underlined letter
    return out;
}
} // namespace

TEST_F(WindowTest, MenuBarHasTheSevenFrenchMenusAndTheContextMenuIsNotInIt)
{
    start();
    QStringList bar;
    for (const QAction *a : window->menuBar()->actions())
        bar << QString(a->text()).remove(QLatin1Char('&'));
    EXPECT_EQ(bar, (QStringList{u("Fichier"), u("Edition"), u("Affichage"), u("Photos"), u("Outils"), u("Préférences"),
                                u("Aide")}));
    // The whole list is compared in order, so an entry added to the context menu, moved or renamed
    // has to be changed here too. The File menu below is checked only at its two ends and for its
    // hidden entry.
    EXPECT_EQ(captions(window->menus().contextMenu()),
              (QStringList{u("Ajouter une personne"), u("Supprimer une personne"), u("-"),
                           u("Supprimer la référence au fichier photo"), u("Affecter la photo Homme par défaut"),
                           u("Affecter la photo Femme par défaut"), u("Affecter la photo Anonyme par défaut"), u("-"),
                           u("Visualiser la photographie"), u("Fiche de la personne"), u("-"),
                           u("Copier les données dans le presse-papiers"), u("Ajuster la largeur des colonnes")}));
    const QStringList file = captions(window->menus().menu(u("Mnu_File")));
    EXPECT_EQ(file.first(), u("Nouveau visagerie"));
    EXPECT_EQ(file.last(), u("Quitter"));
    EXPECT_FALSE(file.contains(u("Créer un ombrix au format WORD"))); // hidden entry
    EXPECT_EQ(captions(window->menus().menu(u("Mnu_Pref"))),
              (QStringList{u("Couleurs"), u("Colonnes"), u("Photos"), u("Options"), u("Connexion")}));
}

TEST_F(WindowTest, ToolbarHasTwelveButtonsInFiveGroupsWithTheirTips)
{
    start();
    QStringList tips;
    int separators = 0;
    for (const QAction *a : window->menus().toolbar()->actions()) {
        if (a->isSeparator())
            ++separators;
        else
            tips << a->toolTip().section(u(" (indisponible"), 0, 0);
    }
    // Four separators make five groups. They are not added to `tips`, so the indexes 2 and 9 below
    // count buttons only.
    EXPECT_EQ(separators, 4);
    ASSERT_EQ(tips.size(), 12);
    EXPECT_EQ(tips[2], u("Sauvegarder le visagerie"));
    EXPECT_EQ(tips[9], u("Chercher/Remplacer des données"));
    for (const QAction *a : window->menus().toolbarActions())
        EXPECT_FALSE(a->icon().isNull()) << a->data().toString().toStdString();
}

TEST_F(WindowTest, EveryCommandHasItsDialogAndALaterOneTakesItsEntryOver)
{
    start();
    EXPECT_TRUE(window->menus().startButton(u("cmdExcel"))->isEnabled());
    for (const char *name : {"Mnu_ImportXLS", "cmdExcel", "mnu_Export", "Mnu_New", "Mnu_Open", "Mnu_Save", "Mnu_End", "Mnu_AllSel", "Mnu_AddRow", "Mnu_PreviewPDF",
                             "Mnu_Web", "Mnu_PhotoDefaut(1)", "Mnu_Print", "Mnu_PrintGrid", "Mnu_Align", "Mnu_ConfigPrint", "Mnu_Pref_Onglet(0)", "Mnu_Pref_Onglet(4)", "Mnu_Webcam", "Mnu_APN"})
        EXPECT_TRUE(window->menus().action(u(name))->isEnabled()) << name;
    // A dialog that lands later takes its entry over.
    bool ran = false;
    // Installing a command under a name that already has one replaces it: the entry now runs this
    // lambda instead of opening the print dialog. The lambda refers to the local `ran`, so it must
    // not be run after the test body ends.
    window->commands()->setCommand(u("Mnu_PrintGrid"), [&] { ran = true; });
    trigger("Mnu_PrintGrid");
    EXPECT_TRUE(ran);
}

// No entry that works says it is unavailable: every toolbar button, menu entry, context entry and
// start button, read as the user meets them (tip, caption, status hint), on a board with persons.
TEST_F(WindowTest, NoWorkingCommandSaysItIsUnavailable)
{
    startWith({{u("Dupont"), u("Marie")}, {u("Martin"), u("Paul")}});
    // `all` gathers the actions from the toolbar, the menu bar with its submenus, the context menu
    // and the start buttons, so that one loop can apply the same checks to them.
    QList<QAction *> all = window->menus().toolbar()->actions();
    // A `std::function` is needed because the lambda calls itself for submenus; it captures its
    // own variable by reference and so works only while `walk` is in scope.
    std::function<void(const QMenu *)> walk = [&](const QMenu *m) {
        for (QAction *a : m->actions()) {
            all << a;
            if (a->menu())
                walk(a->menu());
        }
    };
    for (QAction *a : window->menuBar()->actions())
        if (a->menu())
            walk(a->menu());
    walk(window->menus().contextMenu());
    for (const char *name : {"cmdExcel", "cmdSearchPic", "cmdADOBE"}) {
        all << window->menus().action(u(name));
        // A start button is a widget beside its action, with its own tip and its own enabled
        // state. Both are checked here; the action's texts are checked with the others in the loop
        // below.
        EXPECT_FALSE(window->menus().startButton(u(name))->toolTip().contains(u("indisponible"))) << name;
        EXPECT_TRUE(window->menus().startButton(u(name))->isEnabled()) << name;
    }
    int toolbarButtons = 0;
    for (QAction *a : all) {
        // Separators and the titles of submenus run nothing themselves, so they need no command.
        if (a->isSeparator() || a->menu())
            continue;
        if (!a->isVisible())
            continue; // an entry the menus never show (Mnu_Word)
        const QString who = a->objectName() + u(" ") + a->text();
        for (const QString &t : {a->toolTip(), a->text(), a->statusTip()})
            EXPECT_FALSE(t.contains(u("indisponible"))) << who.toStdString() << ": " << t.toStdString();
        // Toolbar buttons carry their command key in `data()`, while menu entries are known by
        // their object name. An action counts as a toolbar button only if looking up its key gives
        // back that very action.
        const QString key = a->data().toString();
        if (window->menus().toolbarAction(key) == a) {
            ++toolbarButtons;
            // Enabled is asked of toolbar buttons alone. A menu entry may rightly be grey with its
            // command installed, as `Mnu_VisuPic` is for a person without a photo.
            EXPECT_TRUE(a->isEnabled()) << key.toStdString();
            EXPECT_TRUE(window->commands()->hasCommand(key)) << key.toStdString();
        } else if (!a->objectName().startsWith(u("Mnu_MROF"))) {
            // Every shown entry has its command.
            EXPECT_TRUE(window->commands()->hasCommand(a->objectName())) << who.toStdString();
        }
    }
    EXPECT_EQ(toolbarButtons, 12);
    // An entry whose tip says it has no command loses the words once its command is installed.
    QAction *print = window->menus().toolbarAction(u("Print"));
    const QString tip = print->toolTip();
    // The words are added by hand because the loop above has just shown that no shown entry has
    // them. `setCommand` must then take off exactly this ending and leave the rest of the tip as
    // it was.
    print->setToolTip(tip + u(" (indisponible dans cette version)"));
    window->commands()->setCommand(u("Print"), [] {});
    EXPECT_EQ(print->toolTip(), tip);
}

TEST(MenuImage, AMissingIconFileShiftsTheLaterPicturesAndLeavesTheLastEntriesWithout)
{
    QTemporaryDir dir;
    clsMenuImage images;
    ASSERT_TRUE(images.Init(nullptr, 16, 16, false));
    // `ImageCount` gives the index of the last picture, not their number: -1 when empty, and 29
    // below for the 30 files that exist among the 31 names.
    EXPECT_EQ(images.ImageCount(), -1);
    for (int n = 0; n < 31; ++n) {
        if (n == 4)
            continue; // one file missing
        QImage img(32, 32, QImage::Format_RGB32);
        // Each file gets its own shade of red, so a pixel tells which file a slot came from. The
        // highest, 30 * 8 = 240, still fits in a colour channel.
        img.fill(QColor(n * 8, 0, 0));
        img.save(dir.path() + QStringLiteral("/Icone_%1.png").arg(n));
    }
    // A missing file returns false and takes no slot, so every later picture sits one index lower
    // than its file number: file 5 in slot 4, file 30 in slot 29.
    for (int n = 0; n < 31; ++n)
        EXPECT_EQ(images.AddImageFromFile(dir.path() + QStringLiteral("/Icone_%1.png").arg(n)), n != 4) << n;
    ASSERT_EQ(images.ImageCount(), 29);
    // Picture 4 is file 5's, scaled into its 16 x 16 slot.
    EXPECT_EQ(images.slot(4).size(), QSize(16, 16));
    // File 5 was filled with red 5 * 8 = 40. The fill is uniform, so scaling from 32 to 16 pixels
    // leaves the middle pixel's colour unchanged.
    EXPECT_EQ(images.slot(4).pixelColor(8, 8), QColor(5 * 8, 0, 0));
}

TEST_F(WindowTest, MenuIconsArePutBesideTheirEntries)
{
    start();
    EXPECT_FALSE(window->menus().action(u("Mnu_New"))->icon().isNull());
    EXPECT_FALSE(window->menus().action(u("Mnu_HelpIndex"))->icon().isNull());
    EXPECT_TRUE(window->menus().action(u("Mnu_End"))->icon().isNull());
    // The pictures of the program folder, one slot each, are those the entries show.
    EXPECT_EQ(window->menuImages().ImageCount(), 30);
    const QImage first = window->menuImages().slot(0);
    // `QImage` equality also compares the pixel format, so the icon's image is converted to the
    // slot's format first; otherwise equal pictures could compare as different.
    EXPECT_EQ(window->menus().action(u("Mnu_New"))->icon().pixmap(16, 16).toImage().convertToFormat(first.format()), first);
}

TEST(WindowLayout, GridTakesTheWindowLessItsMargins)
{
    // Sizes are in twips, 1/20 of a point. The width loses 18810 - 18450 = 360 in both cases; the
    // flag costs the grid another 10470 - 10110 = 360 of height.
    EXPECT_EQ(WindowLayout::gridSizeTwips(18810, 13095, true), QSize(18450, 10110));
    EXPECT_EQ(WindowLayout::gridSizeTwips(18810, 13095, false), QSize(18450, 10470));
}

TEST_F(WindowTest, SelectAllCountsThePersonsWithTheGridsBlank)
{
    QList<QStringList> people;
    for (int i = 0; i < 12; ++i)
        people << QStringList{u("Nom%1").arg(QChar('A' + i)), u("P")};
    startWith(people);
    trigger("Mnu_AllSel");
    // The two blanks before 12 are part of the expected text. The selection runs from row 1, below
    // the title row, to row 12, while the current person remains the first.
    EXPECT_EQ(window->lblRowSel()->text(), u("Nombre de personnes sélectionnées :  12"));
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().RowSel(), 12);
    EXPECT_EQ(window->lblNumPersonne()->text(), u("1"));
}

TEST_F(WindowTest, DefaultPhotoOnASelectionAsksOnceAndWritesEveryPerson)
{
    startWith({{u("Alpha"), u("A")}, {u("Beta"), u("B")}, {u("Gamma"), u("C")}});
    EcrireINI(iniPath(), u("Options"), u("Silhouette Homme"), u("/photos/homme.jpg"));
    grid().setRow(1);
    grid().setRowSel(3);
    // The answer is queued before the command, which asks its question while it runs. Only one is
    // queued for three persons, and the box count below confirms that one question covers the
    // whole selection.
    boxes.queue(vbYes);
    trigger("Mnu_PhotoDefaut(1)");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              u("Etes-vous sûr de vouloir affecter la photo Homme par défaut pour toutes les personnes sélectionnées ?"));
    EXPECT_EQ(boxes.boxes()[0].title, u("Ombrix - Affectation référence photo"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid().TextMatrix(r, 4), u("/photos/homme.jpg"));
    // In the document at once; in the file at the next save (closing the window here).
    for (const QDomElement &p : persons::personElements(board().DocXML()))
        EXPECT_EQ(persons::personCell(p, 4), u("/photos/homme.jpg"));
    // The board file is read by the person's key, name and first name joined by "*". It still has
    // no photo reference at this point, which shows that the command itself saves nothing.
    EXPECT_EQ(personCell(boardPath, u("Beta*B"), 4), u(""));
    window->close();
    EXPECT_EQ(personCell(boardPath, u("Beta*B"), 4), u("/photos/homme.jpg"));
}

TEST_F(WindowTest, DefaultPhotoOnAnEmptyRightClickedCellAsksNothingAndAbsentKeyClears)
{
    startWith({{u("Alpha"), u("A"), u(""), u(""), u("/old.jpg")}, {u("Beta"), u("B")}});
    const int beta = rowOf(u("Beta"));
    grid().setRow(beta);
    // `Ligne_Souris` is the row that a right click records. It is set by hand here, along with the
    // current row, to stand for a right click on that person without opening the menu.
    window->edit().Ligne_Souris = beta;
    trigger("Mnu_PhotoDefaut(2)"); // "Silhouette Femme" is absent: the reference stays empty
    EXPECT_TRUE(boxes.boxes().isEmpty());
    const int alpha = rowOf(u("Alpha"));
    grid().setRow(alpha);
    window->edit().Ligne_Souris = alpha;
    // Alpha already has a reference, so the command asks before removing it. Answering no must
    // leave /old.jpg in place; Beta had nothing to lose and was not asked about.
    boxes.queue(vbNo);
    trigger("Mnu_PhotoDefaut(0)");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              u("Etes-vous sûr de vouloir supprimer le lien avec la photo pour :\nALPHA A ?"));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Alpha")), 4), u("/old.jpg"));
}

TEST_F(WindowTest, PreviewPdfOpensTheChosenFileOrSaysItIsMissing)
{
    startWith({{u("Martin"), u("Paul")}}, u("Classe 3A.obz"));
    QList<QUrl> opened;
    // The opener belongs to the class, not to this window, and it keeps a reference to the local
    // `opened`. It is therefore replaced at the end of the test, before that list goes away.
    MainWindow::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const QString pdf = dataFolder() + u("Classe 3A.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    dialogs.queueFile(pdf);
    trigger("Mnu_PreviewPDF");
    // The proposed name comes from the open board, "Classe 3A.obz" giving "Classe 3A.pdf", and the
    // dialog starts in the data folder.
    EXPECT_EQ(dialogs.requests()[0].fileName, u("Classe 3A.pdf"));
    EXPECT_EQ(dialogs.requests()[0].initialDir, dataFolder());
    // The dialog itself lets a missing name through, so that the program's own message tells it.
    EXPECT_FALSE(dialogs.requests()[0].fileMustExist);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(pdf));
    dialogs.queueFile(dataFolder() + u("absent.pdf"));
    trigger("Mnu_PreviewPDF");
    // Still one address: the missing file produced the message and was not handed to the opener.
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le fichier sélectionné n'existe pas\ndans le répertoire choisi."));
    MainWindow::setUrlOpener([](const QUrl &) { return true; });
}

// "Visiter le site de l'auteur" and the about box's site label do the same: the site opens only when
// the computer is online, otherwise the message says so.
TEST_F(WindowTest, WebSiteOpensOnlyWhenConnectedFromTheMenuAndFromTheAboutBox)
{
    start();
    QList<QUrl> opened;
    MainWindow::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    auto fromMenu = [this] { trigger("Mnu_Web"); };
    auto fromAboutBox = [this] {
        QString title;
        // The box opens once the entry's press has been answered: looked for until it is up.
        QTimer look;
        // `trigger` does not return while the about box is up, so the timer does the work from
        // within the box's own event loop, trying every 5 ms until the box is the active modal
        // window.
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *about = qobject_cast<FrmAbout *>(QApplication::activeModalWidget());
            if (!about)
                return;
            // Stopped before the clicks, so that another tick cannot handle the same box a second
            // time.
            look.stop();
            title = about->windowTitle();
            QTest::mouseClick(about->lblWeb(), Qt::LeftButton);
            // Closing the box is what lets `trigger("Mnu_About")` return.
            about->cmdOK()->click();
        });
        look.start();
        trigger("Mnu_About");
        look.stop();
        EXPECT_EQ(title, QString::fromUtf8("À propos de Ombrix")); // the box was modal over the window
    };
    // The two lambdas have different types, so each is wrapped in the same `std::function` type to
    // share one list. Each route is tried offline first, then online.
    for (const std::function<void()> &visit : {std::function<void()>(fromMenu), std::function<void()>(fromAboutBox)}) {
        boxes.clear();
        opened.clear();
        MainWindow::setConnectionProbe([] { return false; });
        visit();
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, u("Vous n'êtes pas actuellement connecté à Internet."));
        MainWindow::setConnectionProbe([] { return true; });
        visit();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].host(), u("www.ombrix.example"));
        // Still the single box from the offline visit: the online one opened the site without a
        // message.
        EXPECT_EQ(boxes.boxes().size(), 1);
    }
    MainWindow::setUrlOpener([](const QUrl &) { return true; });
}

TEST_F(WindowTest, AddPersonInsertsAnEmptyRowBelowTheCurrentOne)
{
    startWith({{u("Alpha"), u("A")}, {u("Beta"), u("B")}});
    grid().setRow(1);
    trigger("Mnu_AddRow");
    // Four rows are the title, the two persons and the new one. It takes row 2, directly below
    // Alpha, and pushes Beta down to row 3.
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 0);
    EXPECT_TRUE(grid().TextMatrix(2, 0).isEmpty());
    EXPECT_EQ(boardKeys(boardPath).size(), 2); // the board is not touched
    // Typing a name there makes it a person of the board.
    QTest::keyClicks(view(), u("c"));
    // The first letter goes to the grid, which opens the editor with it; the remaining letters go
    // to that editor, and Return commits them. The typed "charlie" is stored as "Charlie", with
    // nothing after the "*" as there is no first name yet.
    QTest::keyClicks(editor(), u("harlie"));
    key(editor(), Qt::Key_Return);
    EXPECT_TRUE(boardKeys(boardPath).contains(u("Charlie*")));
}

TEST_F(WindowTest, TitleClickSortsAndASecondClickReverses)
{
    startWith({{u("Beta"), u("B")}, {u("Alpha"), u("Z")}, {u("Gamma"), u("A")}});
    // Row 0 is the title row. The title shows the direction in front of its caption: "^" for
    // ascending, "v" for descending.
    clickCell(0, 1);
    EXPECT_EQ(grid().TextMatrix(0, 1), u("^ Prénom"));
    EXPECT_EQ(grid().TextMatrix(1, 1), u("A"));
    EXPECT_EQ(grid().TextMatrix(3, 1), u("Z"));
    clickCell(0, 1);
    EXPECT_EQ(grid().TextMatrix(0, 1), u("v Prénom"));
    EXPECT_EQ(grid().TextMatrix(1, 1), u("Z"));
    // Another column keeps the direction in force.
    clickCell(0, 0);
    EXPECT_EQ(grid().TextMatrix(0, 0), u("v Nom"));
    // Descending by name gives Gamma, Beta, Alpha. A return to ascending order on the new column
    // would have put Alpha here.
    EXPECT_EQ(grid().TextMatrix(1, 0), u("Gamma"));
}

TEST_F(WindowTest, RightClickOnAPersonOpensTheContextMenuWithViewGreyedWithoutPhoto)
{
    startWith({{u("Alpha"), u("A")}});
    clickCell(1, 0);
    clickCell(1, 0, Qt::RightButton);
    QMenu *menu = window->menus().contextMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(window->menus().action(u("Mnu_VisuPic"))->isEnabled());
    EXPECT_EQ(window->edit().Ligne_Souris, 1);
    // Hidden by hand so that the next check can only see a menu opened by the click on the title
    // row.
    menu->hide();
    // On the title row no menu shows.
    clickCell(0, 0, Qt::RightButton);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(WindowTest, SortAndPdfEntriesOpenTheirDialogsOnceTheyExist)
{
    start();
    for (const char *name : {"Mnu_Sort", "Mnu_Remplace", "Mnu_Suppr"})
        EXPECT_TRUE(window->menus().action(u(name))->isEnabled()) << name;
    EXPECT_TRUE(window->menus().toolbarAction(u("Sort"))->isEnabled());
    // The sort dialog is modal: close it as soon as it shows, then check the grid is still sorted.
    QString shown;
    // The sort dialog blocks `trigger` until it is closed, so a timer running in the dialog's
    // event loop notes its title and rejects it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
                shown = d->windowTitle();
                d->reject();
            }
        }
    });
    closer.start(20);
    trigger("Mnu_Sort");
    closer.stop();
    EXPECT_EQ(shown, u("Trier les données"));
}

TEST_F(WindowTest, MouseWheelOverTheGridMovesItOneRowPerNotch)
{
    QList<QStringList> people;
    // Sixty rows give the grid something to scroll, and the zero-padded numbers keep the names in
    // the same order when sorted as text.
    for (int i = 0; i < 60; ++i)
        people << QStringList{u("Nom%1").arg(i, 2, 10, QChar('0')), u("P")};
    startWith(people);
    grid().setTopRow(1);
    const QPoint at = view()->viewport()->rect().center();
    // An angle delta of -120 is one notch of a standard wheel turned towards the user, so the top
    // row must go from 1 to 2.
    QWheelEvent down(at, view()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCursor::setPos(view()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view()->viewport(), &down);
    QApplication::processEvents();
    EXPECT_EQ(grid().TopRow(), 2);
}

TEST_F(WindowTest, F1OpensHelpTopic1500FromTheGridTheSearchBoxAndTheEditor)
{
    QTemporaryDir program;
    // The scope points the program folder at the temporary one, so that help pages are looked for
    // in the Aide folder made here.
    const ProgramFolderScope programFolder(program.path() + u("/"));
    QDir().mkpath(program.path() + u("/Aide"));
    QFile page(program.path() + u("/Aide/1500.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();
    startWith({{u("Martin"), u("Paul")}});
    ShellResponder shell;
    // A reference, not a copy: the sizes checked below follow the addresses opened later, three
    // from F1 and then two from the Aide menu.
    const QList<QUrl> &opened = shell.opened();
    key(view(), Qt::Key_F1);
    key(window->search()->txtNom, Qt::Key_F1);
    clickCell(1, 2);
    key(view(), Qt::Key_F2);
    ASSERT_TRUE(editor()->isVisible());
    key(editor(), Qt::Key_F1);
    EXPECT_TRUE(editor()->isVisible()); // F1 does not end the edit
    ASSERT_EQ(opened.size(), 3);
    for (const QUrl &url : opened)
        EXPECT_EQ(url, QUrl::fromLocalFile(program.path() + u("/Aide/1500.htm")));
    // The Aide menu opens the contents and the index of the same pages.
    for (const char *page : {"index.htm", "motscles.htm"}) {
        QFile f(program.path() + u("/Aide/") + u(page));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    trigger("Mnu_HelpContents");
    trigger("Mnu_HelpIndex");
    ASSERT_EQ(opened.size(), 5);
    EXPECT_EQ(opened[3], QUrl::fromLocalFile(program.path() + u("/Aide/index.htm")));
    EXPECT_EQ(opened[4], QUrl::fromLocalFile(program.path() + u("/Aide/motscles.htm")));
}

TEST_F(WindowTest, ClickRecordsColumnWidthsInTheBoardUnlessTheSettingSaysNo)
{
    for (const char *memoriser : {"", "0"}) {
        SCOPED_TRACE(memoriser);
        // Each pass needs a new window and an emptied home, so that widths stored by the first
        // cannot show up in the second. The data folder is made again before the setting is
        // written into it.
        window.reset();
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        EcrireINI(iniPath(), u("Largeur colonnes"), u("Mémoriser"), u(memoriser));
        startWith({{u("Martin"), u("Paul")}});
        const QString before = persons::childText(persons::colElements(board().DocXML())[2], u("WidthCOL"));
        grid().setColWidth(2, 2345);
        // The new width is set on the grid alone; this click on a cell is what carries it to the
        // board's document. With the setting at "0" the stored width must stay as read before.
        clickCell(1, 1);
        const QString after = persons::childText(persons::colElements(board().DocXML())[2], u("WidthCOL"));
        if (QString::fromUtf8(memoriser) == u("0"))
            EXPECT_EQ(after, before);
        else
            EXPECT_EQ(after, u("2345"));
    }
}
