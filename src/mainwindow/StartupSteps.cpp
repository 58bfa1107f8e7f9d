/*
 * Settles at start-up which board file opens, and what happens when it has disappeared, is held by
 * another program or cannot be read. The data folder and settings path in AppState come first,
 * since the other steps build on them. A path read from the settings may be replaced by the
 * missing-board question, the lock question or the load itself, so the board that ends up open
 * need not be the one named there.
 */
#include "mainwindow/StartupSteps.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/board/BoardLock.h"
#include "boardfiles/BoardQuestions.h"
#include "core/routines/PathRoutines.h"
#include "core/routines/Version.h"
#include "services/AppInfo.h"
#include "core/settings/DataFolder.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SpecialFolders.h"
#include "platform/xml/Utf8.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ombrix::Startup {

QString applicationTitle()
{
    return QStringLiteral("OMBRIX - v.%1.%2 - ").arg(versionMajeure()).arg(versionMineure());
}

bool prepareDataFolder(AppState &state)
{
    if (setUpDataFolder(state))
        return true;
    MsgBox(u("Le fichier Config_Ombrix.ini n'est plus présent") + u(" dans le répertoire : ") + state.Dossier_Donnees
               + u("\nVeuillez procéder à la réinstallation de OMBRIX.") + u("\nL'application va se fermer."),
           vbCritical, u("OMBRIX - Erreur sur chemin fichier"));
    return false;
}

// The file name is appended directly, so Dossier_Donnees has to end with a separator.
QString defaultBoardPath(const AppState &state) { return state.Dossier_Donnees + QStringLiteral("Ombrix1.obz"); }

QString startupBoardPath(const AppState &state)
{
    const QString p = LireINI(state.Chemin_INI, u("File"), u("StartUpFile")).trimmed();
    return p.isEmpty() ? defaultBoardPath(state) : p;
}

void readGridColours(AppState &state)
{
    // Colours stay decimal text, as in the settings file; a missing or empty entry gives the
    // default.
    auto read = [&](const char *key, const char *def) {
        const QString v = LireINI(state.Chemin_INI, u("Colors"), u(key));
        return v.isEmpty() ? u(def) : v;
    };
    state.Couleur_Entete_Grille = read("Row0", "7782953");
    state.Couleur_Ligne1 = read("Row1", "13434828");
    state.Couleur_Ligne2 = read("Row2", "13434879");
    state.Couleur_Ligne3 = read("Row3", "16764159");
    state.Couleur_Fond_Grille = read("Row4", "12687752");
}

QString askForMissingBoard(const AppState &state, bool *openNow)
{
    // The pointer may be null. The flag is cleared first, so each way out leaves it defined.
    if (openNow)
        *openNow = false;
    // Only a board that was named in the settings file is asked about (not the default of a first run).
    const QString path = LireINI(state.Chemin_INI, u("File"), u("StartUpFile")).trimmed();
    QString result = path.isEmpty() ? defaultBoardPath(state) : path;
    if (!path.isEmpty() && !FileExists(path)) {
        const QString name = Nom_Fichier(path);
        const int at = name.isEmpty() ? -1 : path.indexOf(name, 0, Qt::CaseInsensitive);
        const QString folder = at < 0 ? path : path.left(at);
        const int answer = MsgBox(u("Le fichier précédemment chargé et nommé : ") + name
                                      + u("\nn'est plus présent ou accessible dans le répertoire : ") + folder
                                      + u("\n\nSouhaitez-vous effectuer la recherche vous même ? "),
                                  vbYesNo + vbInformation + vbDefaultButton1, u("OMBRIX - Fichier Ombrix inaccessible"));
        // Set before the answer is looked at: No, a cancelled dialog and a name without a file all
        // end with the default board.
        result = defaultBoardPath(state);
        if (answer == vbYes) {
            CommonDialogRequest req;
            req.kind = CommonDialogRequest::Open;
            req.filter = u("Fichiers Ombrix (*.obz)");
            req.initialDir = Chemin_Fichier(path);
            req.fileName = name;
            const CommonDialogResult r = CommonDialog::show(req);
            if (!r.cancelled && FileExists(r.fileName)) {
                result = r.fileName;
                if (openNow)
                    *openNow = true;
            }
        }
    }
    // Written even when nothing was asked. An empty entry thus becomes the default path, and from
    // then on that board counts as named and is asked about if it disappears.
    EcrireINI(state.Chemin_INI, u("File"), u("StartUpFile"), result);
    return result;
}

