// Start-up and shutdown of the main window.
#include "mainwindow/MainWindow.h"
#include "mainwindow/commands/ViewCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/board/BoardLock.h"
#include "core/board/BoardLockWatch.h"
#include "boardfiles/BoardQuestions.h"
#include "core/routines/PathRoutines.h"
#include "core/routines/Version.h"
#include "core/settings/RecentFiles.h"
#include "mainwindow/commands/BoardFileCommands.h"
#include "mainwindow/grid/PersonCellEditor.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "mainwindow/StartupSteps.h"
#include "persons/PersonGrid.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Units.h"
#include "platform/xml/Utf8.h"
#include "platform/desktop/VbError.h"
#include "platform/grid/widgets/MouseWheel.h"
#include "platform/jobs/widgets/WhenFree.h"
#include "services/UpdateCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

namespace ombrix {

void MainWindow::versionCheck()
{
    // The start-up goes on while the maker's server answers; the news is told once the user is free
    // (no box, dialog or job of the start-up in the way).
    UpdateCheck::fetchVersionText(ProgramFolder::path(), this, [this](const QString &text) {
        const QString running = QStringLiteral("%1.%2").arg(versionMajeure()).arg(versionMineure());
        const QString message = Startup::newVersionMessage(running, text, Startup::siteAddress());
        if (!message.isEmpty())
            whenUserFree(this, this, [this, message] {
                if (!m_unloaded)
                    MsgBox(message, vbInformation, u("OMBRIX - Nouvelle version"));
            });
    });
}

bool MainWindow::Form_Load()
{
    int step = 0;
    AppState &st = appState();
    try {
        loadMenuIconsFromProgramFolder();
        if (FileExists(ProgramFolder::path() + QStringLiteral("Delete_Me.txt"))) {
            step = 1;
            versionCheck();
        }
        step = 9;
        Molette_Activer(this, m_gridView, m_grid);
        step = 10;
        st.Titre_Application = Startup::applicationTitle();
        setDefaultMsgBoxTitle(QStringLiteral("Ombrix"));
        setWindowTitle(st.Titre_Application);
        step = 11;
        if (QScreen *s = QGuiApplication::primaryScreen()) {
            st.Largeur_Fenetre = Units::pixelsToTwips(s->availableGeometry().width());
            st.Hauteur_Fenetre = Units::pixelsToTwips(s->availableGeometry().height());
        }
        step = 12;
        m_search->optSens[0]->setChecked(true);
        m_search->optSens_Click();
        m_search->optSearch[0]->setChecked(true);
        m_search->optSearch_Click();
        m_search->cboSearch->setCurrentIndex(2);
        m_search->cboSearch_Click();
        step = 13;
        if (!Startup::prepareDataFolder(st)) {
            Molette_Desactiver();
            return false;
        }
        step = 18;
        board().setFichier_Courant(Startup::startupBoardPath(st));
        step = 19;
        m_lblRowSel->setText(u("Nombre de personnes sélectionnées : 0"));
        step = 20;
        Startup::readGridColours(st);
        applyGridColours();
        step = 21;
        // Opens maximized; without a window manager to do it, the window takes the screen's free area.
        if (QScreen *s = QGuiApplication::primaryScreen())
            setGeometry(s->availableGeometry());
        showMaximized();
        layoutControls();
        step = 22;
        bool openNow = false;
        QString path = Startup::askForMissingBoard(st, &openNow);
        // A board that another running program has open is asked about before it opens; on "Non"
        // the default board opens in its place (the settings still name the last board).
        bool fresh = false;
        if (const QString free = Startup::boardFreeToOpen(st, path); free != path) {
            path = free;
            openNow = false;
            fresh = !QFileInfo::exists(free);
        }
        QStringList titles;
        for (int c = 0; c < m_grid->Cols(); ++c)
            titles << m_grid->TextMatrix(0, c);
        board().setFichier_Courant(path);
        if (openNow)
            m_fileCommands->Open_FileOBX();
        if (fresh) {
            // The new empty board opened in place of one held elsewhere is made before anything
            // looks for its file: nothing is missing, and nothing is said but the question answered.
            board().release();
            board().setFichier_Courant(path);
            QString saveError;
            if (!board().Creation_XML(titles, 2, &saveError))
                MsgBox(u("Le nouveau visagerie n'a pas pu être enregistré dans le fichier ") + path + u(" :\n") + saveError,
                       vbCritical, u("OMBRIX - Erreur sur fichier"));
        }
        step = 23;
        addToRecentFiles(path);
        step = 25;
        Startup::loadOrCreateBoard(board(), st, path, titles, 2);
        // The settings older boards lack are added (and written) by the person load of Init_Grille.
        setBoardCaption(Nom_Fichier(board().Fichier_Courant()).trimmed());
        m_persons->sortState().Col_Tri_Precedent = -1;
        m_persons->sortState().Col_Tri = 0;
        windowTurn();
        Init_Grille();
        m_grid->setRow(1);
        m_lblNumPersonne->setText(QString::number(m_grid->Row()));
        m_lblRowSel->setText(u("Nombre de personnes sélectionnées : 1"));
        m_gridView->setFocus();
        Affiche_Personne_Sel();
        // A save that already failed during the load was told with its cause.
        if (!m_persons->saveFailureReported())
            m_fileCommands->warnIfReadOnly(board().Fichier_Courant());
        m_fileCommands->warnIfLinked(board().Fichier_Courant());
        showSlideShowAtStartup(this);
    } catch (const VbError &e) {
        Molette_Desactiver();
        MsgBox(u("Erreur à la ligne ") + QString::number(step) + u(" dans la procédure Form_Load de frmOmbrix.\n")
                   + u("Erreur n°") + QString::number(e.number()) + u(" : ") + e.description()
                   + u("\nlors de l'ouverture du fichier ") + board().Fichier_Courant(),
               vbCritical, u("OMBRIX - Erreur d'exécution"));
    } catch (const std::exception &e) {
        Molette_Desactiver();
        MsgBox(u("Erreur à la ligne ") + QString::number(step) + u(" dans la procédure Form_Load de frmOmbrix.\n")
                   + u("Erreur n°5 : ") + errorDescription(e) + u("\nlors de l'ouverture du fichier ")
                   + board().Fichier_Courant(),
               vbCritical, u("OMBRIX - Erreur d'exécution"));
    }
    return true;
}

bool MainWindow::Form_Unload()
{
    if (m_unloaded)
        return true;
    m_unloaded = true;
    Molette_Desactiver();
    closeEditorWithoutCommit();
    // The program ends with its board: the lock beside it goes whatever the save does, and a file
    // another program changed that the user keeps is not read again. A close cancelled by its own
    // question leaves all of it as it was.
    board().setOtherKeptWatcher({});
    bool stays = false;
    const auto unlock = qScopeGuard([this, &stays] {
        if (!stays) {
            boardLocks().hold(QString());
            m_lockWatch->look(); // nothing more to wait for
            return;
        }
        m_unloaded = false;
        Molette_Activer(this, m_gridView, m_grid);
        board().setOtherKeptWatcher([this](const QString &path) { m_fileCommands->reloadWhenFree(path); });
    });
    if (board().isEmpty() || board().Fichier_Courant().isEmpty())
        return true;
    const SaveOutcome saved = board().saveWholeIfModified();
    if (saved.written())
        return true;
    // The program never ends while the board it holds is the only readable copy: the file at its
    // name is gone, cannot be read, or was replaced by something that is no board.
    const auto onlyCopyHere = [] { return !Board::readableBoardFile(board().Fichier_Courant()); };
    if (saved.kind == SaveOutcome::Kind::OtherKept) {
        // "Non" to the question about a file another program changed: the user chose its version,
        // when it is a board. "Non" about a file that cannot be read keeps the board open here, as
        // that question says.
        if (!onlyCopyHere())
            return true;
        stays = true;
        return false;
    }
    QString error = saved.reason;
    // The board could not be written where it stands (read-only file or folder, full disk): offer
    // another place rather than losing the session's changes.
    while (true) {
        const bool onlyCopy = onlyCopyHere();
        const int answer =
            MsgBox(u("Le visagerie n'a pas pu être enregistré dans le fichier ") + board().Fichier_Courant() + u(" :\n")
                       + error + u("\n\nVoulez-vous l'enregistrer sous un autre nom ?")
                       + (onlyCopy ? u("\n\nNon : le programme reste ouvert avec le visagerie, car le fichier ne contient "
                                       "plus de visagerie lisible.")
                                   : u("\n\nNon : le programme se ferme ; le fichier garde le visagerie tel qu'il y a "
                                       "été enregistré la dernière fois.")),
                   vbYesNo + vbExclamation + vbDefaultButton1, u("OMBRIX - Enregistrement fichier"));
        if (answer != vbYes) {
            if (!onlyCopy)
                return true; // the user chose to end without it
            stays = true;
            return false;
        }
        CommonDialogRequest req;
        req.kind = CommonDialogRequest::Save;
        req.filter = u("Fichier Ombrix (*.obz)");
        req.initialDir = appState().Dossier_Donnees;
        req.fileName = Nom_Fichier(board().Fichier_Courant());
        req.defaultSuffix = QStringLiteral("obz");
        const CommonDialogResult r = CommonDialog::show(req);
        if (r.cancelled || r.fileName.isEmpty()) {
            // "Annuler": the program stays open with its board, nothing lost.
            stays = true;
            return false;
        }
        // Another program's board is not written over unasked.
        if (!mayTakeBoard(r.fileName, replaceAnywayQuestion(), u("rien n'est enregistré.")))
            continue;
        if (XmlDocument::save(board().DocXML(), r.fileName, &error)) {
            board().setFichier_Courant(r.fileName);
            EcrireINI(u("File"), u("StartUpFile"), r.fileName);
            return true;
        }
    }
}

} // namespace ombrix
