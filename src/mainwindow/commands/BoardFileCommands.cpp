#include "mainwindow/commands/BoardFileCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/board/BoardLock.h"
#include "boardfiles/BoardQuestions.h"
#include "core/routines/PathRoutines.h"
#include "core/settings/RecentFiles.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/FileErrors.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Utf8.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/jobs/widgets/JobHold.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/jobs/widgets/WhenFree.h"
#include "platform/jobs/Progress.h"
#include "platform/files/LinkChain.h"
#include "platform/jobs/WorkAside.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QFileInfo>

#include <sys/stat.h>

namespace ombrix {

namespace {
// Said once the focus is back in the main window, as for a board an import opened: a board opened
// from "Ouvrir" or the recent files changes the grid under the user without a window of its own.
void announceBoardOpened(QWidget *window, const QString &path)
{
    // The window comes back to the front with the board: its activation is asked for whatever the
    // window system did as the dialog and the progress window went, so that a screen reader is told
    // the window again, then its grid's cell as the focus comes to it.
    if (window->isVisible() && !window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    const int persons = int(persons::personElements(board().DocXML()).size());
    KeyboardAccess::announceOnceFocusIn(window, QStringLiteral("Visagerie %1 ouvert, %2 personne%3")
                                                    .arg(Nom_Sans_Extension(Nom_Fichier(path)))
                                                    .arg(persons)
                                                    .arg(persons > 1 ? QStringLiteral("s") : QString()));
}
} // namespace

namespace {
QString boardFilter() { return u("Fichiers Ombrix (*.obz)"); }

// The file name up to its first "." followed by ".obz" (the caption after an open).
QString captionName(const QString &path)
{
    QString name = Nom_Fichier(path);
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot);
    return name + QStringLiteral(".obz");
}

// Whether two paths name one file: the same file where both stand (one file under two names, a
// link to it), else the same path, letter case included ("liste.obz" is not "Liste.obz").
bool samePath(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

BoardFileCommands::BoardFileCommands(MainWindow *window) : QObject(window), m_window(window) {}

void BoardFileCommands::warnIfLinked(const QString &path)
{
    // One file under several names (hard links): each save writes a new file under this name alone.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return;
    MsgBox(u("Le fichier ") + Nom_Fichier(path) + u(" porte aussi ") + QString::number(qulonglong(st.st_nlink - 1))
               + (st.st_nlink > 2 ? u(" autres noms") : u(" autre nom"))
               + u(" (liens physiques vers le même fichier).\n")
               + u("Chaque enregistrement écrit un nouveau fichier sous le nom ") + Nom_Fichier(path)
               + u(" seul : sous ses autres noms, le visagerie restera tel qu'il est maintenant, et un programme "
                   "qui l'ouvrirait sous un autre nom ne saurait pas qu'il est ouvert ici."),
           vbExclamation, u("OMBRIX - Visagerie sous plusieurs noms"));
}

void BoardFileCommands::warnIfReadOnly(const QString &path)
{
    const QFileInfo fi(path);
    // A save writes a temporary file beside the board and renames it: the folder must take new files,
    // the folder of the file where the visagerie's links lead.
    if (fi.exists()
        && (!fi.isWritable() || !FileErrors::folderTakesNewFiles(QFileInfo(linkChainEnd(path)).absolutePath())))
        MsgBox(u("Le fichier ") + fi.fileName() + u(" est en lecture seule.\n")
                   + u("Les modifications du visagerie ne pourront pas y être enregistrées : utilisez "
                       "« Enregistrer sous ... » pour les conserver dans un autre fichier."),
               vbExclamation, u("OMBRIX - Fichier en lecture seule"));
}

bool BoardFileCommands::mayOpen(const QString &path)
{
    return mayTakeBoard(path, openAnywayQuestion(),
                                u("le visagerie ") + Nom_Fichier(board().Fichier_Courant()) + u(" reste ouvert."));
}

bool BoardFileCommands::mayReplace(const QString &path)
{
    return mayTakeBoard(path, replaceAnywayQuestion(),
                                u("rien n'est enregistré, et le visagerie ") + Nom_Fichier(board().Fichier_Courant())
                                    + u(" reste ouvert."));
}

void BoardFileCommands::reloadWhenFree(const QString &path)
{
    const bool queued = !m_reloadPath.isEmpty();
    m_reloadPath = path;
    // A dialog or a job may still work on the document: it is read again once they are done.
    if (!queued)
        whenUserFree(m_window, this, [this] { reloadKept(); });
}

void BoardFileCommands::reloadKept()
{
    const QString path = m_reloadPath;
    m_reloadPath.clear();
    // Another board opened meanwhile: nothing to read again.
    if (path != board().Fichier_Courant())
        return;
    m_window->closeEditorWithoutCommit();
    // The current cell stays on the person it was on (found again by name and first name), or on
    // its row number when that person is gone, and the user is told where it is.
    FlexGridModel &g = m_window->grid();
    const int row = g.Row(), col = g.Col();
    const QString name = g.TextMatrix(row, 0), first = g.TextMatrix(row, 1);
    if (!Open_FileOBX(path))
        return;
    int found = -1;
    for (int r = 1; r < g.Rows() && found < 0 && row > 0; ++r)
        if (g.TextMatrix(r, 0) == name && g.TextMatrix(r, 1) == first)
            found = r;
    const int lastRow = g.Rows() - 1;
    const int newRow = found > 0 ? found : qBound(qMin(1, lastRow), row, lastRow);
    if (newRow >= 1) {
        g.setRow(newRow);
        g.setCol(qBound(0, col, g.Cols() - 1));
        m_window->setPersonNumber(newRow);
        m_window->Affiche_Personne_Sel();
    }
    QString told = QStringLiteral("Visagerie relu depuis le fichier ") + Nom_Fichier(path);
    if (newRow >= 1) {
        const QString person = (g.TextMatrix(newRow, 0) + QLatin1Char(' ') + g.TextMatrix(newRow, 1)).trimmed();
        told += QStringLiteral(" ; cellule courante : ligne %1").arg(newRow);
        if (!person.isEmpty())
            told += QStringLiteral(" (") + person + QStringLiteral(")");
        told += QStringLiteral(", colonne ") + g.TextMatrix(0, g.Col());
        if (found < 0 && row > 0)
            told += QStringLiteral(" ; la personne où elle était n'est plus dans le fichier");
    }
    KeyboardAccess::announceOnceFocusIn(m_window, told);
}

bool BoardFileCommands::saveBeforeSwitching()
{
    Board &b = board();
    if (b.isEmpty() || b.Fichier_Courant().isEmpty())
        return true;
    QString error;
    if (b.saveIfModified(&error))
        return true;
    return MsgBox(u("Le visagerie ouvert n'a pas pu être enregistré dans le fichier ") + b.Fichier_Courant() + u(" :\n")
                      + error + u("\n\nSes dernières modifications seront perdues si un autre visagerie est ouvert.")
                      + u("\nVoulez-vous néanmoins continuer ?"),
                  vbYesNo + vbExclamation + vbDefaultButton2, u("OMBRIX - Enregistrement fichier"))
           == vbYes;
}

bool BoardFileCommands::Open_FileOBX() { return Open_FileOBX(board().Fichier_Courant()); }

bool BoardFileCommands::Open_FileOBX(const QString &path)
{
    m_window->resetPreview();
    Board &b = board();
    XmlDocument::ParseError err;
    if (!FileExists(path)) {
        // The recent-files list tells the user and drops the path; the open board stays.
        addToRecentFiles(path);
        return false;
    }
    if (!mayOpen(path))
        return false;
    if (!b.loadFile(path, &err)) {
        MsgBox(u("Le fichier ") + path + u(" ne peut être ouvert : ce n'est pas un visagerie lisible.\n") + err.reason
                   + u("Erreur : ") + err.errorCodeHex() + u("\n\nLe visagerie ouvert reste ")
                   + Nom_Fichier(b.Fichier_Courant()) + u(" et aucun fichier n'a été modifié."),
               vbExclamation, u("OMBRIX - Erreur sur fichier"));
        return false;
    }
    b.setFichier_Courant(path);
    addToRecentFiles(path);
    m_window->Init_Grille();
    m_window->setBoardCaption(captionName(path));
    EcrireINI(u("File"), u("StartUpFile"), path);
    m_window->search()->resetForNewBoard();
    FlexGridModel &g = m_window->grid();
    g.setRow(1);
    m_window->lblNumPersonne()->setText(QStringLiteral("1"));
    m_window->Affiche_Personne_Sel();
    warnIfReadOnly(path);
    warnIfLinked(path);
    return true;
}

void BoardFileCommands::Mnu_New_Click()
{
    m_window->closeEditorWithoutCommit();
    const AppState &st = appState();
    const QString target = st.Dossier_Donnees + QStringLiteral("Ombrix1.obz");
    QString path = target;
    if (QFileInfo::exists(target)) {
        QString free;
        for (int n = 2; free.isEmpty() || QFileInfo::exists(free); ++n)
            free = st.Dossier_Donnees + QStringLiteral("Ombrix%1.obz").arg(n);
        const int answer = MsgBox(u("Le fichier : Ombrix1.obz existe déjà dans le dossier : \n   ") + st.Dossier_Donnees
                                      + u("\n\nOui : le remplacer par un nouveau visagerie vide.")
                                      + u("\nNon : créer le nouveau visagerie sous le nom ") + Nom_Fichier(free) + u("."),
                                  vbYesNoCancel + vbQuestion + vbDefaultButton2, u("OMBRIX - Nouveau visagerie"));
        if (answer == vbCancel)
            return;
        if (answer == vbNo)
            path = free;
    }
    if (!mayReplace(path) || !saveBeforeSwitching())
        return;
    Board &b = board();
    b.release();
    b.setFichier_Courant(path);
    m_window->grid().Clear();
    QString error;
    if (!b.Creation_XML(QStringList(), 2, &error))
        MsgBox(u("Le nouveau visagerie n'a pas pu être enregistré dans le fichier ") + path + u(" :\n") + error,
               vbCritical, u("OMBRIX - Erreur sur fichier"));
    addToRecentFiles(path);
    m_window->Init_Grille();
    m_window->setBoardCaption(Nom_Fichier(path));
    EcrireINI(u("File"), u("StartUpFile"), path);
    m_window->search()->resetForNewBoard();
    m_window->grid().setRow(1);
    m_window->setPersonNumber(m_window->grid().Row());
    m_window->Affiche_Personne_Sel();
}

void BoardFileCommands::Mnu_Open_Click()
{
    m_window->closeEditorWithoutCommit();
    const QString current = board().Fichier_Courant();
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Open;
    req.initialDir = Chemin_Fichier(current);
    req.fileName = current;
    req.filter = boardFilter();
    const CommonDialogResult r = CommonDialog::show(req);
    if (r.cancelled || r.fileName.isEmpty())
        return;
    // Asked before anything is written: "Non" leaves the open board as it is.
    if (FileExists(r.fileName) && !mayOpen(r.fileName))
        return;
    if (!saveBeforeSwitching())
        return;
    if (Open_FileOBX(r.fileName))
        announceBoardOpened(m_window, r.fileName);
}

void BoardFileCommands::Mnu_MROF_Click(int index)
{
    m_window->closeEditorWithoutCommit();
    const QString path = recentFile(index);
    if (path.isEmpty())
        return;
    if (FileExists(path) && !mayOpen(path))
        return;
    if (!saveBeforeSwitching())
        return;
    if (Open_FileOBX(path))
        announceBoardOpened(m_window, path);
}

bool BoardFileCommands::copyBoardTo(const QString &target, QString *error)
{
    const QString source = board().Fichier_Courant();
    QByteArray bytes;
    QFile in(source);
    FileIdentity placed;
    if (in.open(QIODevice::ReadOnly) && board().holdsOpenBoard(bytes = in.readAll())) {
        // The file holds the board as it is open: its bytes are copied as they stand.
    } else {
        // The open board has no file yet (it could not be written), or the file no longer holds
        // it (another program replaced it, a save failed): save what is in memory.
        bytes = XmlDocument::serialize(board().DocXML());
        if (!XmlDocument::savePieces({bytes}, target, error, &placed))
            return false;
        board().movedTo(target, bytes, placed);
        return true;
    }
    // The copy's write and its wait for the disk (a second on a busy disk for a large board) run
    // aside while the window answers; the progress window's events hold the windows meanwhile.
    QString failure;
    const bool written = runAside(
        [target, bytes, &failure, &placed] {
            return FileErrors::writeWhole(target, QList<QByteArray>{bytes}, &failure, false, AtLink::Follow, &placed);
        },
        windowTurn);
    if (error)
        *error = failure;
    // The board stands in its copy now: its next save writes there, and asks if another program
    // changed the copy meanwhile.
    if (written)
        board().movedTo(target, bytes, placed);
    return written;
}

void BoardFileCommands::saveCopyAs(const QString &chosen, const QString &current, bool recordRecent)
{
    QString error;
    if (samePath(chosen, current)) {
        // Saved where it stands: the document is written again, and a failure is told ("Non" to
        // the question about a file another program changed was the user's choice).
        const SaveOutcome saved = board().saveWhole();
        if (saved.kind == SaveOutcome::Kind::OtherKept)
            return;
        if (!saved.written()) {
            MsgBox(u("Le visagerie n'a pas pu être enregistré dans le fichier ") + chosen + u(" :\n") + saved.reason,
                   vbCritical, u("OMBRIX - Enregistrement fichier"));
            return;
        }
        // The same file under the name chosen: what is known of it stays, and so does its check.
        board().sameFileNamed(chosen);
    } else {
        if (!copyBoardTo(chosen, &error)) {
            MsgBox(u("Le visagerie n'a pas pu être enregistré sous ") + chosen + u(" :\n") + error,
                   vbCritical, u("OMBRIX - Enregistrement fichier"));
            return;
        }
    }
    finishSaveAs(chosen, recordRecent);
}

void BoardFileCommands::finishSaveAs(const QString &chosen, bool recordRecent)
{
    board().setFichier_Courant(chosen);
    EcrireINI(u("File"), u("StartUpFile"), chosen);
    m_window->setBoardCaption(Nom_Fichier(chosen));
    if (recordRecent)
        addToRecentFiles(chosen);
    // The save dialog closed and the grid is as it was: nothing else says that the board was saved.
    KeyboardAccess::announceOnceFocusIn(m_window, QStringLiteral("Visagerie enregistré sous ") + Nom_Fichier(chosen));
}

QString BoardFileCommands::askSavePath(CommonDialogRequest req)
{
    for (;;) {
        const CommonDialogResult r = CommonDialog::show(req);
        if (r.cancelled || r.fileName.isEmpty())
            return QString();
        if (!Nom_Sans_Extension(r.fileName).trimmed().isEmpty())
            return r.fileName;
        MsgBox(u("Vous devez donner un nom à votre fichier visagerie."), vbInformation);
        req.initialDir = Chemin_Fichier(r.fileName);
    }
}

QString BoardFileCommands::chooseSaveAsTarget(const QString &current, const QString &initialDir,
                                              const std::function<QString(const QString &)> &replaceQuestion)
{
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Save;
    req.filter = u("Fichier Ombrix (*.obz)");
    req.fileName = Nom_Fichier(current);
    req.initialDir = initialDir;
    req.defaultSuffix = QStringLiteral("obz");
    req.confirmOverwrite = false; // the command asks itself
    const QString chosen = askSavePath(req);
    if (chosen.isEmpty())
        return QString();
    // A board another running program has open: its question says what is replaced.
    if (!samePath(chosen, current) && boardLocks().heldByAnother(chosen))
        return mayReplace(chosen) ? chosen : QString();
    if (FileExists(chosen)
        && MsgBox(replaceQuestion(chosen), vbYesNo + vbInformation + vbDefaultButton2, u("OMBRIX - Enregistrement fichier"))
               != vbYes)
        return QString();
    return chosen;
}

void BoardFileCommands::Mnu_Save_Click()
{
    m_window->closeEditorWithoutCommit();
    const QString current = board().Fichier_Courant();
    const QString name = Nom_Fichier(current);
    const int at = name.isEmpty() ? -1 : current.indexOf(name);
    const QString chosen =
        chooseSaveAsTarget(current, at < 0 ? appState().Dossier_Donnees : current.left(at), [](const QString &path) {
            const QString chosenName = Nom_Fichier(path);
            const int pos = path.indexOf(chosenName, 0, Qt::CaseInsensitive);
            const QString folder = pos < 0 ? path : path.left(pos);
            return u("Le fichier : ") + chosenName + u(" existe déjà dans le dossier : \n   ") + folder
                   + u("\n\nVoulez-vous néanmoins l'enregistrer et écraser l'autre ?");
        });
    if (!chosen.isEmpty())
        saveCopyAs(chosen, current, true);
}

void BoardFileCommands::toolbarSave()
{
    m_window->closeEditorWithoutCommit();
    const QString current = board().Fichier_Courant();
    // Any existing file is asked about, not only the open board's own.
    const QString chosen = chooseSaveAsTarget(current, appState().Dossier_Donnees, [](const QString &path) {
        return u("Le fichier ") + Nom_Fichier(path) + u(" existe déjà dans le dossier : ") + Chemin_Fichier(path)
               + u("\nVoulez-vous néanmoins l'enregistrer et écraser l'autre ?");
    });
    if (!chosen.isEmpty())
        saveCopyAs(chosen, current, false);
}

} // namespace ombrix
