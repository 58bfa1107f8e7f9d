#pragma once
// The camera and scanner import window `frmAPN`, "Téléchargeur de photos à partir d'un appareil photo
// numérique": images acquired from a scanner or a camera, saved as "<NOM> <Prénom>.jpg" for the persons
// of the list and recorded in each one's `Col4`, turned as chosen (automatic mode) or with the rotate
// buttons and saved with "Enregistrer la photo" (manual mode).
#include "photos/capture/forms/CaptureForm.h"

class QProgressBar;
class QToolButton;

namespace ombrix::photos::capture {

class FrmAPN : public CaptureForm {
    Q_OBJECT
public:
    FrmAPN(const CaptureContext &context, QWidget *parent = nullptr);
    ~FrmAPN() override;

    // A photo was written since the window opened (by "Enregistrer la photo" or by an acquisition in
    // automatic mode): the closing runs the photo search, which gives each photo to its person's
    // row and saves the board file, so that no photo waits for a later save.
    bool photosEnregistrees() const { return m_photosEnregistrees; }
    // The image the rotate buttons turn, and the image shown (the one saved).
    const QImage &currentImage() const { return m_current; }
    const QImage &shownImage() const { return m_shown; }
    // True when the closing question of the last acquisition was answered "Oui".
    bool retouchAsked() const { return m_retouch; }

    void cmdSource_Click();
    void cmdTakePicture_Click();
    void cmdSave_Click();
    void cmdRotGauche_Click() { rotate(3); }
    void cmdRotDroite_Click() { rotate(1); }
    void optSave_Click(int index);

    QGroupBox *fraManipPic = nullptr;
    QPushButton *cmdSource = nullptr;
    QPushButton *cmdTakePicture = nullptr;
    QPushButton *cmdSave = nullptr;
    QGroupBox *fraPreview[2] = {nullptr, nullptr};
    QToolButton *cmdRotGauche = nullptr;
    QToolButton *cmdRotDroite = nullptr;
    QRadioButton *optRot[3] = {nullptr, nullptr, nullptr};
    QLabel *picAPN = nullptr;
    QLabel *lblInfoAPN = nullptr;
    QProgressBar *pgbAPN = nullptr;

protected:
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Saves the shown image for the named person and moves the walk on; false when it could not be
    // saved (said; the walk stays).
    bool Enregistrer_Photo_APN();
    void Disposer_Apercu_APN();
    void rotate(int direction);

    QImage m_current, m_shown;
    bool m_photosEnregistrees = false;
    bool m_acquiring = false;
    bool m_closed = false;
    bool m_retouch = false;
};

// Opens the window modally over `parent`; after an acquisition answered "Oui", the photo dialog.
void showAPNWindow(QWidget *parent, const CaptureContext &context);

} // namespace ombrix::photos::capture
