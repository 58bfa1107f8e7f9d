#include "mainwindow/MainWindow.h"

#include "platform/desktop/Shell.h"
#include "platform/xml/Utf8.h"
#include "platform/windows/FitTexts.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/board/BoardLock.h"
#include "core/board/BoardLockWatch.h"
#include "core/routines/PathRoutines.h"
#include "core/settings/IniKeys.h"
#include "core/settings/RecentFiles.h"
#include "boardfiles/BoardQuestions.h"
#include "sort/GridSort.h"
#include "sort/OrderedPersonList.h"
#include "mainwindow/commands/BoardFileCommands.h"
#include "mainwindow/CommandDispatcher.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/jobs/widgets/JobHold.h"
#include "mainwindow/grid/PersonCellEditor.h"
#include "mainwindow/commands/PersonCommands.h"
#include "mainwindow/grid/PersonGridController.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "mainwindow/StartupSteps.h"
#include "mainwindow/WindowLayout.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Help.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/Units.h"
#include "platform/windows/FitTexts.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/boxes/widgets/PasteGuard.h"

#include <QAction>
#include <QApplication>
#include <limits>
#include <vector>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QScreen>
#include <QStatusBar>
#include <QShortcut>
#include <QToolBar>
#include <QTimer>

namespace ombrix {

namespace {
MainWindow::UrlOpener &urlOpener()
{
    static MainWindow::UrlOpener opener = [](const QUrl &url) { return Shell::openUrl(url); };
    return opener;
}

bool systemConnection()
{
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
        const auto r = QNetworkInformation::instance()->reachability();
        if (r != QNetworkInformation::Reachability::Unknown)
            return r == QNetworkInformation::Reachability::Online;
    }
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning) && !(f & QNetworkInterface::IsLoopBack)
            && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

MainWindow::ConnectionProbe &connectionProbe()
{
    static MainWindow::ConnectionProbe probe = systemConnection;
    return probe;
}
} // namespace

