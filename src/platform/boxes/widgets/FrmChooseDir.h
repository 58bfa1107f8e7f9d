#pragma once
// The folder chooser "Rechercher un dossier": a drive list, a folder list, a button to make a new
// folder in the open one and one to delete the open folder (its files go to the trash), OK and
// Annuler. A folder that cannot be made or removed is told and the chooser stays open; "/", the
// home folder and the folders the caller protects (the data folder) are never removed.
#include <QDialog>
#include <QStringList>
#include <optional>

class QLabel;
class QPushButton;

namespace ombrix {

class DriveFolderFiles;

class FrmChooseDir : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    FrmChooseDir(const QString &start, const QStringList &protectedFolders, QWidget *parent = nullptr);

    DriveFolderFiles *lists() const { return m_lists; }
    QString path() const;

    void cmdNewDir_Click();
    void cmdKillDir_Click();

    QLabel *Label1 = nullptr;
    QPushButton *cmdNewDir = nullptr;
    QPushButton *cmdKillDir = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCacel = nullptr;

private:
    DriveFolderFiles *m_lists = nullptr;
    QStringList m_protected;
};

// The "Nouveau dossier" and "Supprimer un dossier" buttons of a folder list, for every chooser: the
// name asked, the folder made and opened; the deletion asked when the folder holds files, the parent
// opened. A refusal or a failure is told (the list stays where it was).
void askNewFolder(DriveFolderFiles *lists, bool openExisting);
void askRemoveFolder(DriveFolderFiles *lists, const QStringList &protectedFolders);
// The same for a folder removed with all it holds (to the trash): `question` (Yes/No, information
// icon, `title`) is asked only when `holdsFiles`.
void askRemoveFolderTree(DriveFolderFiles *lists, const QStringList &protectedFolders, bool holdsFiles,
                         const QString &question, const QString &title);

// Shows the chooser modally from `start`; the folder chosen by OK, nothing for Annuler.
std::optional<QString> chooseFolder(QWidget *parent, const QString &start, const QStringList &protectedFolders);

} // namespace ombrix
