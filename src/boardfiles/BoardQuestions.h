#pragma once
// The questions about the board file that the board document leaves to the windows: whether to
// take a board another running program has open, whether to write over a board file another
// program changed, and what the recent-files list has to say. The board, its locks and the list
// give back what they found; these put it to the user, in the program's boxes.
#include "core/board/BoardDocument.h"
#include "core/board/BoardLock.h"

#include <QString>

namespace ombrix {

// Before this program opens the board file `path`, or writes another board over it: true when no
// other running program has it open, or when the user, told who has it open, where and since when,
// answers "Oui" to `question` ("Voulez-vous néanmoins l'ouvrir ?"); `whenNo` says what "Non" keeps.
// The box opens on "Non". A board the user chose to open anyway is not asked about again while the
// same lock stands. An entry at the lock's name that is no readable lock lets the board open
// unguarded: one box says so (once for that entry in the run).
bool mayTakeBoard(const QString &path, const QString &question, const QString &whenNo,
                  BoardLocks &locks = boardLocks());

// The question about a board file another program changed, put to the user: "Oui" writes over it,
// "Non" keeps it. The box opens on "Non" for a board that can be read again, on "Oui" for a file
// that cannot be read. A save asked for while the question is on screen (from the events its box
// lets run) is answered Pending, without a second box.
ChangedFileAnswer askAboutChangedBoardFile(const ChangedBoardFile &file);

// Records `path` as the newest board of the recent-files list (ListeMROF), then tells what the list
// has to say: the file no longer there, then an error writing the list.
void addToRecentFiles(const QString &path);

} // namespace ombrix