void MainWindow::setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }
bool MainWindow::openUrl(const QUrl &url) { return urlOpener()(url); }
void MainWindow::setConnectionProbe(ConnectionProbe probe) { connectionProbe() = std::move(probe); }
bool MainWindow::Connexion_Internet() { return connectionProbe()(); }

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("frmOmbrix"));
    setWindowTitle(QStringLiteral(" "));
    m_grid = new FlexGridModel(this);
    m_grid->setObjectName(QStringLiteral("HfgdOmbrix"));
    m_grid->setCols(6);
    m_grid->setRows(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_persons = std::make_unique<persons::PersonGrid>(*m_grid, board());
    m_persons->setOrderedList(&orderedPersonList()); // rebuilt on the name column at every load
    installPasteGuard(); // every multi-line box pastes safely whatever the clipboard holds
    buildControls();
    m_inputHold = &InputHold::of(this);
    m_cellEditor = new PersonCellEditor(this);
    m_gridController = new PersonGridController(this);
    m_fileCommands = new BoardFileCommands(this);
    m_personCommands = new PersonCommands(this);
    m_dispatcher = new CommandDispatcher(this);

    persons::GridHooks &h = m_persons->hooks();
    // The window's turn in the grid's long loops; while the grid is being changed (its input kept)
    // no other event runs in the middle of the change. Outside a job the turn is no job's wait: it
    // comes in the middle of what the user is doing (a large photo shown as the name search finds
    // its person, at a letter typed), and the keys that come meanwhile are the user's next letters,
    // which a screen reader's key listener hands on late, several at once: they are kept for after
    // the turn, in order, never refused. So are the keys typed into a dialog open over the window
    // (the person card coming to a person with a large photo): whichever window has the focus keeps
    // them. A job's turn refuses them, as the job does.
    h.turn = [this] {
        if (m_inputHold->holding())
            return;
        if (JobHold::active()) {
            windowTurn();
            return;
        }
        const InputHold::Scope keep(*m_inputHold);
        const InputHold::OnScreen keepDialogs;
        windowTurn();
    };
    h.setBusyCursor = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    };
    h.setPreviewVisible = [this](bool v) { m_picPersSel->setVisible(v); };
    h.showPreview = [this](const persons::PreviewState &p) {
        setWholeTitle(m_fraPersSel, p.caption);
        QRect r(Units::twipsToPixels(int(p.photoRect.x())), Units::twipsToPixels(int(p.photoRect.y())),
                Units::twipsToPixels(int(p.photoRect.width())), Units::twipsToPixels(int(p.photoRect.height())));
        if (r.width() < 4 || r.height() < 4)
            r = QRect(10, 16, 81, 81);
        m_picPersSel->setGeometry(r);
        m_picPersSel->setPixmap(p.hasPhoto && !p.photo.isNull()
                                    ? QPixmap::fromImage(p.photo.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation))
                                    : QPixmap());
        // A photo that cannot be shown for its size says so in its place.
        if (!p.photoMessage.isEmpty()) {
            m_picPersSel->setWordWrap(true);
            m_picPersSel->setAlignment(Qt::AlignCenter);
            m_picPersSel->setText(p.photoMessage);
        }
    };
    h.focusGrid = [this] { m_gridView->setFocus(); };

    connect(m_grid, &FlexGridModel::currentCellChanged, this, [this] { m_gridView->showCurrentRow(); });
    resize(1254, 873);
    keepCaptionsWhole(); // every window the program opens shows its caption whole

    // While another program holds the open board's lock, this one takes it as soon as it goes.
    m_lockWatch = new BoardLockWatch(boardLocks(), [this] {
        if (!m_unloaded)
            refreshBoardCaption();
    }, this);
    // The open board's lock goes with it: whatever opens, builds or renames the board moves it.
    board().setPathWatcher([this](const QString &path) {
        boardLocks().hold(path);
        m_lockWatch->look();
    });
    // A board file another program changed and that the user chose to keep is read again.
    board().setOtherKeptWatcher([this](const QString &path) { m_fileCommands->reloadWhenFree(path); });
    // A save that finds the board file changed by another program asks the user before it writes.
    board().setChangedFileDecider(askAboutChangedBoardFile);
}

MainWindow::~MainWindow()
{
    setRecentFilesRefresher({});
    board().setPathWatcher({});
    board().setOtherKeptWatcher({});
    board().setChangedFileDecider({});
    boardLocks().hold(QString());
}

