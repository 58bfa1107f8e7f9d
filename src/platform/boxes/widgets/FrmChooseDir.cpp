/*
 * Builds the folder chooser and the folder buttons' actions, which work on a DriveFolderFiles
 * given by pointer so that other dialogs can run them too. The open folder is held by that object
 * alone: creating and deleting read it through path() and change it through setPath(). Both
 * deletion entry points decide whether a question is due, then go through removeAsked, which
 * refuses, asks, removes and moves the list.
 */
#include "platform/boxes/widgets/FrmChooseDir.h"

#include "platform/files/Folders.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/xml/Utf8.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ombrix {

namespace {
} // namespace

FrmChooseDir::FrmChooseDir(const QString &start, const QStringList &protectedFolders, QWidget *parent)
    : QDialog(parent), m_protected(protectedFolders)
{
    setObjectName(QStringLiteral("frmChooseDir"));
    setWindowTitle(u("Rechercher un dossier"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_lists = new DriveFolderFiles(this, {QStringLiteral("*")});
    // Created with the dialog as parent but placed in no layout, the file list would show over the
    // other controls if it weren't hidden.
    m_lists->fileList()->hide();

    Label1 = new QLabel(u("Choisir un dossier pour le traitement des fichiers multiples ..."), this);
    Label1->setWordWrap(true);
    cmdNewDir = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QString(), this);
    cmdNewDir->setToolTip(u("Nouveau dossier"));
    cmdNewDir->setAccessibleName(u("Nouveau dossier"));
    cmdKillDir = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this);
    cmdKillDir->setToolTip(u("Supprimer un dossier"));
    cmdKillDir->setAccessibleName(u("Supprimer un dossier"));
    cmdOK = new QPushButton(u("OK"), this);
    cmdCacel = new QPushButton(u("Annuler"), this);
    cmdOK->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(m_lists->driveList(), 1);
    top->addWidget(cmdNewDir);
    top->addWidget(cmdKillDir);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCacel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(top);
    v->addWidget(m_lists->folderList(), 1);
    v->addLayout(buttons);
    resize(500, 480);

    connect(cmdNewDir, &QPushButton::clicked, this, &FrmChooseDir::cmdNewDir_Click);
    connect(cmdKillDir, &QPushButton::clicked, this, &FrmChooseDir::cmdKillDir_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCacel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    // A start folder that no longer exists opens its nearest existing parent, so path() can differ
    // from `start` even if the user goes nowhere.
    m_lists->setPath(start);
}

// The folder opened in the list, not an entry merely highlighted: OK on a highlighted sub-folder
// that wasn't opened returns its parent.
QString FrmChooseDir::path() const { return m_lists->path(); }

void FrmChooseDir::cmdNewDir_Click() { askNewFolder(m_lists, false); }

void FrmChooseDir::cmdKillDir_Click() { askRemoveFolder(m_lists, m_protected); }

void askNewFolder(DriveFolderFiles *lists, bool openExisting)
{
    const std::optional<QString> name = InputBox(u("Nom : "), u("Nouveau dossier"));
    // No value means the box was cancelled; an empty name typed with OK still goes on to
    // Folders::create.
    if (!name)
        return;
    QString refusal;
    const QString made = Folders::create(lists->path(), *name, &refusal, openExisting);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbExclamation, u("Nouveau dossier"));
        return;
    }
    if (!made.isEmpty())
        lists->setPath(made);
}

namespace {
// The deletion shared by the folder buttons: a protected folder refused, the question when there is
// one, a failure told with the list left on the folder, the parent opened on success.
void removeAsked(DriveFolderFiles *lists, const QStringList &protectedFolders, const QString &question,
                 const QString &title, bool wholeTree)
{
    // Kept as a copy because the same folder is needed for the check, the removal and the final
    // move.
    const QString folder = lists->path();
    if (Folders::isProtected(folder, protectedFolders)) {
        MsgBox(u("Le dossier %1 ne peut pas être supprimé.").arg(folder), vbExclamation, title);
        return;
    }
    // An empty question skips the box and goes straight to the removal. Otherwise only Yes
    // continues, and the second button, No, is the default.
    if (!question.isEmpty() && MsgBox(question, vbYesNo | vbInformation | vbDefaultButton2, title) != vbYes)
        return;
    QString failure;
    const bool gone = wholeTree ? Folders::removeTree(folder, &failure, protectedFolders)
                                : Folders::remove(folder, &failure, protectedFolders);
    if (!gone) {
        MsgBox(failure, vbExclamation, title);
        // Shown again after the failure; if the folder has vanished all the same, setPath falls
        // back to the nearest existing one above.
        lists->setPath(folder);
        return;
    }
    lists->setPath(Folders::parentOf(folder));
}
} // namespace

void askRemoveFolder(DriveFolderFiles *lists, const QStringList &protectedFolders)
{
    const QString folder = lists->path();
    // No question is prepared for a protected folder, since removeAsked refuses it first, nor for
    // one where Folders::files finds nothing, which is removed without asking.
    const bool ask = !Folders::isProtected(folder, protectedFolders) && !Folders::files(folder).isEmpty();
    removeAsked(lists, protectedFolders,
                ask ? u("Le dossier ") + folder.trimmed() + u(" contient des fichiers.\r\nVoulez-vous tout de même supprimer ce dossier ?")
                    : QString(),
                u("Suppression dossier"), false);
}

void askRemoveFolderTree(DriveFolderFiles *lists, const QStringList &protectedFolders, bool holdsFiles,
                         const QString &question, const QString &title)
{
    // With `holdsFiles` false the whole tree goes without a question, so the caller's value must
    // be right.
    removeAsked(lists, protectedFolders, holdsFiles ? question : QString(), title, true);
}

std::optional<QString> chooseFolder(QWidget *parent, const QString &start, const QStringList &protectedFolders)
{
    FrmChooseDir dlg(start, protectedFolders, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.path();
}

} // namespace ombrix
