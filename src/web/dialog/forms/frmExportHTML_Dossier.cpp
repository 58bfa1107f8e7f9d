// The web dialog's output-folder chooser.
#include "web/dialog/forms/frmExportHTML.h"

#include "platform/IniFile.h"
#include "platform/InputBox.h"
#include "platform/MsgBox.h"
#include "platform/widgets/DriveFolderFiles.h"
#include "web/dialog/WebFolders.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ombrix::web {

// Swaps the tabs and the folder chooser, of which one is visible at a time. On opening, the
// chooser starts from the folder in the text field.
void frmExportHTML::chkDirWWW_Click()
{
    const bool open = chkDirWWW->isChecked();
    fraDirWWW->setVisible(open);
    sstPrint->setVisible(!open);
    if (open)
        m_folders->setPath(txtDirWWW->text());
}

// Each change of folder is written to the settings file at once, without waiting for the dialog to
// be confirmed; only the stored copy is trimmed.
void frmExportHTML::dibOmbrix_Change(const QString &folder)
{
    txtDirWWW->setText(folder);
    EcrireINI(m_ctx.iniPath, QStringLiteral("File"), QStringLiteral("HTML dir files"), folder.trimmed());
}

void frmExportHTML::cmdNewDir_Click()
{
    const std::optional<QString> name = InputBox(QStringLiteral("Nom : "), QStringLiteral("Nouveau dossier"));
    if (!name)
        return;
    QString refusal;
    const QString made = HTML_Nouveau_Dossier(m_folders->path(), *name, &refusal);
    // Three outcomes: a refusal is shown, a made or existing folder is opened, and a blank name
    // leaves both strings empty, so nothing happens.
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbExclamation, QStringLiteral("Nouveau dossier"));
        return;
    }
    if (!made.isEmpty())
        m_folders->setPath(made);
}

void frmExportHTML::cmdKillDir_Click()
{
    const QString folder = m_folders->path();
    if (HTML_Dossier_Protege(folder)) {
        MsgBox(QStringLiteral("Le dossier %1 ne peut pas être supprimé.").arg(folder), vbExclamation,
               QStringLiteral("Suppression dossier"));
        return;
    }
    // The question is asked only when the folder directly holds files; one that is empty or has
    // just sub-folders goes on without it.
    if (!HTML_Fichiers_Dossier(folder).isEmpty()
        && MsgBox(QStringLiteral("Le dossier %1 contient des fichiers.\r\nVoulez-vous tout de même supprimer ce dossier ?")
                      .arg(folder.trimmed()),
                  vbYesNo | vbInformation, QStringLiteral("Suppression dossier"))
               != vbYes)
        return;
    // The chooser moves to the returned parent, even if the folder could not be removed.
    m_folders->setPath(HTML_Supprimer_Dossier(folder));
}

} // namespace ombrix::web
