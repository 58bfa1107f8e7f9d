#pragma once
// The webcam window `frmWebcam`, "Capture de photos à partir d'une webcam": the camera's live picture,
// the save folder and the person, and "Prendre la photo", which saves a still as "<NOM> <Prénom>.jpg",
// records it in the person's `Col4` and, in automatic mode, moves on to the next person.
#include "photos/capture/forms/CaptureForm.h"

#include <memory>

class QStatusBar;

namespace ombrix::capture {
class VideoCapture;
}

namespace ombrix::photos::capture {

class FrmWebcam : public CaptureForm {
    Q_OBJECT
public:
    FrmWebcam(const CaptureContext &context, QWidget *parent = nullptr);
    ~FrmWebcam() override;

    // False when no camera was found (the message was shown): the window is not to be shown.
    bool loaded() const { return m_capture != nullptr; }
    bool photosPrises() const { return m_photosPrises; }
    // The last still taken (null before the first).
    const QImage &still() const { return m_still; }

    void cmdTakePicture_Click();
    void cmdSource_Click();
    void cmdFormatSource_Click();

    QGroupBox *fraPreview = nullptr;
    QPushButton *cmdSource = nullptr;
    QPushButton *cmdFormatSource = nullptr;
    QPushButton *cmdTakePicture = nullptr;
    QLabel *lblCapture = nullptr;   // the camera's name above its picture
    QWidget *capturePreview = nullptr;
    QLabel *picWebcam = nullptr;
    QStatusBar *stbWebcam = nullptr;

protected:
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Cap_Ajuster_Fenetre();
    void Disposer_Apercu_Webcam();
    void photoError(int number, const QString &description, int step, const QString &file);

    std::unique_ptr<ombrix::capture::VideoCapture> m_capture;
    QImage m_still;
    bool m_photosPrises = false;
};

// Opens the window modally over `parent`; without a camera, only the no-camera message shows.
void showWebcamWindow(QWidget *parent, const CaptureContext &context);

} // namespace ombrix::photos::capture
