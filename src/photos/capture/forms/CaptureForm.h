#pragma once
// What the webcam window and the camera and scanner import window share as widgets: the save
// folder's frame ("Lecteur :", "Répertoire :", "Nouveau dossier", "Supprimer un dossier"), the person
// box, the mode buttons, the name boxes and the compression slider, over the shared logic of
// CaptureLogic; the closing (the folder remembered, the photo search), and F1.
#include "photos/capture/CaptureLogic.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ombrix {
class DriveFolderFiles;
class FlexGridModel;
} // namespace ombrix

namespace ombrix::photos::capture {

// What the windows use of the main window.
struct CaptureContext {
    FlexGridModel *grid = nullptr; // the person grid (its rows in the grid's order)
    QDomDocument *doc = nullptr;   // the board document (each photo written into its person's `Col4`)
    QString iniPath;               // the settings file
    QString dataFolder;            // `Dossier_Donnees`: the fallback save folder, never deleted
    SearchPicBoard search;         // the photo search at closing
    std::function<void()> retouch; // the photo dialog `frmDrive`, opened after an import
};

class CaptureForm : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    // The controls' texts differ between the windows.
    struct Texts {
        QString modeLabel;   // "Modalité d'enregistrement :"
        QString personLabel; // "Photographier à partir de : "
        QString nameLabel, firstLabel;
        QString iniKey;      // "Path Webcam Save"
        int helpTopic = 0;
        int sliderMax = 90, sliderStart = 60, sliderTick = 10;
        int precision = 5, precisionMax = 5; // the photo search at closing
    };
    CaptureForm(const CaptureContext &context, const Texts &texts, QWidget *parent);

    // The save folder (the folder box's path).
    QString folder() const;
    void setFolder(const QString &folder);
    const PersonWalk &walk() const { return m_walk; }
    // The files of the save folder's tree (`lstPIC_DIR`) and its photos (`flbPic`).
    const QStringList &folderTree() const { return m_tree; }
    const QStringList &folderPhotos() const { return m_photos; }

    void cboPersonne_Click(int position);
    void cboPersonne_Change(const QString &text);
    void optSave_Click(int index);
    void cmdNewDir_Click();
    void cmdKillDir_Click();
    // Reads the save folder's files again.
    void refreshFiles();

    QGroupBox *fraSave = nullptr;
    QPushButton *cmdNewDir = nullptr;
    QPushButton *cmdKillDir = nullptr;
    QLineEdit *txtDossier = nullptr; // the save folder's path, read-only
    QLabel *lblMode = nullptr;
    QRadioButton *optSave[2] = {nullptr, nullptr};
    QLabel *lblPersonne = nullptr;
    QComboBox *cboPersonne = nullptr;
    QLabel *lblSave[2] = {nullptr, nullptr};
    QLineEdit *txtSave[2] = {nullptr, nullptr};
    QLabel *lblCompression = nullptr;
    QSlider *sldCompression = nullptr;
    QLabel *lblCompressionValue = nullptr;

protected:
    DriveFolderFiles *lists() const { return m_lists; }
    // The save folder's frame, and the naming controls laid in a grid (for the window to place).
    QWidget *namingControls();
    // Fills the person list from the grid and selects its first entry.
    void loadPersons();
    // A push button in bold type (the windows' main buttons).
    static QPushButton *boldButton(const QString &text, QWidget *parent, const char *name);
    // Sizes the window at its design size, within the screen's available area.
    void placeOnScreen(const QSize &design);
    // The name boxes shown again from the walk.
    void showNames();
    // After a photo saved: the walk moves on in automatic mode, the end of the list told.
    void advanceWalk();
    // Where a photo for the names of the boxes goes: its file (another person's photo of that name
    // kept, her own replaced; "" with `refusal` set when the names give no file) and the record of the
    // person the list entry stands for (null when none: a name of no listed person, or typed for one
    // of two persons of one name).
    struct PhotoTarget {
        QString file;
        QDomElement record;
        int row = -1;
    };
    PhotoTarget photoTarget(const QString &name, const QString &first, QString *refusal) const;
    // The photo written: its person's record gets it, and the search at closing gives it to her row.
    void givePhoto(const PhotoTarget &target);
    // The closing of both windows: the folder written under its key, then `runSearch` runs the
    // photo search when asked.
    void closing(bool runSearch);
    // Runs the photo search on the save folder (the window hidden meanwhile).
    void searchPhotos();
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
    // Each window's own closing (once).
    virtual void Form_Unload() = 0;

    CaptureContext m_context;
    Texts m_texts;
    PersonWalk m_walk;

private:
    void walkToBoxes();
    DriveFolderFiles *m_lists = nullptr;
    QStringList m_tree, m_photos;
    QMap<int, QString> m_taken; // the photos given, by grid row
    bool m_updating = false;
    bool m_closed = false;
};

} // namespace ombrix::photos::capture
