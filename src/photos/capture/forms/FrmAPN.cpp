/*
 * Runs the import window in which images come from a scanner source, are previewed, turned and
 * saved as JPEG under a person's names. cmdTakePicture_Click hands acquireImages a set of
 * callbacks, through which the acquisition reads the mode and rotation, reports progress, shows
 * images and saves them. The manual save button uses the same saving method, so both ways record
 * the photo and move the walk on alike. m_shown is what is previewed and saved, while m_current is
 * what the rotate buttons turn. The window can be closed during an acquisition: Form_Unload then
 * cancels the source, and the interrupted method leaves the controls alone.
 */
#include "photos/capture/forms/FrmAPN.h"

#include "photos/capture/Acquisition.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"
#include "platform/capture/ScannerSource.h"
#include "platform/windows/ScrollPage.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrix::photos::capture {

namespace {
// A free function, because its result is passed to the base constructor before this window's own
// members exist. The slider settings replace the defaults: positions 0 to 10, starting at 0, with
// a tick at each one.
CaptureForm::Texts apnTexts()
{
    CaptureForm::Texts t;
    t.modeLabel = u("Modalité du chargement :");
    t.personLabel = u("Commencer l'enregistrement à partir de : ");
    t.nameLabel = u("Nom de la personne à enregistrer : ");
    t.firstLabel = u("Prénom de la personne : ");
    t.iniKey = cameraKey();
    t.helpTopic = 3300;
    t.sliderMax = 10;
    t.sliderStart = 0;
    t.sliderTick = 1;
    t.precision = 0;
    t.precisionMax = 10;
    return t;
}
} // namespace

