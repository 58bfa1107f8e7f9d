// The photo dialog's controls and their layout.
#include "photos/forms/FrmDrive.h"

#include "photos/RetouchState.h"
#include "photos/forms/FrmDriveShared.h"
#include "photos/forms/PhotoBox.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrix::photos {

using namespace drive;
using photo::kTwipsPerPixel;

// Called by build() once m_lists exists. The page has no parent yet; addTab takes ownership of it.
QWidget *FrmDrive::buildSelectionTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(u("Répertoire :"), page), 0, 0);
    grid->addWidget(new QLabel(u("Fichiers images (*.jpg; *.bmp; *.gif) :"), page), 0, 1);
    // The two lists were made as children of the dialog and move onto this page, while the drive
    // list stays above the tabs.
    m_lists->folderList()->setParent(page);
    m_lists->fileList()->setParent(page);
    grid->addWidget(m_lists->folderList(), 1, 0);
    grid->addWidget(m_lists->fileList(), 1, 1);
    grid->addWidget(new QLabel(u("Nom du fichier image sélectionné :"), page), 2, 0, 1, 2);
    // The box can be edited, and cmdOK_Click reads the name from here and not from the list, so a
    // typed name is assigned as well.
    txtDir = new QLineEdit(page);
    txtDir->setObjectName(QStringLiteral("txtDir"));
    grid->addWidget(txtDir, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(u("Copier référence image vers grille"), page);
    cmdSuppr = new QPushButton(u("Supprimer référence image "), page);
    cmdKill = new QPushButton(u("Supprimer photo"), page);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSuppr->setObjectName(QStringLiteral("cmdSuppr"));
    cmdKill->setObjectName(QStringLiteral("cmdKill"));
    // Stays off until Charger_Photo has an entry to act on; dibOmbrix_Change and cmdKill_Click
    // turn it off again.
    cmdKill->setEnabled(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name box
    // would then press one of them, perhaps assigning or clearing the photo.
    cmdOK->setAutoDefault(false);
    cmdSuppr->setAutoDefault(false);
    cmdKill->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSuppr);
    buttons->addStretch(1);
    buttons->addWidget(cmdKill);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // The row of the two lists takes the spare height.
    grid->setRowStretch(1, 1);
    connect(cmdOK, &QPushButton::clicked, this, &FrmDrive::cmdOK_Click);
    connect(cmdSuppr, &QPushButton::clicked, this, &FrmDrive::cmdSuppr_Click);
    connect(cmdKill, &QPushButton::clicked, this, &FrmDrive::cmdKill_Click);
    return page;
}

