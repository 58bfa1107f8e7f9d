#pragma once
// The drive, folder and file lists of the dialogs that pick files (board files to delete, text files
// and workbooks to import, photos): a drive list offering "/" and the home folder, a folder list
// showing ".." and the sub-folders of the current folder, and a file list showing the files of that
// folder that match the patterns (hidden files left out, sorted by name). A drive entry wider than
// its list is shown elided in the middle (the whole folder its tooltip).
//
// By mouse or keys alike: a double-click, Enter or Space on a folder opens it (".." goes up, heard as
// "Dossier parent"); the folder opened becomes the folder list's description, its first entry (going
// up: the folder left) the current one, selected when the list has the focus (it is told, and the
// first arrow moves on from it). The entries stay the same entries from folder
// to folder (their texts rewritten), so that a screen reader's focus on one is never lost; the list,
// focused, tells screen readers its current entry, then announces the folder reached by its name
// ("Dossier ouvert : Classes"). A file is chosen by a click, by the keys that move onto it (arrows, Home, End,
// pages, a letter) or by Space on it: `fileChosen` follows each. In both lists the first arrow on a
// current entry that is not selected selects it (heard, and chosen in the file list) rather than
// moving past it.
//
// The three controls are created with the dialog as their parent and placed by it. A drive that
// cannot be read is handled as every such dialog does: the dialog is hidden, the message
// "Erreur n°68 : Périphérique non disponible." with "Veuillez choisir un autre Lecteur." is shown
// (critical icon, "OMBRIX - Erreur sur chemin d'accés"), the dialog is shown again and the drive list
// returns to the drive of the current folder.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QListWidget;
class QWidget;

namespace ombrix {

// What a screen reader is told as a folder opens: "Dossier ouvert : " and its name ("/" for the root).
QString folderReachedWords(const QString &path);

class DriveFolderFiles : public QObject {
    Q_OBJECT
public:
    // `patterns`: name filters of the file list ("*.txt"; several for a list of kinds).
    DriveFolderFiles(QWidget *dialog, const QStringList &patterns);

    QComboBox *driveList() const { return m_drive; }
    QListWidget *folderList() const { return m_folders; }
    QListWidget *fileList() const { return m_files; }

    // The folder shown (absolute, without a trailing "/" unless it is "/").
    QString path() const { return m_path; }
    // Shows `folder` (the drive list follows it). A folder that does not exist shows the nearest
    // existing folder above it.
    void setPath(const QString &folder);
    // Chooses drive entry `index` as a user would (a drive that cannot be read is reported).
    void chooseDrive(int index);
    // Replaces the message of a drive that cannot be read (the drive's text is given); the drive
    // list still returns to the drive of the current folder.
    void setUnavailableDriveMessage(std::function<void(const QString &drive)> show) { m_unavailable = std::move(show); }
    // Opens the folder list's entry (".." goes up) as a double-click, Enter or Space on it does.
    void openFolder(const QString &entry);
    // Reads the current folder's files again.
    void refreshFiles();
    // The full path of a file list entry.
    QString filePath(const QString &name) const;
    // The current file list entry ("" when none is current).
    QString currentFile() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void pathChanged(const QString &path);
    // A file chosen in the file list (clicked, or moved onto or ticked by keys).
    void fileChosen(const QString &name);

private:
    int driveIndexOf(const QString &folder) const;

    QWidget *m_dialog;
    QStringList m_patterns;
    QString m_path;
    QComboBox *m_drive;
    QListWidget *m_folders;
    QListWidget *m_files;
    std::function<void(const QString &)> m_unavailable;
};

} // namespace ombrix
