/*
 * Shows the camera's live picture, takes a still, saves it as a JPEG for the current person and
 * moves the walk on. The constructor builds the controls first and opens the camera next; with no
 * camera it stops there, m_capture stays null and showWebcamWindow does not run the window. The
 * button handlers use m_capture untested, so they need a loaded window. A photo goes from the name
 * fields through photoTarget, grabStill and saveJpeg to givePhoto, and m_photosPrises then tells
 * Form_Unload to ask about assigning the photos.
 */
#include "photos/capture/forms/FrmWebcam.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"
#include "platform/capture/VideoCapture.h"
#include "platform/windows/ScrollPage.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ombrix::photos::capture {

namespace {
// The base constructor receives these values before the window's own members exist, hence a free
// function and not a method.
CaptureForm::Texts webcamTexts()
{
    CaptureForm::Texts t;
    t.modeLabel = u("Modalité d'enregistrement :");
    t.personLabel = u("Photographier à partir de : ");
    t.nameLabel = u("Nom : ");
    t.firstLabel = u("Prénom : ");
    t.iniKey = webcamKey();
    t.helpTopic = 3200;
    t.sliderMax = 90;
    t.sliderStart = 60;
    t.sliderTick = 10;
    t.precision = 5;
    t.precisionMax = 5;
    return t;
}

QString noCamera()
{
    return u("Aucune caméra n'a été détectée.\nVeuillez vérifier qu'une caméra prise en charge est correctement\n")
           + u("installée, et connectée.");
}
} // namespace

FrmWebcam::FrmWebcam(const CaptureContext &context, QWidget *parent) : CaptureForm(context, webcamTexts(), parent)
{
    setObjectName(QStringLiteral("frmWebcam"));
    setWindowTitle(u("Capture de photos à partir d'une webcam"));

    fraPreview = new QGroupBox(u("Nom et paramètre du fichier : "), this);
    fraPreview->setObjectName(QStringLiteral("fraPreview"));
    cmdSource = boldButton(u("Paramètres source"), fraPreview, "cmdSource");
    cmdFormatSource = boldButton(u("Format source"), fraPreview, "cmdFormatSource");
    cmdTakePicture = boldButton(u("Prendre la photo"), fraPreview, "cmdTakePicture");
    auto *naming = new QVBoxLayout(fraPreview);
    naming->addWidget(namingControls());
    auto *video = new QHBoxLayout;
    video->addWidget(cmdSource);
    video->addWidget(cmdFormatSource);
    naming->addLayout(video);
    naming->addWidget(cmdTakePicture);

    picWebcam = new QLabel(this);
    picWebcam->setObjectName(QStringLiteral("picWebcam"));
    picWebcam->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picWebcam->setMinimumSize(160, 120);
    // With Ignored, the pixmap's size does not count in the layout. Otherwise the label would ask
    // for room for the photo last scaled into it, and the window could not be made smaller again.
    picWebcam->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    stbWebcam = new QStatusBar(this);
    stbWebcam->setObjectName(QStringLiteral("stbWebcam"));
    stbWebcam->setSizeGripEnabled(false);
    lblCapture = new QLabel(this);
    lblCapture->setObjectName(QStringLiteral("lblCapture"));

    auto *left = new QVBoxLayout;
    left->addWidget(fraSave, 1);
    left->addWidget(fraPreview);
    // Only the camera's name goes in here; the preview and the last photo join the column once a
    // camera has opened.
    auto *right = new QVBoxLayout;
    right->addWidget(lblCapture);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(columns, 1);
    main->addWidget(stbWebcam);

    connect(cmdTakePicture, &QPushButton::clicked, this, &FrmWebcam::cmdTakePicture_Click);
    connect(cmdSource, &QPushButton::clicked, this, &FrmWebcam::cmdSource_Click);
    connect(cmdFormatSource, &QPushButton::clicked, this, &FrmWebcam::cmdFormatSource_Click);

    // The camera first: without one, the window does not open.
    m_capture = ombrix::capture::openVideoCapture();
    if (!m_capture) {
        MsgBox(noCamera(), vbCritical);
        return;
    }
    connect(m_capture.get(), &ombrix::capture::VideoCapture::statusText, stbWebcam,
            [this](const QString &t) { stbWebcam->showMessage(t); });
    // Connected before the preview exists: Cap_Ajuster_Fenetre returns at once while
    // capturePreview is null, and the direct call below gives the first size.
    connect(m_capture.get(), &ombrix::capture::VideoCapture::imageSizeChanged, this, [this] { Cap_Ajuster_Fenetre(); });
    lblCapture->setText(m_capture->driverName());
    capturePreview = m_capture->createPreview(this);
    right->addWidget(capturePreview, 0, Qt::AlignLeft);
    right->addWidget(new QLabel(u("Dernière photo prise :"), this));
    right->addWidget(picWebcam, 1);
    Cap_Ajuster_Fenetre();

    setFolder(initialSaveFolder(m_context.iniPath, webcamKey(), m_context.dataFolder));
    loadPersons();
    placeOnScreen(QSize(800, 853));
}

// Defined here, where VideoCapture is a complete type: the header only declares it, and unique_ptr
// needs the full definition to delete it.
FrmWebcam::~FrmWebcam() = default;

