#pragma once
// The decisions of the program's start-up, apart from the window: the data folder and the settings
// file, the board path to open, the grid colours, the question about a board that has disappeared,
// the loading (or creation) of the board document, and the check for a newer version. Each step
// shows its messages through MsgBox and its dialogs through CommonDialog, so tests drive it with
// responders.
#include <QString>
#include <QStringList>

#include "services/UpdateCheck.h"

namespace ombrix {

class Board;
struct AppState;

namespace Startup {

// "OMBRIX - v.<major>.<minor> - "
QString applicationTitle();

// Data folder and settings file (`Dossier_Donnees`, `Chemin_INI`): the folder is created whole when
// missing, the settings file empty; [Options] "Configuration identique" gets "0" when empty.
// Returns false, after the message that ends the program, when the settings file cannot be created.
bool prepareDataFolder(AppState &state);

// The board path of [File] "StartUpFile" without surrounding blanks; the default board
// `Dossier_Donnees` + "Ombrix1.obz" when it is empty.
QString startupBoardPath(const AppState &state);
QString defaultBoardPath(const AppState &state);

// Reads the five grid colours of [Colors] into the state, with their defaults.
void readGridColours(AppState &state);

// The board named by [File] "StartUpFile" (read again) has disappeared: asks whether to look for it
// and offers the open dialog. Returns the path to use (the default board when the key is empty, the
// answer is No, the dialog is cancelled or names no file); `openNow` is set when the user picked an
// existing file (which the caller opens at once). Writes the path into "StartUpFile" in every case.
QString askForMissingBoard(const AppState &state, bool *openNow);

// Before the start-up opens `path`: when another running program has it open, asks whether to open
// it all the same (who, on which machine, since when; the box opens on "Non"). Returns `path`, or on
// "Non" the board to open in its place: the default board, or, when that one is `path` or another
// program has it open too, the first "Ombrix<n>.obz" (n from 2) of the data folder that no other
// program holds (an existing board opens as it is). The settings file is not changed: the next
// start asks again.
QString boardFreeToOpen(const AppState &state, const QString &path);

// Loads the board file into `board`. When the load fails, shows the parser's message and builds a
// new board under the same path; an unreadable file is first kept aside as "<name>.illisible.obz"
// (the message says so) and is never overwritten. A file this program may not open (access
// refused, a folder at its name) is no unreadable board: it is left as it is, the message says why,
// and the default board opens in its place (the first "Ombrix<n>.obz" of the data folder that can
// be opened and no other program holds, when the default board is that file or held too). Returns
// true when the board was loaded as it was.
bool loadOrCreateBoard(Board &board, const AppState &state, const QString &path,
                       const QStringList &gridTitles, int freeColumnCount);

// A free name beside `path` to keep an unreadable board: "<name>.illisible.obz", then
// "<name>.illisible-2.obz" and so on.
QString illegibleCopyPath(const QString &path);

// The version check (see services/UpdateCheck.h).
using UpdateCheck::isNewerVersion;
using UpdateCheck::newVersionMessage;
using UpdateCheck::offeredVersion;

// The maker's web site and the version file on it.
QString siteAddress();

} // namespace Startup
} // namespace ombrix
