#include "platform/boxes/widgets/DriveFolderFiles.h"

#include "platform/boxes/MsgBox.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/TellFocus.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace ombrix {

namespace {

// A list whose keys its owner sees before the list (`take`: true for a key the owner handled) and
// after the list has handled them (`handled`, given the current entry and whether it was selected
// before the key). The first arrow (Home, End, a page) on a current entry that is not selected (the
// focus came into the list, or a folder opened) selects that entry, and tells it to screen readers,
// instead of moving past it unheard (announced: a screen reader already on it would not say it again);
// in a list of one entry the arrows would never reach it.
class KeyList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<bool(QKeyEvent *)> take;
    std::function<void(QKeyEvent *, QListWidgetItem *before, bool wasSelected)> handled;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (take && take(event)) {
            event->accept();
            return;
        }
        QListWidgetItem *before = currentItem();
        const bool wasSelected = before && before->isSelected();
        if (before && !wasSelected && selectionMode() == SingleSelection && KeyboardAccess::isMoveKey(event)) {
            before->setSelected(true);
            // A screen reader whose focus is on that entry already (told as the list took the focus
            // or as a folder opened) says nothing of a focus told again: the entry is announced.
            KeyboardAccess::tellFocusOnCell(this, row(before), 0);
            const QVariant spoken = before->data(Qt::AccessibleTextRole);
            KeyboardAccess::announceOnceFocusIn(window(), spoken.isValid() ? spoken.toString() : before->text());
            event->accept();
        } else {
            QListWidget::keyPressEvent(event);
        }
        if (handled)
            handled(event, before, wasSelected);
    }
};

const QString kUp = QStringLiteral("..");

} // namespace

QString folderReachedWords(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return QStringLiteral("Dossier ouvert : ") + (name.isEmpty() ? path : name);
}

namespace {

} // namespace

DriveFolderFiles::DriveFolderFiles(QWidget *dialog, const QStringList &patterns)
    : QObject(dialog), m_dialog(dialog), m_patterns(patterns)
{
    m_drive = new QComboBox(dialog);
    m_drive->setObjectName(QStringLiteral("drbOmbrix"));
    // Each entry keeps its folder; a folder wider than the list shows its start and end, elided in
    // the middle, the whole folder as its tooltip.
    for (const QString &root : {QStringLiteral("/"), QDir::homePath()}) {
        m_drive->addItem(root, root);
        m_drive->setItemData(m_drive->count() - 1, root, Qt::ToolTipRole);
    }
    m_drive->installEventFilter(this);
    auto *folders = new KeyList(dialog);
    m_folders = folders;
    m_folders->setObjectName(QStringLiteral("dibOmbrix"));
    auto *files = new KeyList(dialog);
    m_files = files;
    m_files->setObjectName(QStringLiteral("flbFiles"));
    // Their names for screen readers (the labels the dialogs put beside them vary in place).
    m_drive->setAccessibleName(QStringLiteral("Lecteur"));
    m_folders->setAccessibleName(QStringLiteral("Dossiers"));
    m_files->setAccessibleName(QStringLiteral("Fichiers"));

    connect(m_drive, &QComboBox::activated, this, &DriveFolderFiles::chooseDrive);
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openFolder(item->text()); });
    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit fileChosen(item->text()); });
    // Enter or Space on a folder opens it, as a double-click does; nothing goes on to the dialog.
    folders->take = [this](QKeyEvent *key) {
        const bool space = key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
        if (!(space || KeyboardAccess::isEnterKey(key)))
            return false;
        if (!key->isAutoRepeat() && m_folders->currentItem())
            openFolder(m_folders->currentItem()->text());
        return true;
    };
    // A file the keys move onto (and select), or that Space selects, is chosen as by a click.
    files->handled = [this](QKeyEvent *key, QListWidgetItem *before, bool wasSelected) {
        QListWidgetItem *now = m_files->currentItem();
        const bool space = key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
        if (now && now->isSelected() && (now != before || !wasSelected || space))
            emit fileChosen(now->text());
    };
}

bool DriveFolderFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_drive && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        QStyleOptionComboBox opt;
        opt.initFrom(m_drive);
        opt.frame = m_drive->hasFrame();
        const int room = m_drive->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, m_drive).width();
        for (int i = 0; i < m_drive->count(); ++i) {
            m_drive->setItemText(i, m_drive->fontMetrics().elidedText(m_drive->itemData(i).toString(), Qt::ElideMiddle, room));
            m_drive->setItemData(i, m_drive->itemData(i), Qt::AccessibleTextRole); // heard whole
        }
    }
    return QObject::eventFilter(watched, event);
}

int DriveFolderFiles::driveIndexOf(const QString &folder) const
{
    const QString home = QDir::homePath();
    return (folder == home || folder.startsWith(home + QLatin1Char('/'))) ? 1 : 0;
}