void MainWindow::buildControls()
{
    m_menus.build(this);
    m_central = new QWidget(this);
    setCentralWidget(m_central);

    m_fraStart = m_menus.buildStartButtons(m_central);
    m_fraStart->setGeometry(8, 2, 196, 84);

    m_label2 = new QLabel(u("Numéro personne sélectionnée :"), m_central);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(222, 12, 200, 20);
    m_lblNumPersonne = new QLabel(m_central);
    m_lblNumPersonne->setObjectName(QStringLiteral("lblNumPersonne"));
    m_lblNumPersonne->setGeometry(424, 12, 70, 20);
    QFont bold = m_lblNumPersonne->font();
    bold.setBold(true);
    m_lblNumPersonne->setFont(bold);
    m_lblNbrRow = new QLabel(u("Nombre de personnes enregistrées : 0"), m_central);
    m_lblNbrRow->setObjectName(QStringLiteral("lblNbrRow"));
    m_lblNbrRow->setGeometry(222, 38, 280, 20);
    m_lblRowSel = new QLabel(u("Nombre de personnes sélectionnées : 0"), m_central);
    m_lblRowSel->setObjectName(QStringLiteral("lblRowSel"));
    m_lblRowSel->setGeometry(222, 64, 280, 20);

    m_fraPersSel = new QGroupBox(m_central);
    m_fraPersSel->setObjectName(QStringLiteral("fraPersSel"));
    m_fraPersSel->setGeometry(512, 0, 97, 105);
    m_fraPersSel->installEventFilter(this);
    m_fraPersSel->setMouseTracking(true);
    m_picPersSel = new QLabel(m_fraPersSel);
    m_picPersSel->setObjectName(QStringLiteral("picPersSel"));
    m_picPersSel->setToolTip(u("Cliquer pour agrandir la photo"));
    m_picPersSel->setGeometry(8, 16, 81, 81);
    m_picPersSel->setAlignment(Qt::AlignCenter);
    m_picPersSel->setStyleSheet(QStringLiteral("QLabel#picPersSel { background: white; border: 1px solid #8a8a8a; }"));
    m_picPersSel->setCursor(Qt::PointingHandCursor);
    m_picPersSel->installEventFilter(this);

    m_search = new SearchPanel(this, m_central);
    m_search->setGeometry(622, 2, 462, 100);

    m_gridView = new PersonGridView(m_grid, m_central);
    m_gridView->setGeometry(8, 112, 797, 333);
    m_gridView->setAccessibleName(u("Personnes du visagerie"));
    m_txtEdit = new QLineEdit(m_central);
    m_txtEdit->setObjectName(QStringLiteral("txtEdit"));
    m_txtEdit->setFrame(false);
    // A line edit keeps 32767 characters by default: a longer value opened in it (and put back into
    // it by Esc) would be stored cut.
    m_txtEdit->setMaxLength(std::numeric_limits<int>::max());
    m_txtEdit->hide();

    // F10 moves to the menu bar, its first menu open (Alt+letter opens a menu by its letter).
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        for (QAction *a : menuBar()->actions())
            if (a->isVisible() && a->isEnabled() && a->menu()) {
                menuBar()->setActiveAction(a);
                return;
            }
    });

    auto *sb = statusBar();
    sb->setObjectName(QStringLiteral("stbInfo"));
    sb->setSizeGripEnabled(false);
    for (const char *hint : {"F1 : aide contextuel", "F2 : modification donnée cellule",
                             "Menu contextuel : sélectionner une case puis clic droit de la souris "}) {
        auto *panel = new QLabel(u(hint), sb);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        sb->addWidget(panel, 1);
    }

    qApp->installEventFilter(this);

    setRecentFilesRefresher([this](const QList<RecentFileMenuEntry> &entries) {
        for (int i = 0; i < entries.size() && i < kMrofMenuEntries; ++i) {
            QAction *a = m_menus.recentEntry(i);
            a->setText(QString(entries[i].caption).replace(QLatin1Char('&'), QLatin1String("&&"))); // no mnemonic in a file name
            a->setVisible(entries[i].visible || i == 0);
            a->setEnabled(entries[i].enabled && entries[i].visible);
        }
    });
}