FrmAPN::FrmAPN(const CaptureContext &context, QWidget *parent) : CaptureForm(context, apnTexts(), parent)
{
    setObjectName(QStringLiteral("frmAPN"));
    setWindowTitle(u("Téléchargeur de photos à partir d'un appareil photo numérique"));
    // The wait cursor is pushed here and popped on the constructor's last line; a return added in
    // between would have to restore it too.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    fraManipPic = new QGroupBox(u("Charger des photos : "), this);
    fraManipPic->setObjectName(QStringLiteral("fraManipPic"));
    cmdSource = new QPushButton(u("Choix de la source Twain"), fraManipPic);
    cmdSource->setObjectName(QStringLiteral("cmdSource"));
    cmdTakePicture = boldButton(u("Charger une photo"), fraManipPic, "cmdTakePicture");
    cmdSave = boldButton(u("Enregistrer la photo"), fraManipPic, "cmdSave");
    auto *manip = new QVBoxLayout(fraManipPic);
    manip->addWidget(cmdSource);
    manip->addWidget(namingControls());
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdTakePicture);
    buttons->addWidget(cmdSave);
    manip->addLayout(buttons);

    // Manual mode: the rotate buttons; automatic mode: the rotation of every image.
    for (int i : {0, 1}) {
        fraPreview[i] = new QGroupBox(u("Traitement de l'image : "), this);
        fraPreview[i]->setObjectName(QStringLiteral("fraPreview(%1)").arg(i));
    }
    cmdRotGauche = new QToolButton(fraPreview[0]);
    cmdRotGauche->setObjectName(QStringLiteral("cmdRotGauche"));
    cmdRotGauche->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdRotGauche->setText(u("↺"));
    cmdRotGauche->setToolTip(u("Rotation de 90° vers la gauche"));
    cmdRotDroite = new QToolButton(fraPreview[0]);
    cmdRotDroite->setObjectName(QStringLiteral("cmdRotDroite"));
    cmdRotDroite->setText(u("↻"));
    cmdRotDroite->setToolTip(u("Rotation de 90° vers la droite"));
    for (QToolButton *b : {cmdRotGauche, cmdRotDroite}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        QFont f = b->font();
        // The arrows are text glyphs, so they are enlarged through the font: a 9 point font
        // becomes 15.
        f.setPointSize(f.pointSize() + 6);
        b->setFont(f);
        // The button's text is only an arrow, so the tooltip's wording is what assistive tools get
        // as its name.
        b->setAccessibleName(b->toolTip());
    }
    auto *manual = new QHBoxLayout(fraPreview[0]);
    manual->addWidget(new QLabel(u("Rotation de l'image :"), fraPreview[0]));
    manual->addWidget(cmdRotGauche);
    manual->addWidget(cmdRotDroite);
    manual->addStretch(1);
    auto *autoRot = new QVBoxLayout(fraPreview[1]);
    auto *autoLabel = new QLabel(u("En mode automatique, toutes les photos subiront une rotation :"), fraPreview[1]);
    autoLabel->setWordWrap(true);
    autoRot->addWidget(autoLabel);
    auto *rots = new QHBoxLayout;
    const char *rotTexts[] = {"à gauche", "aucune rotation", "à droite"};
    for (int i = 0; i < 3; ++i) {
        optRot[i] = new QRadioButton(u(rotTexts[i]), fraPreview[1]);
        optRot[i]->setObjectName(QStringLiteral("optRot(%1)").arg(i));
        rots->addWidget(optRot[i]);
    }
    rots->addStretch(1);
    // The index of the checked button is the rotation code handed to the acquisition, and 1 means
    // no rotation. These buttons have another parent than the mode buttons, so the two groups do
    // not uncheck each other.
    optRot[1]->setChecked(true);
    autoRot->addLayout(rots);
    // Matches the automatic mode that the base constructor checked; optSave_Click swaps the two
    // frames later.
    fraPreview[0]->hide();

    picAPN = new QLabel(this);
    picAPN->setObjectName(QStringLiteral("picAPN"));
    picAPN->setAlignment(Qt::AlignCenter);
    // With the Ignored policy the label's size does not follow its pixmap. Otherwise each scaled
    // preview could push the layout, and the layout would in turn ask for a new preview.
    picAPN->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picAPN->setMinimumSize(200, 150);
    lblInfoAPN = new QLabel(u("Enregistrement de l'image. Veuillez patienter ..."), this);
    lblInfoAPN->setObjectName(QStringLiteral("lblInfoAPN"));
    lblInfoAPN->setAlignment(Qt::AlignCenter);
    lblInfoAPN->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblInfoAPN->hide();
    pgbAPN = new QProgressBar(this);
    pgbAPN->setObjectName(QStringLiteral("pgbAPN"));
    // The bar at rest: a real range with value 0. A range of 0 to 0 would make Qt show the moving
    // busy indicator instead.
    pgbAPN->setRange(0, 15000);
    pgbAPN->setValue(0);
    pgbAPN->setTextVisible(false);

    auto *left = new QVBoxLayout;
    left->addWidget(fraSave, 1);
    left->addWidget(fraManipPic);
    left->addWidget(fraPreview[0]);
    left->addWidget(fraPreview[1]);
    auto *right = new QVBoxLayout;
    right->addWidget(picAPN, 1);
    right->addWidget(lblInfoAPN);
    right->addWidget(pgbAPN);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right, 1);

    connect(cmdSource, &QPushButton::clicked, this, &FrmAPN::cmdSource_Click);
    connect(cmdTakePicture, &QPushButton::clicked, this, &FrmAPN::cmdTakePicture_Click);
    connect(cmdSave, &QPushButton::clicked, this, &FrmAPN::cmdSave_Click);
    connect(cmdRotGauche, &QToolButton::clicked, this, &FrmAPN::cmdRotGauche_Click);
    connect(cmdRotDroite, &QToolButton::clicked, this, &FrmAPN::cmdRotDroite_Click);
    // The mode buttons of this window also swap the image frames.
    disconnect(optSave[1], &QRadioButton::clicked, this, nullptr);
    // optSave_Click is not virtual, so the lambdas connected by the base constructor call the base
    // version. They are removed here because the version below calls the base one itself, which
    // would otherwise run twice for a click.
    disconnect(optSave[0], &QRadioButton::clicked, this, nullptr);
    connect(optSave[1], &QRadioButton::clicked, this, [this] { optSave_Click(1); });
    connect(optSave[0], &QRadioButton::clicked, this, [this] { optSave_Click(0); });

    // The folder is read under cameraKey(), the same key that apnTexts gives to closing for
    // writing. The two must stay equal for the folder to be found again next time.
    setFolder(initialSaveFolder(m_context.iniPath, cameraKey(), m_context.dataFolder));
    loadPersons();
    placeOnScreen(QSize(866, 674));
    QApplication::restoreOverrideCursor();
}