// The width is fixed and the height is worked out from the camera's image size, so this must run
// again whenever the source or the format changes.
void FrmWebcam::Cap_Ajuster_Fenetre()
{
    if (!capturePreview)
        return;
    capturePreview->setFixedSize(ombrix::capture::kPreviewWidth, ombrix::capture::previewHeight(m_capture->imageSize()));
}

// Scales from m_still and not from the pixmap shown, so repeated resizing does not blur the photo
// further. The proportions are kept: a 640 x 480 still in a 300 x 150 label is shown at 200 x 150.
void FrmWebcam::Disposer_Apercu_Webcam()
{
    if (m_still.isNull()) {
        picWebcam->clear();
        return;
    }
    const QSize room = picWebcam->size();
    if (room.width() < 1 || room.height() < 1)
        return;
    picWebcam->setPixmap(QPixmap::fromImage(m_still.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void FrmWebcam::resizeEvent(QResizeEvent *event)
{
    CaptureForm::resizeEvent(event);
    Disposer_Apercu_Webcam();
}

void FrmWebcam::photoError(int number, const QString &description, int step, const QString &file)
{
    MsgBox(u("Erreur n°%1 (%2) \nà la ligne %3 du module frmWebcam.\nChemin d'acés : %4\nNom fichier : %5")
               .arg(number)
               .arg(description)
               .arg(step)
               .arg(folder(), file),
           vbCritical);
}

// A blank or refused name, a busy program, a failed still and a failed save each return before
// givePhoto and advanceWalk, so the same person stays current and the photo can be taken again.
void FrmWebcam::cmdTakePicture_Click()
{
    const QString name = txtSave[0]->text(), first = txtSave[1]->text();
    if (name.trimmed().isEmpty()) {
        MsgBox(u("Veuillez saisir un nom avant de prendre la photo."), vbInformation);
        return;
    }
    QString refusal;
    const PhotoTarget target = photoTarget(name, first, &refusal);
    const QString file = target.file;
    if (file.isEmpty()) {
        MsgBox(refusal, vbExclamation);
        return;
    }
    // Declared outside the block because the job must end at the closing brace, before a message
    // box opens, while the image is still needed afterwards.
    ombrix::capture::StillResult still;
    {
        // The still is awaited as the program's job: the windows refuse input meanwhile.
        const ProgramJob job;
        if (!job.started())
            return; // asked while another job runs: nothing starts
        // This cursor outlasts the block, so each way out below has to restore it once.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cmdTakePicture->setEnabled(false);
        still = m_capture->grabStill(ombrix::capture::stillTimeoutMs());
        cmdTakePicture->setEnabled(true);
    }
    if (!still.ok()) {
        QApplication::restoreOverrideCursor();
        // Dividing by 1000.0 keeps the fraction: a limit of 2500 ms reads "2,5" in French, where
        // whole-number division would give 2.
        const QString why = still.timedOut
                                ? u("La caméra n'a fourni aucune image dans les %1 secondes.")
                                      .arg(QLocale(QLocale::French).toString(ombrix::capture::stillTimeoutMs() / 1000.0))
                                : u("La caméra a signalé une erreur : ") + still.error;
        MsgBox(why + u("\nAucune photo n'a été enregistrée. Vérifiez la caméra, puis reprenez la photo."), vbCritical);
        return; // the walk stays on this person
    }
    try {
        saveJpeg(still.image, file, sldCompression->value());
    } catch (const VbError &e) {
        QApplication::restoreOverrideCursor();
        photoError(e.number(), e.description(), 7, file);
        return;
    }
    // Kept only once the save has succeeded, so a still that could not be written does not replace
    // the last one.
    m_still = still.image;
    // The target was worked out for the person current at the click, so it is recorded before
    // advanceWalk can change the person.
    givePhoto(target);
    m_photosPrises = true;
    QApplication::restoreOverrideCursor();
    advanceWalk();
    Disposer_Apercu_Webcam();
    refreshFiles();
}

// Another source can have another driver, so the name is read again along with the size; a new
// format needs the size alone.
void FrmWebcam::cmdSource_Click()
{
    if (ombrix::capture::askSource(*m_capture)) {
        lblCapture->setText(m_capture->driverName());
        Cap_Ajuster_Fenetre();
    }
}

void FrmWebcam::cmdFormatSource_Click()
{
    if (ombrix::capture::askFormat(*m_capture))
        Cap_Ajuster_Fenetre();
}

void FrmWebcam::Form_Unload()
{
    if (!m_capture)
        return;
    // Done before the question, whose box runs its own event loop while it waits for an answer.
    m_capture->releaseCallbacks();
    // The question is asked only if a photo was saved; otherwise `&&` stops early and closing
    // receives false.
    const bool ask = m_photosPrises
                     && MsgBox(u("Souhaitez-vous affecter maintenant aux personnes de la grille les photos prises ?"),
                               vbYesNo | vbQuestion | vbDefaultButton1)
                            == vbYes;
    closing(ask);
}

void showWebcamWindow(QWidget *parent, const CaptureContext &context)
{
    FrmWebcam window(context, parent);
    if (!window.loaded())
        return;
    window.exec();
}

} // namespace ombrix::photos::capture
