#pragma once
// The commands that change which board file is open or under which name it is stored: New, Open,
// Save as, the toolbar's Save and the recent-file entries, and their common end `Open_FileOBX`.
// No command replaces an existing file without asking, and a board that cannot be opened leaves
// the open board and its file as they were.
#include <QObject>
#include <QString>

namespace ombrix {

class MainWindow;

struct CommonDialogRequest;

class BoardFileCommands : public QObject {
    Q_OBJECT
public:
    explicit BoardFileCommands(MainWindow *window);

    void Mnu_New_Click();
    void Mnu_Open_Click();
    void Mnu_Save_Click();
    void toolbarSave();
    void Mnu_MROF_Click(int index);

    // Opens the board file `path` (the current board has been written before). Returns false, with
    // the open board untouched, when the file is missing or is not a board.
    bool Open_FileOBX(const QString &path);
    // Same, with the board's current path (the start-up's choice of a board to look for).
    bool Open_FileOBX();

    // Tells the user when the board file cannot be written (read-only file or folder).
    void warnIfReadOnly(const QString &path);
    // Tells the user when the board file has other names (hard links), which its saves leave behind.
    void warnIfLinked(const QString &path);

    // The user kept the board file `path` as another program saved it: once no window works on the
    // document (no modal window, no job, no change of the grid under way), the board is read again
    // from it, without being written first.
    void reloadWhenFree(const QString &path);

private:
    // Before `path` is opened: asks when another running program has it open ("Non": the open board
    // stays).
    bool mayOpen(const QString &path);
    // Before a board is written over `path` (New, Save as): asks when another running program has
    // it open; `whenNo` says what "Non" keeps.
    bool mayReplace(const QString &path);
    void reloadKept();
    // Writes the open board to its file before another one replaces it; false when the user chose
    // to keep it open after a failed write.
    bool saveBeforeSwitching();
    // Copies the open board's file to `target` (through a temporary file and a rename); once it is
    // written the board stands there (its next save writes the copy).
    bool copyBoardTo(const QString &target, QString *error);
    void finishSaveAs(const QString &chosen, bool recordRecent);
    // The save dialog of Save as and the toolbar's Save; "" when the user cancels. A name of blanks
    // only (" .obz", what the dialog makes of a name of one blank) is refused as an empty name is,
    // with its message, and the dialog comes back.
    QString askSavePath(CommonDialogRequest req);
    // Copies the board to `chosen` (unless it is the open file), reports a failure, then finishes.
    void saveCopyAs(const QString &chosen, const QString &current, bool recordRecent);

    MainWindow *m_window;
    QString m_reloadPath; // the board file to read again ("" when none is due)
};

} // namespace ombrix
