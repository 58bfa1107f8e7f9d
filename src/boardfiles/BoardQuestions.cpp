#include "boardfiles/BoardQuestions.h"

#include "core/settings/RecentFiles.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Utf8.h"

namespace ombrix {

bool mayTakeBoard(const QString &path, const QString &question, const QString &whenNo, BoardLocks &locks)
{
    const BoardTakeCheck check = locks.check(path, question, whenNo);
    switch (check.kind) {
    case BoardTakeCheck::Kind::Free:
        return true;
    case BoardTakeCheck::Kind::Unguarded:
        MsgBox(check.text, vbExclamation, u("OMBRIX - Visagerie sans verrou"));
        return true;
    case BoardTakeCheck::Kind::HeldByAnother:
        break;
    }
    if (MsgBox(check.text, vbYesNo + vbExclamation + vbDefaultButton2, u("OMBRIX - Visagerie déjà ouvert")) != vbYes)
        return false;
    locks.takeAnyway(check);
    return true;
}

ChangedFileAnswer askAboutChangedBoardFile(const ChangedBoardFile &file)
{
    // One question at a time: the box lets the program's events run, and a save they start (a
    // timer's, a window's) is told that a question about the file awaits the user's answer.
    static bool asking = false;
    if (asking)
        return ChangedFileAnswer::Pending;
    asking = true;
    int answer = vbNo;
    try {
        const QString title = u("OMBRIX - Visagerie modifié par un autre programme");
        if (file.readable)
            answer = MsgBox(file.question, vbYesNo + vbExclamation + vbDefaultButton2, title);
        else // a file that cannot be read: the box opens on keeping this program's board
            answer = MsgBox(file.question, vbYesNo + vbExclamation + vbDefaultButton1, title);
    } catch (...) {
        asking = false;
        throw;
    }
    asking = false;
    return answer == vbYes ? ChangedFileAnswer::WriteOver : ChangedFileAnswer::Keep;
}

void addToRecentFiles(const QString &path)
{
    const RecentFilesOutcome told = ListeMROF(path);
    if (!told.gone.isEmpty())
        MsgBox(told.gone, vbInformation);
    if (!told.error.isEmpty())
        MsgBox(told.error, vbCritical, recentFilesErrorTitle());
}

} // namespace ombrix