void DriveFolderFiles::setPath(const QString &folderIn)
{
    QString folder = QDir::cleanPath(QDir(folderIn.isEmpty() ? QDir::homePath() : folderIn).absolutePath());
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/"))
        folder = QFileInfo(folder).absolutePath();
    m_path = folder;
    m_drive->setCurrentIndex(driveIndexOf(m_path));
    // The entries stay the same entries from folder to folder, their texts rewritten (".." first),
    // the rows past the new folder's removed: a screen reader whose focus is on an entry keeps it
    // while the list changes under it.
    const bool up = m_path != QLatin1String("/");
    QStringList entries;
    if (up)
        entries << kUp;
    entries += QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Fewer entries than rows, the current one among the rows past the new folder's (Enter on the
    // last sub-folder, into a folder without one): that entry is kept, as the new folder's last, and
    // the rows around it go. A screen reader whose entry is deleted under it finds no place it was in
    // and reads the whole window again, its title first, where it should say the entry and the folder
    // reached.
    const int n = int(entries.size()), current = m_folders->currentRow();
    if (n > 0 && current >= n) {
        if (m_folders->count() > current + 1)
            m_folders->model()->removeRows(current + 1, m_folders->count() - current - 1);
        m_folders->model()->removeRows(n - 1, current - (n - 1));
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (i >= m_folders->count())
            m_folders->addItem(entries.at(i));
        else
            m_folders->item(i)->setText(entries.at(i));
        m_folders->item(i)->setData(Qt::AccessibleTextRole,
                                    entries.at(i) == kUp ? QVariant(QStringLiteral("Dossier parent")) : QVariant());
    }
    if (m_folders->count() > entries.size())
        m_folders->model()->removeRows(int(entries.size()), m_folders->count() - int(entries.size()));
    // Where the list stands, read with its name.
    m_folders->setAccessibleDescription(m_path);
    refreshFiles();
    emit pathChanged(m_path);
}

void DriveFolderFiles::chooseDrive(int index)
{
    if (index < 0 || index >= m_drive->count())
        return;
    const QString root = m_drive->itemData(index).toString();
    const QFileInfo info(root);
    if (!info.isDir() || !info.isReadable()) {
        if (m_unavailable) {
            m_unavailable(root);
            m_drive->setCurrentIndex(driveIndexOf(m_path));
            return;
        }
        const bool visible = m_dialog->isVisible();
        m_dialog->hide();
        MsgBox(QString::fromUtf8("Erreur n°68 : Périphérique non disponible.\r\nVeuillez choisir un autre Lecteur."),
               vbCritical, QString::fromUtf8("OMBRIX - Erreur sur chemin d'accés"));
        if (visible)
            m_dialog->show();
        m_drive->setCurrentIndex(driveIndexOf(m_path));
        return;
    }
    m_drive->setCurrentIndex(index);
    setPath(root);
}

void DriveFolderFiles::openFolder(const QString &entry)
{
    const QString left = QFileInfo(m_path).fileName();
    const bool up = entry == kUp;
    const bool inList = m_folders->hasFocus();
    const bool told = inList && KeyboardAccess::heard();
    setPath(up ? QFileInfo(m_path).absolutePath() : QDir(m_path).absoluteFilePath(entry));
    // The current entry: the folder left when going up, else the first one (".."). Its change is not
    // told by the toolkit: it is told below, and then it is selected too, so that the first arrow
    // moves on from it (an arrow that selected it again would say it once more without moving).
    // Opened without the focus in the list, it stays unselected, as when the focus comes into the
    // list: the first arrow then selects it and says it.
    int row = 0;
    if (up)
        for (int i = 0; i < m_folders->count(); ++i)
            if (m_folders->item(i)->text() == left)
                row = i;
    m_folders->clearSelection();
    if (m_folders->count() > 0) {
        const QModelIndex current = m_folders->model()->index(row, 0);
        {
            const QSignalBlocker quiet(m_folders->selectionModel());
            m_folders->selectionModel()->setCurrentIndex(
                current, inList ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
        }
        m_folders->scrollTo(current);
        m_folders->viewport()->update();
    }
    if (!told)
        return;
    // A screen reader hears the entry the list now stands on, then the folder reached, by its name
    // (its whole path is the list's description): a screen reader reads neither the list's new
    // description nor its entries' new texts by itself.
    if (m_folders->count() > 0)
        KeyboardAccess::tellFocusOnCell(m_folders, row, 0);
    else
        KeyboardAccess::tellFocusOn(m_folders);
    KeyboardAccess::announceOnceFocusIn(m_folders->window(), folderReachedWords(m_path));
}

void DriveFolderFiles::refreshFiles()
{
    m_files->clear();
    const QStringList names =
        QDir(m_path).entryList(m_patterns, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &n : names)
        if (!n.startsWith(QLatin1Char('.')))
            m_files->addItem(n);
}

QString DriveFolderFiles::filePath(const QString &name) const { return QDir(m_path).absoluteFilePath(name); }

QString DriveFolderFiles::currentFile() const
{
    const QListWidgetItem *item = m_files->currentItem();
    return item ? item->text() : QString();
}

} // namespace ombrix
