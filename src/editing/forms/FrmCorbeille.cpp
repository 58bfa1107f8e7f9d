/*
 * Shows the .obz files of a folder and passes the selected ones to table::Corbeille one at a time.
 * A DriveFolderFiles object supplies the drive, folder and file lists and holds the current
 * folder; the dialog places these lists and reads the selection from the last one. After a run the
 * recent files are brought up to date and the file list is read again, while the dialog stays
 * open.
 */
#include "editing/forms/FrmCorbeille.h"

#include "editing/table/BoardFiles.h"
#include "editing/table/Recycle.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
int px(int twips) { return Units::twipsToPixels(twips); }

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setGeometry(px(x), px(y), px(w), px(h));
    return l;
}
} // namespace

FrmCorbeille::FrmCorbeille(const QString &folder, const QString &currentFile, QWidget *parent)
    : TableDialog(1200, u("Supprimer un visagerie"), parent), m_current(currentFile)
{
    QLabel *l3 = label(this, u("Cliquez dans la liste ci-contre sur tous les visageries que vous voulez supprimer."),
                       120, 300, 2355, 2000);
    QFont big = l3->font();
    big.setPointSizeF(14.25);
    big.setBold(true);
    l3->setFont(big);
    l3->setAlignment(Qt::AlignCenter);
    // The three lists come from this object, so it has to exist before they are placed and before
    // setPath is called.
    m_lists = new DriveFolderFiles(this, {QStringLiteral("*.obz")});
    m_drive = m_lists->driveList();
    m_folders = m_lists->folderList();
    m_files = m_lists->fileList();
    m_files->setObjectName(QStringLiteral("flbOBX"));
    m_files->setSelectionMode(QAbstractItemView::MultiSelection);
    m_files->setToolTip(u("Cliquez sur les noms de fichiers pour les sélectionner"));
    m_files->setGeometry(px(2580), px(180), px(3135), px(2235));
    label(this, u("Répertoire :"), 2580, 2520, 2000, 240);
    m_folders->setGeometry(px(2580), px(2760), px(3135), px(1215));
    QLabel *l5 = label(this, u("Rechercher dans un autre répertoire :"), 285, 2700, 1900, 480);
    l5->setAlignment(Qt::AlignCenter);
    label(this, u("Lecteur :"), 180, 3180, 1500, 240);
    m_drive->setGeometry(px(180), px(3420), px(2175), px(315));
    m_kill = new QPushButton(u("Supprimer"), this);
    m_kill->setGeometry(px(300), px(4140), px(2175), px(615));
    m_kill->setToolTip(u("Pour supprimer tous les fichiers sélectionnés"));
    m_close = new QPushButton(u("Fermer"), this);
    m_close->setGeometry(px(3120), px(4140), px(2175), px(615));
    m_close->setToolTip(u("Pour fermer cette fenêtre sans supprimer de fichiers"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    // The height of 2 is in pixels, unlike the other measures on this line.
    line->setGeometry(px(60), px(4910), px(5640), 2);
    label(this,
          u("Nota : Les fichiers supprimés seront jetés dans la corbeille. Il sera donc toujours possible d'aller les "
            "récupérer à partir du gestionnaire de fichiers."),
          300, 5040, 5175, 495);
    setSizeTwips(5865, 5565);

    setPath(folder);
    connect(m_kill, &QPushButton::clicked, this, [this] { cmdKill_Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// The folder is kept in m_lists alone, so there is no second copy here to hold in step.
void FrmCorbeille::setPath(const QString &folder) { m_lists->setPath(folder); }

QString FrmCorbeille::path() const { return m_lists->path(); }

void FrmCorbeille::cmdKill_Click()
{
    if (m_files->selectedItems().isEmpty()) {
        MsgBox(u("Aucun fichier n'est sélectionné"), vbOKOnly);
        return;
    }
    // Walks the rows by index, which holds because the list is not re-read until the loop is over.
    // A file that is open gets a message and is skipped, and the others still go: with three files
    // selected and the second one open, the first and third are passed on.
    for (int i = 0; i < m_files->count(); ++i) {
        if (!m_files->item(i)->isSelected())
            continue;
        const QString name = m_files->item(i)->text();
        if (table::isSheetOpen(name, m_current)) {
            MsgBox(u("Vous ne pouvez pas supprimer le fichier : ") + name + u("\r\ncar il est actuellement ouvert."),
                   vbInformation, u("OMBRIX - Suppression de fichiers"));
            continue;
        }
        // The list shows bare names; filePath supplies the path that the call needs.
        table::Corbeille(m_lists->filePath(name));
    }
    // These steps follow the loop so that they see the folder as the run left it. The recent files
    // are pruned before the menu is refreshed, since the menu would otherwise be refreshed ahead
    // of the change. They also run when the selected files were all refused.
    table::pruneRecentFiles();
    table::refreshRecentFilesMenu();
    m_lists->refreshFiles();
}

} // namespace ombrix