FrmAPN::~FrmAPN() = default;

void FrmAPN::optSave_Click(int index)
{
    // The base call updates the walk and the name boxes. Index 0, manual, then shows the rotate
    // buttons and allows cmdSave; index 1 shows the rotation choice and disables cmdSave, as the
    // acquisition has its own way to save through w.saveShown.
    CaptureForm::optSave_Click(index);
    fraPreview[0]->setVisible(index == 0);
    fraPreview[1]->setVisible(index == 1);
    cmdSave->setEnabled(index == 0);
}

void FrmAPN::cmdSource_Click()
{
    chooseScanSource(ombrix::capture::scannerSource());
}

void FrmAPN::cmdTakePicture_Click()
{
    if (m_acquiring)
        return;
    // The acquisition is the program's job: the other windows refuse input while it runs, and this
    // one takes its own ("Annuler", its close, which stop the acquisition).
    const ProgramJob job(this);
    if (!job.started())
        return; // asked while another job runs: nothing starts
    // Set only once the job has started, so the early returns leave nothing to undo. Form_Unload
    // reads this flag to decide whether the source must be cancelled.
    m_acquiring = true;
    cmdTakePicture->setEnabled(false);
    cmdSource->setEnabled(false);
    AcquisitionWindow w;
    // The mode and rotation are read from the buttons whenever the acquisition asks, not copied
    // once at the start. The lambdas may hold this because acquireImages returns before w goes out
    // of scope.
    w.automatic = [this] { return optSave[1]->isChecked(); };
    // The codes are 0 for left, 1 for none and 2 for right. They differ from the numbers that the
    // rotate buttons pass to rotate, 3 for left and 1 for right.
    w.rotation = [this] { return optRot[0]->isChecked() ? 0 : optRot[2]->isChecked() ? 2 : 1; };
    w.progress = [this](int maximum, int value) {
        // A maximum of 0 turns the bar into a busy indicator, for which a value has no meaning, so
        // 0 is set.
        pgbAPN->setRange(0, maximum);
        pgbAPN->setValue(maximum > 0 ? value : 0);
        windowTurn();
    };
    w.show = [this](const QImage &current, const QImage &shown) {
        // Both images are replaced together, so a rotate button pressed next works on the image
        // just received and not on an earlier one.
        m_current = current;
        m_shown = shown;
        Disposer_Apercu_APN();
        windowTurn();
    };
    w.saveShown = [this] { return Enregistrer_Photo_APN(); };
    w.closed = [this] { return m_closed; };
    const AcquisitionResult r = acquireImages(ombrix::capture::scannerSource(), w);
    m_acquiring = false;
    // The window was closed while the images were coming in. Form_Unload has already done the
    // closing work, so the controls are not enabled again and no second closing is started.
    if (m_closed)
        return;
    cmdTakePicture->setEnabled(true);
    cmdSource->setEnabled(true);
    if (pgbAPN->maximum() == 0) // nothing came: the bar stops waiting
        pgbAPN->setRange(0, 15000);
    if (r.retouch) {
        // Stored before accept, which runs the closing and ends exec; showAPNWindow reads the
        // answer after that.
        m_retouch = true;
        accept(); // the window closes before the photo dialog opens
    }
}