// Builds the controls that Charger_Photo fills, so this must have run before a file is loaded. The
// handlers are connected to controls that start with no picture.
QWidget *FrmDrive::buildRetouchTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    auto *photos = new QGroupBox(u("Visualisation des photographies : "), page);
    auto *pl = new QGridLayout(photos);
    pl->addWidget(new QLabel(u("Sélectionnez sur la photographie originale : "), photos), 0, 0);
    pl->addWidget(new QLabel(u("Photographie modifiée après sélection : "), photos), 0, 1);
    // Box 0 shows the original and box 1 the modified photo; Charger_Photo and cmdKill_Click rely
    // on these indexes.
    for (int i = 0; i < 2; ++i) {
        picPhoto[i] = new PhotoBox(photos);
        picPhoto[i]->setObjectName(QStringLiteral("picPhoto(%1)").arg(i));
        pl->addWidget(picPhoto[i], 1, i);
    }
    picPhoto[0]->setToolTip(u("Sélectionner à l'aide de la souris (bouton gauche enfoncée) la zone à recadrer"));
    grid->addWidget(photos, 0, 0);

    fraFormat = new QGroupBox(u("Enregistrer image : "), page);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    auto *fl = new QVBoxLayout(fraFormat);
    fl->addWidget(new QLabel(u("Format de l'image :"), fraFormat));
    auto *formats = new QButtonGroup(this);
    // The order fixes the button ids: 0 for bmp, 1 for jpg, 2 for gif. Charger_Photo uses the
    // result of formatOfName as the same index, so the two have to stay in step.
    const char *formatTexts[] = {"*.bmp", "*.jpg", "*.gif"};
    for (int i = 0; i < 3; ++i) {
        optFormat[i] = new QRadioButton(u(formatTexts[i]), fraFormat);
        formats->addButton(optFormat[i], i);
        fl->addWidget(optFormat[i]);
    }
    formats->setExclusive(false); // none is ticked at first; a click ticks one alone
    // In a group that is not exclusive, clicking the ticked button unticks it. The loop ticks it
    // again and clears the others: for id 1 the three become off, on, off. setChecked does not
    // emit idClicked, so the handler does not call itself.
    connect(formats, &QButtonGroup::idClicked, this, [this](int id) {
        for (int i = 0; i < 3; ++i)
            optFormat[i]->setChecked(i == id);
        optFormat_Click(id);
    });
    fl->addStretch(1);
    cmdSauve = new QPushButton(u("Enregistrer photo"), fraFormat);
    QFont bold = cmdSauve->font();
    bold.setBold(true);
    cmdSauve->setFont(bold);
    cmdSauve->setAutoDefault(false);
    fl->addWidget(cmdSauve);
    pgbDrive = new QProgressBar(fraFormat);
    pgbDrive->setTextVisible(false);
    pgbDrive->setRange(0, 100);
    pgbDrive->setValue(0);
    fl->addWidget(pgbDrive);
    grid->addWidget(fraFormat, 0, 1);
    connect(cmdSauve, &QPushButton::clicked, this, &FrmDrive::cmdSauve_Click);

    auto *work = new QGroupBox(u("Traitement de la photographie :"), page);
    auto *wl = new QHBoxLayout(work);
    auto *rot = new QVBoxLayout;
    rot->addWidget(new QLabel(u("Rotation de l'image :"), work));
    auto *rotButtons = new QHBoxLayout;
    cmdRotGauche = new QToolButton(work);
    cmdRotDroite = new QToolButton(work);
    cmdRotGauche->setText(u("↶ 90°"));
    cmdRotDroite->setText(u("↷ 90°"));
    cmdRotGauche->setToolTip(u("Rotation de 90° vers la gauche"));
    cmdRotDroite->setToolTip(u("Rotation de 90° vers la droite"));
    rotButtons->addWidget(cmdRotGauche);
    rotButtons->addWidget(cmdRotDroite);
    rot->addLayout(rotButtons);
    wl->addLayout(rot);
    connect(cmdRotGauche, &QToolButton::clicked, this, &FrmDrive::cmdRotGauche_Click);
    connect(cmdRotDroite, &QToolButton::clicked, this, &FrmDrive::cmdRotDroite_Click);

    auto *colours = new QVBoxLayout;
    colours->addWidget(new QLabel(u("Couleurs de l'image :"), work));
    optColor[0] = new QRadioButton(u("en couleur"), work);
    optColor[1] = new QRadioButton(u("en niveau de gris"), work);
    optColor[0]->setChecked(true);
    auto *colourGroup = new QButtonGroup(this);
    colourGroup->addButton(optColor[0], 0);
    colourGroup->addButton(optColor[1], 1);
    colours->addWidget(optColor[0]);
    colours->addWidget(optColor[1]);
    wl->addLayout(colours);
    // idClicked answers clicks only, so code can tick "en couleur" without starting the conversion
    // handler.
    connect(colourGroup, &QButtonGroup::idClicked, this, &FrmDrive::optColor_Click);

    auto *size = new QVBoxLayout;
    size->addWidget(new QLabel(u("Dimensions de l'image modifiée :"), work));
    sldDimPic = new QSlider(Qt::Horizontal, work);
    // The range comes before the value: a new slider stops at 99, so setValue(100) placed first
    // would leave it at 99. The lower end of 10 keeps the size from reaching 0.
    sldDimPic->setRange(10, 100);
    sldDimPic->setValue(100);
    sldDimPic->setTickInterval(10);
    sldDimPic->setTickPosition(QSlider::TicksBelow);
    sldDimPic->setSingleStep(1);
    sldDimPic->setPageStep(5);
    size->addWidget(sldDimPic);
    // Starts with the same text that cmdKill_Click and a missing file bring back.
    lblPixelsPic = new QLabel(noPictureLabel(), work);
    lblPixelsPic->setObjectName(QStringLiteral("lblPixelsPic"));
    size->addWidget(lblPixelsPic);
    wl->addLayout(size, 1);
    // Connected after the first setValue, so sldDimPic_Change does not run while the tab is half
    // built. Unlike idClicked, valueChanged also fires when code moves the slider, which is why
    // cmdKill_Click blocks the slider's signals.
    connect(sldDimPic, &QSlider::valueChanged, this, &FrmDrive::sldDimPic_Change);

    cmdReset = new QPushButton(u("Annuler modifications"), work);
    cmdReset->setAutoDefault(false);
    wl->addWidget(cmdReset);
    connect(cmdReset, &QPushButton::clicked, this, &FrmDrive::cmdReset_Click);
    grid->addWidget(work, 1, 0, 1, 2);

    // Only the original's box is connected: the crop is drawn there, and the modified photo takes
    // no mouse input from here.
    connect(picPhoto[0], &PhotoBox::pressed, this, &FrmDrive::picPhoto_MouseDown);
    connect(picPhoto[0], &PhotoBox::moved, this, &FrmDrive::picPhoto_MouseMove);
    connect(picPhoto[0], &PhotoBox::released, this, &FrmDrive::picPhoto_MouseUp);
    return page;
}
} // namespace ombrix::photos
