/*
 * Keeps a root chooser, a folder list and a file list on one shared folder, `m_path`. A root
 * picked or a folder double-clicked ends in `setPath`, which settles the folder, refills both
 * lists and then emits `pathChanged`. A click on a file changes nothing here and only emits its
 * bare name, which `filePath` turns into a full path. The constructor leaves both lists empty, so
 * `setPath` has to run before they show anything.
 */
#include "platform/widgets/DriveFolderFiles.h"

#include "platform/MsgBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace ombrix {

DriveFolderFiles::DriveFolderFiles(QWidget *dialog, const QStringList &patterns)
    : QObject(dialog), m_dialog(dialog), m_patterns(patterns)
{
    m_drive = new QComboBox(dialog);
    m_drive->setObjectName(QStringLiteral("drbOmbrix"));
    // Each entry keeps its folder; a folder wider than the list shows its start and end, elided in
    // the middle, the whole folder as its tooltip.
    for (const QString &root : {QStringLiteral("/"), QDir::homePath()}) {
        // The root is stored twice because `eventFilter` overwrites the text with a shortened one;
        // code that needs the folder must read the item's data.
        m_drive->addItem(root, root);
        m_drive->setItemData(m_drive->count() - 1, root, Qt::ToolTipRole);
    }
    m_drive->installEventFilter(this);
    m_folders = new QListWidget(dialog);
    m_folders->setObjectName(QStringLiteral("dibOmbrix"));
    m_files = new QListWidget(dialog);
    m_files->setObjectName(QStringLiteral("flbFiles"));
    // Their names for screen readers (the labels the dialogs put beside them vary in place).
    m_drive->setAccessibleName(QStringLiteral("Lecteur"));
    m_folders->setAccessibleName(QStringLiteral("Dossiers"));
    m_files->setAccessibleName(QStringLiteral("Fichiers"));

    // `activated` comes only from a choice by the user, so the `setCurrentIndex` calls below do
    // not start `chooseDrive` again.
    connect(m_drive, &QComboBox::activated, this, &DriveFolderFiles::chooseDrive);
    connect(m_folders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openFolder(item->text()); });
    connect(m_files, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit fileClicked(item->text()); });
}

bool DriveFolderFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_drive && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        QStyleOptionComboBox opt;
        opt.initFrom(m_drive);
        opt.frame = m_drive->hasFrame();
        const int room = m_drive->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, m_drive).width();
        for (int i = 0; i < m_drive->count(); ++i) {
            // Shortening starts from the stored folder, not from the shown text, so a list that
            // widens again gets its full text back.
            m_drive->setItemText(i, m_drive->fontMetrics().elidedText(m_drive->itemData(i).toString(), Qt::ElideMiddle, room));
            m_drive->setItemData(i, m_drive->itemData(i), Qt::AccessibleTextRole); // heard whole
        }
    }
    return QObject::eventFilter(watched, event);
}

// The results are positions in the constructor's list of roots: 1 for the home folder and what
// lies under it, 0 for the rest. The added slash keeps neighbours apart: with home "/home/ann",
// "/home/ann/Images" gives 1 but "/home/ann2" gives 0.
int DriveFolderFiles::driveIndexOf(const QString &folder) const
{
    const QString home = QDir::homePath();
    return (folder == home || folder.startsWith(home + QLatin1Char('/'))) ? 1 : 0;
}

void DriveFolderFiles::setPath(const QString &folderIn)
{
    QString folder = QDir::cleanPath(QDir(folderIn.isEmpty() ? QDir::homePath() : folderIn).absolutePath());
    // Climbs to the nearest existing folder: if "/home/ann/old" is gone, "/home/ann/old/x" becomes
    // "/home/ann". The test on "/" ends the loop, since the root is its own parent.
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/"))
        folder = QFileInfo(folder).absolutePath();
    m_path = folder;
    m_drive->setCurrentIndex(driveIndexOf(m_path));
    m_folders->clear();
    if (m_path != QLatin1String("/"))
        m_folders->addItem(QStringLiteral(".."));
    m_folders->addItems(QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    refreshFiles();
    // Sent last, so that a listener finds `m_path` and both lists already up to date.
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
            // The user's pick has already moved the chooser; this puts it back on the root of
            // `m_path`, which has not changed.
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
    // `absolutePath` drops the last part of the path ("/home/ann" gives "/home"); this relies on
    // `setPath` storing folders without a trailing slash.
    if (entry == QLatin1String(".."))
        setPath(QFileInfo(m_path).absolutePath());
    else
        setPath(QDir(m_path).absoluteFilePath(entry));
}

void DriveFolderFiles::refreshFiles()
{
    // Clearing also drops the current item, so `currentFile` returns an empty string until another
    // one becomes current.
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
