#pragma once
// `frmDrive`, "Sélection et retouche de la photographie": the user picks the photo file of the
// grid's current person from a drive and folder, assigns it (or clears the person's photo, or sends
// a photo file to the trash), and on the second tab crops it, turns it by quarter turns, shows it
// in grey, chooses its size and format and saves a retouched copy. The pictures live in memory.
#include "photos/picture/ImagePrimitives.h"
#include "photos/forms/PhotoDialogEntry.h"

#include <QDialog>
#include <QImage>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace ombrix {
class DriveFolderFiles;
}

namespace ombrix::photos {

class PhotoBox;

class FrmDrive : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    FrmDrive(const PhotoDialogContext &context, QWidget *parent = nullptr);
    ~FrmDrive() override;

    // Handlers, public so that tests run them as the events do.
    void Form_Load();
    void dibOmbrix_Change();
    void flbOmbrix_Click(int index);
    void Charger_Photo();
    void cmdOK_Click();
    void cmdSuppr_Click();
    void cmdKill_Click();
    void cmdRotDroite_Click();
    void cmdRotGauche_Click();
    void optColor_Click(int index);
    void optFormat_Click(int index);
    void sldDimPic_Change();
    void cmdReset_Click();
    void cmdSauve_Click();
    // The crop, in twips of the left box.
    void picPhoto_MouseDown(Qt::MouseButton button, QPointF p);
    void picPhoto_MouseMove(Qt::MouseButtons buttons, QPointF p);
    void picPhoto_MouseUp(Qt::MouseButton button, QPointF p);

    // Controls (named as the handlers know them).
    DriveFolderFiles *lists() const { return m_lists; }
    QTabWidget *sstRedrawPic = nullptr;
    QLineEdit *txtDir = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSuppr = nullptr;
    QPushButton *cmdKill = nullptr;
    PhotoBox *picPhoto[2] = {};
    QToolButton *cmdRotGauche = nullptr;
    QToolButton *cmdRotDroite = nullptr;
    QRadioButton *optColor[2] = {};
    QRadioButton *optFormat[3] = {};
    QSlider *sldDimPic = nullptr;
    QLabel *lblPixelsPic = nullptr;
    QPushButton *cmdReset = nullptr;
    QGroupBox *fraFormat = nullptr;
    QPushButton *cmdSauve = nullptr;
    QProgressBar *pgbDrive = nullptr;

    // The loaded photo at full size (`picOriginal`) and the working copy of the modified photo
    // (`picHidden`).
    const QImage &picOriginal() const { return m_fullPhoto; }
    const QImage &picHidden() const { return m_hidden; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void build();
    QWidget *buildSelectionTab();
    QWidget *buildRetouchTab();
    int currentRow() const;
    QString folderPath() const;
    void selectFileEntry(int index);
    void showModified(const photo::TurnedPicture &t);
    // The working copy turned by the last step, shown on the right.
    void turnWorkingCopy();
    void writeSizeLabel();
    void saveBoard();
    void Form_Unload();

    PhotoDialogContext m_ctx;
    DriveFolderFiles *m_lists = nullptr;
    QImage m_fullPhoto;
    QImage m_hidden;
    QPointF m_origin; // X_Origine, Y_Origine
    bool m_loading = false;
    bool m_rowJustChanged = false; // the current file changed by the click being handled
    bool m_listArriving = false;   // the file list taking the focus (Tab): its first entry made current, not chosen
    bool m_unloaded = false;
};

} // namespace ombrix::photos
