#pragma once
// "Supprimer un visagerie" (frmCorbeille): board files picked in any folder go to the trash; the
// open board cannot be deleted. The dialog stays open after a deletion.
#include "editing/forms/TableDialog.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace ombrix {

class DriveFolderFiles;

class FrmCorbeille : public TableDialog {
    Q_OBJECT
public:
    // `folder`: the folder shown first (the data folder); `currentFile`: the open board.
    FrmCorbeille(const QString &folder, const QString &currentFile, QWidget *parent = nullptr);

    QComboBox *drbOmbrix() const { return m_drive; }
    QListWidget *dibOmbrix() const { return m_folders; }
    QListWidget *flbOBX() const { return m_files; }
    QPushButton *cmdKill() const { return m_kill; }
    QPushButton *cmdCancel() const { return m_close; }
    QString path() const;
    void setPath(const QString &folder);
    void cmdKill_Click();

private:
    DriveFolderFiles *m_lists;
    QString m_current;
    QComboBox *m_drive;
    QListWidget *m_folders, *m_files;
    QPushButton *m_kill, *m_close;
};

} // namespace ombrix