QString boardFreeToOpen(const AppState &state, const QString &path)
{
    BoardLocks &locks = boardLocks();
    if (!locks.heldByAnother(path)) {
        // Nothing to ask; an entry at the lock's name that is no lock is told about as it opens.
        mayTakeBoard(path, openAnywayQuestion(), QString(), locks);
        return path;
    }
    // Compares absolute paths, so a relative and a full spelling of one file match; links are not
    // resolved.
    const auto same = [](const QString &a, const QString &b) {
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    // The first board of the data folder that no other program holds: the default board, else
    // "Ombrix2.obz" and on; one left by an earlier "Non" opens again rather than a new one each time.
    QString instead = defaultBoardPath(state);
    // A name without a file is accepted too, as long as it is not held. If the default board is
    // path itself and Ombrix2.obz is held, the result is Ombrix3.obz.
    for (int n = 2; same(instead, path) || locks.heldByAnother(instead); ++n)
        instead = state.Dossier_Donnees + QStringLiteral("Ombrix%1.obz").arg(n);
    // Worked out before the question, because the box tells the user what "Non" will open.
    const QString whenNo = u("le visagerie ") + Nom_Fichier(instead) + u(" est ouvert à la place")
                           + (QFileInfo::exists(instead) ? u(".") : u(", un nouveau visagerie vide."));
    return mayTakeBoard(path, openAnywayQuestion(), whenNo, locks) ? path : instead;
}

QString illegibleCopyPath(const QString &path) { return Board::illegibleAsidePath(path); }

// Tries the file, then takes one of two ways on failure: a refused file is left alone and the
// function calls itself with another path, while a missing or unreadable one leads to a new board.
// The file actually used can therefore differ from path; it is the one set with
// setFichier_Courant.
bool loadOrCreateBoard(Board &board, const AppState &state, const QString &path, const QStringList &gridTitles,
                       int freeColumnCount)
{
    XmlDocument::ParseError err;
    if (board.loadFile(path, &err)) {
        board.setFichier_Courant(path);
        return true;
    }
    // A denied path with nothing at it goes on to creation below. The link test is needed because
    // exists() follows links and is false for one whose target is missing.
    if (err.errorCode == XmlDocument::ErrAccessDenied && (QFileInfo::exists(path) || QFileInfo(path).isSymLink())) {
        // Another user's board (mode 0600), a folder at its name: nothing here may read it, and
        // nothing here moves it or writes in its place. The default board opens instead.
        const auto refused = [](const QString &candidate) {
            // Opens the candidate to find out whether it can be read. One that does not exist is
            // not refused, since a new board can be created there.
            QFile f(candidate);
            return QFileInfo::exists(candidate) && (!QFileInfo(candidate).isFile() || !f.open(QIODevice::ReadOnly));
        };
        const auto same = [](const QString &a, const QString &b) {
            return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
        };
        QString instead = defaultBoardPath(state);
        for (int n = 2; same(instead, path) || refused(instead) || boardLocks().heldByAnother(instead); ++n)
            instead = state.Dossier_Donnees + QStringLiteral("Ombrix%1.obz").arg(n);
        MsgBox(u("Le fichier ") + path + u(" ne peut pas être ouvert : ") + err.reason + u("Erreur : ")
                   + err.errorCodeHex()
                   + u("\n\nCe programme n'a pas le droit de le lire : il est laissé tel quel, ni déplacé ni modifié.")
                   + u("\n\nLe visagerie ") + Nom_Fichier(instead) + u(" est ouvert à sa place")
                   + (QFileInfo::exists(instead) ? u(".") : u(", un nouveau visagerie vide.")),
               vbExclamation, u("OMBRIX - Fichier Ombrix inaccessible"));
        board.setFichier_Courant(instead);
        // The loop has ruled out files that cannot be opened, so the nested call gets a readable
        // file or an unused name. It returns true if that replacement loads.
        return loadOrCreateBoard(board, state, instead, gridTitles, freeColumnCount);
    }
    QString target = path;
    QString aside;
    if (QFileInfo::exists(path)) {
        // The file is there but cannot be read as a board: keep it under another name, never
        // build the new board over it.
        aside = illegibleCopyPath(path);
        if (!QFile::rename(path, aside)) {
            // An empty aside marks the failed rename for the message below. As target still equals
            // path, the loop runs at least once: if path is Ombrix1.obz in the data folder, n = 1
            // gives path again and the search goes on to Ombrix2.obz.
            aside.clear();
            for (int n = 1; target == path || QFileInfo::exists(target); ++n)
                target = state.Dossier_Donnees + QStringLiteral("Ombrix%1.obz").arg(n);
        }
    }
    QString text = u("Le document ") + err.url + u(" ne peut être chargé \n") + err.reason + u("Erreur : ")
                   + err.errorCodeHex() + u("\n\nSi le document n'existe pas, vous allez maintenant le créer.");
    if (!aside.isEmpty())
        text += u("\n\nLe fichier illisible est conservé sous le nom : ") + aside;
    else if (target != path)
        text += u("\n\nLe fichier illisible n'a pas pu être renommé : il reste intact et le nouveau visagerie "
                  "est créé sous le nom : ")
                + target;
    MsgBox(text, vbExclamation);
    board.release();
    // Has to come before Creation_XML, which is not given a file name.
    board.setFichier_Courant(target);
    QString saveError;
    // A failed save is reported but changes nothing else: the board keeps target as its file, and
    // the result is false as for any new board.
    if (!board.Creation_XML(gridTitles, freeColumnCount, &saveError))
        MsgBox(u("Le nouveau visagerie n'a pas pu être enregistré dans le fichier ") + target + u(" :\n") + saveError,
               vbCritical, u("OMBRIX - Erreur sur fichier"));
    return false;
}

QString siteAddress() { return AppInfo::webAddress(); }

} // namespace ombrix::Startup