void FrmAPN::cmdSave_Click()
{
    // A name of spaces counts as missing. The first name is not checked here, and the
    // acquisition's saves do not pass through this test.
    if (txtSave[0]->text().trimmed().isEmpty()) {
        MsgBox(u("Veuillez saisir un nom avant d'enregistrer la photo."), vbInformation);
        return;
    }
    Enregistrer_Photo_APN();
}

bool FrmAPN::Enregistrer_Photo_APN()
{
    QString refusal;
    const PhotoTarget target = photoTarget(txtSave[0]->text(), txtSave[1]->text(), &refusal);
    const QString file = target.file;
    // An empty file name means the names were refused, with the reason in refusal. Returning here
    // leaves the walk on the same person, so the names can be corrected.
    if (file.isEmpty()) {
        MsgBox(refusal, vbExclamation);
        return false;
    }
    if (!m_shown.isNull()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pgbAPN->hide();
        lblInfoAPN->show();
        windowTurn(); // the label on screen before the photo is written
        QString failure;
        // The error is only noted inside the catch, so that the label, the bar and the cursor are
        // put back on success and failure alike before a message box opens.
        try {
            saveJpeg(m_shown, file, sldCompression->value());
        } catch (const VbError &e) {
            failure = e.description();
        }
        lblInfoAPN->hide();
        pgbAPN->show();
        QApplication::restoreOverrideCursor();
        if (!failure.isEmpty()) {
            MsgBox(u("La sauvegarde a échoué ! disque plein ?\n") + file + u("\n") + failure, vbCritical);
            return false;
        }
        // Set only after the file is written; Form_Unload passes it to closing to decide whether
        // the photo search runs.
        m_photosEnregistrees = true;
        givePhoto(target);
        refreshFiles();
    }
    // Reached after a successful save, and also when there was no image to write. A failed save
    // has returned above, so the walk stays on that person for another try.
    advanceWalk();
    return true;
}

void FrmAPN::rotate(int direction)
{
    // The turn starts from the last result, so presses add up: two to the right make a half turn.
    // A null result, as with no image, changes nothing.
    const QImage turned = turnImage(m_current, direction);
    if (turned.isNull())
        return;
    m_current = turned;
    m_shown = turned;
    Disposer_Apercu_APN();
}

void FrmAPN::Disposer_Apercu_APN()
{
    if (m_shown.isNull()) {
        picAPN->clear();
        return;
    }
    const QSize room = picAPN->size();
    if (room.width() < 1 || room.height() < 1)
        return;
    // Only the preview is scaled; m_shown keeps its full size for saving. A 4000 x 3000 image in a
    // 600 x 600 label is drawn at 600 x 450.
    picAPN->setPixmap(QPixmap::fromImage(m_shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void FrmAPN::resizeEvent(QResizeEvent *event)
{
    CaptureForm::resizeEvent(event);
    // The preview is scaled again from the full image, not from the previous pixmap, so repeated
    // resizing does not blur it.
    Disposer_Apercu_APN();
}

void FrmAPN::Form_Unload()
{
    // This flag belongs to FrmAPN and is separate from the private one that guards done. It is set
    // before the cancel, so the acquisition finds the window closed when it asks through w.closed.
    m_closed = true;
    if (m_acquiring)
        ombrix::capture::scannerSource().cancel();
    m_current = QImage();
    closing(m_photosEnregistrees);
}

void showAPNWindow(QWidget *parent, const CaptureContext &context)
{
    bool retouch = false;
    {
        // The inner block destroys the window before the photo dialog opens, so the answer has to
        // be copied out of it first.
        FrmAPN window(context, parent);
        window.exec();
        retouch = window.retouchAsked();
    }
    if (retouch && context.retouch)
        context.retouch();
}

} // namespace ombrix::photos::capture