void MainWindow::loadMenuIconsFromProgramFolder()
{
    // The 31 pictures in order (a file that cannot be loaded adds none), then picture k beside
    // entry k of the menus; entries beyond the last picture get none.
    m_menuImages.Init(this, 16, 16, false);
    const QString folder = ProgramFolder::path() + QStringLiteral("Images/Icones/");
    for (int n = 0; n <= 30; ++n)
        m_menuImages.AddImageFromFile(folder + QStringLiteral("Icone_%1.png").arg(n), false);
    const QStringList entries = MainMenus::iconEntries();
    for (int k = 0; k < entries.size(); ++k)
        m_menuImages.PutImageToAction(k <= m_menuImages.ImageCount() ? k : -1, m_menus.action(entries[k]));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

void MainWindow::layoutControls()
{
    if (isMinimized() || !m_gridView)
        return;
    AppState &st = appState();
    st.Largeur_Fenetre = Units::pixelsToTwips(frameGeometry().width());
    st.Hauteur_Fenetre = Units::pixelsToTwips(frameGeometry().height());
    const QSize tw = WindowLayout::gridSizeTwips(st.Largeur_Fenetre, st.Hauteur_Fenetre, menuBar()->isVisible());
    // The top band: the counters, the selected person's photo and the search panel, which stays
    // whole on a narrow screen (the band closes up from the right, never cutting the panel).
    const int searchWidth = m_search->neededWidth();
    const int searchLeft = qBound(222 + 250 + 10 + 97 + 3, m_central->width() - searchWidth - 4, 622);
    m_search->setGeometry(searchLeft, 2, searchWidth, 100);
    m_fraPersSel->move(searchLeft - 3 - 97, 0);
    m_lblNbrRow->resize(m_fraPersSel->x() - 10 - 222, m_lblNbrRow->height());
    m_lblRowSel->resize(m_lblNbrRow->width(), m_lblRowSel->height());
    m_lblNumPersonne->resize(qMin(70, m_fraPersSel->x() - 4 - m_lblNumPersonne->x()), m_lblNumPersonne->height());
    const int top = 112;
    const int width = qMin(Units::twipsToPixels(tw.width()), m_central->width() - 16);
    const int height = qMin(Units::twipsToPixels(tw.height()), m_central->height() - top - 6);
    m_gridView->setGeometry(8, top, qMax(100, width), qMax(60, height));
    m_persons->gridWidthTwips = Units::pixelsToTwips(m_gridView->width());
}

int MainWindow::gridHeightTwips() const { return Units::pixelsToTwips(m_gridView->height()); }

int MainWindow::lastColumn() const { return m_persons->lastCol(); }

void MainWindow::setPersonNumber(int row) { m_lblNumPersonne->setText(QString::number(row)); }

void MainWindow::setRowSelCount(int count)
{
    m_lblRowSel->setText(u("Nombre de personnes sélectionnées : ") + QLatin1Char(' ') + QString::number(count));
}

void MainWindow::Affiche_Personne_Sel() { m_persons->Affiche_Personne_Sel(); }

void MainWindow::resetPreview()
{
    m_picPersSel->setPixmap(QPixmap());
    m_picPersSel->setGeometry(8, 16, 81, 81);
    setWholeTitle(m_fraPersSel, QString());
}

void MainWindow::closeEditorWithoutCommit() { m_cellEditor->dropEdit(); }

void MainWindow::setBoardCaption(const QString &fileName)
{
    m_captionName = fileName;
    refreshBoardCaption();
}

void MainWindow::refreshBoardCaption()
{
    QString caption = appState().Titre_Application + m_captionName;
    const QString waiting = boardLocks().waiting();
    if (!waiting.isEmpty() && waiting == QFileInfo(board().Fichier_Courant()).absoluteFilePath()) {
        if (const std::optional<BoardLockOwner> other = readBoardLock(waiting);
            other && boardLocks().heldByAnother(waiting)) {
            // A name of thousands of characters (a lock is written by anyone) keeps the caption short.
            const auto shortened = [](const QString &text) {
                constexpr qsizetype kMost = 40;
                return text.size() <= kMost ? text : text.left(kMost - 1) + QChar(0x2026);
            };
            caption += QStringLiteral(" (aussi ouvert par %1 sur %2)").arg(shortened(other->user), shortened(other->host));
        }
    }
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void MainWindow::applyGridColours()
{
    const AppState &st = appState();
    m_grid->setBackColorFixed(persons::colourFromNumberText(st.Couleur_Entete_Grille, QColor(41, 194, 118)));
    m_grid->setBackColorBkg(persons::colourFromNumberText(st.Couleur_Fond_Grille, QColor(136, 153, 193)));
    m_gridView->applyHeaderColour();
}

void MainWindow::refreshGridView()
{
    applyGridColours();
    m_gridView->applyColumnWidths();
    m_lblNbrRow->setText(m_persons->lblNbrRow);
}

void MainWindow::Init_Grille()
{
    m_persons->gridWidthTwips = Units::pixelsToTwips(m_gridView->width());
    m_persons->Init_Grille();
    m_gridView->applyColumnWidths();
    m_lblNbrRow->setText(m_persons->lblNbrRow);
    if (!m_persons->lblNumPersonne.isEmpty())
        m_lblNumPersonne->setText(m_persons->lblNumPersonne);
}

bool MainWindow::Supprime_Lignes_Vides(int keep, int *follow)
{
    const bool removed = m_persons->Supprime_Lignes_Vides(keep, follow);
    m_lblNbrRow->setText(m_persons->lblNbrRow);
    return removed;
}

PersonGridHooks MainWindow::sortHooks()
{
    PersonGridHooks hooks;
    hooks.columnNames = [] {
        QStringList names;
        for (const QDomElement &c : persons::colElements(board().DocXML()))
            names << c.attribute(QStringLiteral("NameCOL"));
        return names;
    };
    hooks.Couleur_Lignes = [this] { m_persons->Couleur_Lignes(); };
    hooks.Affiche_Personne_Sel = [this] { Affiche_Personne_Sel(); };
    hooks.setPersonNumber = [this](const QString &t) { m_lblNumPersonne->setText(t); };
    return hooks;
}

void MainWindow::Tri_Simple_1colonne(int col)
{
    PersonGridSort(*m_grid, m_persons->sortState(), sortHooks()).Tri_Simple_1colonne(col);
}

void MainWindow::Affiche_Sens_Tri()
{
    PersonGridSort(*m_grid, m_persons->sortState(), sortHooks()).Affiche_Sens_Tri();
}

void MainWindow::Ajout_Nom(int row)
{
    // An empty row being filled (the given one) stays: a second "Ajouter une personne" keeps it.
    Supprime_Lignes_Vides(row, &row);
    FlexGridModel &g = *m_grid;
    if (row >= g.Rows())
        row = g.Rows() - 1;
    if (row >= 1 && g.TextMatrix(row, 0).trimmed().isEmpty() && g.TextMatrix(row, 1).trimmed().isEmpty()) {
        // The name cell of the empty row takes what is typed next, wherever the focus was.
        g.setRow(row);
        g.setCol(0);
        m_gridView->showCurrentRow();
        m_gridView->setFocus();
        return;
    }
    if (row < 0)
        row = 0;
    QStringList empty;
    for (int c = 0; c < g.Cols(); ++c)
        empty << QString();
    g.AddItem(empty, row + 1);
    const int added = row + 1;
    for (int c = 0; c < g.Cols(); ++c)
        g.setCellAlignment(added, c, FlexGridModel::AlignCenter);
    setPersonNumber(added);
    m_persons->sortState().Col_Tri_Precedent = -1;
    m_persons->sortState().Col_Tri = int(g.Col());
    m_persons->Couleur_Lignes();
    g.setRow(added);
    g.setCol(0);
    m_gridView->showCurrentRow();
    m_gridView->setFocus();
    Affiche_Personne_Sel();
}

void MainWindow::showHelp()
{
    Help::HHDisplayTopicID(1500);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // F1 anywhere in the window (grid, search box, in-cell editor) opens the help topic.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->window() == this) {
            showHelp();
            return true;
        }
    }
    if (watched == m_picPersSel && event->type() == QEvent::MouseButtonRelease) {
        m_personCommands->picPersSel_Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::pollArrowKey(int vk, bool wasLastRow)
{
    m_gridController->pollArrowKey(vk, wasLastRow);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A job under way (a mailing, a batch ...) goes on with its window on screen: the window
    // system's request to close is refused until it ends.
    if (JobHold::active() && event->spontaneous()) {
        event->ignore();
        return;
    }
    // "Annuler" in the close's own question: the program stays open with its board.
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace ombrix
