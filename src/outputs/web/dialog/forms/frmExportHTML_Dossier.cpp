// The web dialog's output-folder chooser.
#include "outputs/web/dialog/forms/frmExportHTML.h"

#include "platform/files/IniFile.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/boxes/widgets/FrmChooseDir.h"
#include "platform/access/KeyboardAccess.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ombrix::web {

void frmExportHTML::chkDirWWW_Click() { showFolders(fraDirWWW->isHidden()); }

void frmExportHTML::showFolders(bool open)
{
    // Closed from within ("Fermer"), the chooser gives the focus back to the button that opens it.
    if (!open && fraDirWWW->isAncestorOf(focusWidget()))
        chkDirWWW->setFocus(Qt::OtherFocusReason);
    fraDirWWW->setVisible(open);
    sstPrint->setVisible(!open);
    if (open) {
        m_folders->setPath(txtDirWWW->text());
        // The panel takes the place of the tabs without a focus moving: a screen reader is told.
        KeyboardAccess::announce(KeyboardAccess::nameFromLabel(fraDirWWW->title()));
    }
}

void frmExportHTML::dibOmbrix_Change(const QString &folder)
{
    txtDirWWW->setText(folder);
    txtDirWWW->setCursorPosition(0); // a long path shows its start, as the folder is named from the root
    EcrireINI(m_ctx.iniPath, QStringLiteral("File"), QStringLiteral("HTML dir files"), folder.trimmed());
}

void frmExportHTML::cmdNewDir_Click() { askNewFolder(m_folders, true); }

void frmExportHTML::cmdKillDir_Click() { askRemoveFolder(m_folders, {}); }

} // namespace ombrix::web
