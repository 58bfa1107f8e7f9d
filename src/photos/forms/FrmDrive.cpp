#include "photos/forms/FrmDrive.h"

#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "persons/PersonGrid.h"
#include "photo/PictureFile.h"
#include "photos/PhotoDialogLogic.h"
#include "photos/RetouchSave.h"
#include "photos/RetouchState.h"
#include "photos/forms/PhotoBox.h"
#include "platform/FlexGrid.h"
#include "platform/Help.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/widgets/DriveFolderFiles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrix::photos {

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
const QString kCrLf = QStringLiteral("\r\n");
using photo::kTwipsPerPixel;

QRectF placeRect(const photo::PreviewPlace &p, double squareLeft)
{
    return QRectF(p.left - squareLeft, p.top - photo::kPreviewTop, p.width, p.height);
}

// Case-insensitive patterns for the photo kinds, since file names on this system keep their case.
QStringList photoPatterns()
{
    return {QStringLiteral("*.[jJ][pP][gG]"), QStringLiteral("*.[bB][mM][pP]"), QStringLiteral("*.[gG][iI][fF]")};
}

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

FrmDrive::FrmDrive(const PhotoDialogContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(photoDialogName());
    setWindowTitle(S("Sélection et retouche de la photographie"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    build();
}

FrmDrive::~FrmDrive() { Form_Unload(); }

void FrmDrive::build()
{
    auto *top = new QVBoxLayout(this);
    m_lists = new DriveFolderFiles(this, photoPatterns());
    m_lists->fileList()->setObjectName(QStringLiteral("flbOmbrix"));
    auto *driveRow = new QHBoxLayout;
    driveRow->addWidget(new QLabel(S("Sélectionnez le lecteur où sont situées les photographies :"), this));
    driveRow->addWidget(m_lists->driveList(), 1);
    top->addLayout(driveRow);
    sstRedrawPic = new QTabWidget(this);
    sstRedrawPic->setObjectName(QStringLiteral("sstRedrawPic"));
    sstRedrawPic->addTab(buildSelectionTab(), S("Sélection de la photographie"));
    sstRedrawPic->addTab(buildRetouchTab(), S("Retouche de la photographie"));
    top->addWidget(sstRedrawPic);

    connect(m_lists, &DriveFolderFiles::pathChanged, this, [this] { dibOmbrix_Change(); });
    m_lists->setUnavailableDriveMessage([](const QString &drive) {
        MsgBox(S("Le périphérique ") + drive + S(" est indisponible.") + kCrLf + S("Veuillez choisir un autre lecteur."),
               vbInformation, S("Ombrix - Périphérique indisponible"));
    });
    // A click loads the file it lands on; a click on the entry already current loads it again.
    connect(m_lists->fileList(), &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading || row < 0)
            return;
        m_rowJustChanged = true;
        flbOmbrix_Click(row);
    });
    connect(m_lists->fileList(), &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const bool again = !m_rowJustChanged;
        m_rowJustChanged = false;
        if (!m_loading && again && item == m_lists->fileList()->currentItem())
            flbOmbrix_Click(m_lists->fileList()->row(item));
    });
}

QWidget *FrmDrive::buildSelectionTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(S("Répertoire :"), page), 0, 0);
    grid->addWidget(new QLabel(S("Fichiers images (*.jpg; *.bmp; *.gif) :"), page), 0, 1);
    m_lists->folderList()->setParent(page);
    m_lists->fileList()->setParent(page);
    grid->addWidget(m_lists->folderList(), 1, 0);
    grid->addWidget(m_lists->fileList(), 1, 1);
    grid->addWidget(new QLabel(S("Nom du fichier image sélectionné :"), page), 2, 0, 1, 2);
    txtDir = new QLineEdit(page);
    txtDir->setObjectName(QStringLiteral("txtDir"));
    grid->addWidget(txtDir, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(S("Copier référence image vers grille"), page);
    cmdSuppr = new QPushButton(S("Supprimer référence image "), page);
    cmdKill = new QPushButton(S("Supprimer photo"), page);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSuppr->setObjectName(QStringLiteral("cmdSuppr"));
    cmdKill->setObjectName(QStringLiteral("cmdKill"));
    cmdKill->setEnabled(false);
    cmdOK->setAutoDefault(false);
    cmdSuppr->setAutoDefault(false);
    cmdKill->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSuppr);
    buttons->addStretch(1);
    buttons->addWidget(cmdKill);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setRowStretch(1, 1);
    connect(cmdOK, &QPushButton::clicked, this, &FrmDrive::cmdOK_Click);
    connect(cmdSuppr, &QPushButton::clicked, this, &FrmDrive::cmdSuppr_Click);
    connect(cmdKill, &QPushButton::clicked, this, &FrmDrive::cmdKill_Click);
    return page;
}

QWidget *FrmDrive::buildRetouchTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    auto *photos = new QGroupBox(S("Visualisation des photographies : "), page);
    auto *pl = new QGridLayout(photos);
    pl->addWidget(new QLabel(S("Sélectionnez sur la photographie originale : "), photos), 0, 0);
    pl->addWidget(new QLabel(S("Photographie modifiée après sélection : "), photos), 0, 1);
    for (int i = 0; i < 2; ++i) {
        picPhoto[i] = new PhotoBox(photos);
        picPhoto[i]->setObjectName(QStringLiteral("picPhoto(%1)").arg(i));
        pl->addWidget(picPhoto[i], 1, i);
    }
    picPhoto[0]->setToolTip(S("Sélectionner à l'aide de la souris (bouton gauche enfoncée) la zone à recadrer"));
    grid->addWidget(photos, 0, 0);

    fraFormat = new QGroupBox(S("Enregistrer image : "), page);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    auto *fl = new QVBoxLayout(fraFormat);
    fl->addWidget(new QLabel(S("Format de l'image :"), fraFormat));
    auto *formats = new QButtonGroup(this);
    const char *formatTexts[] = {"*.bmp", "*.jpg", "*.gif"};
    for (int i = 0; i < 3; ++i) {
        optFormat[i] = new QRadioButton(S(formatTexts[i]), fraFormat);
        formats->addButton(optFormat[i], i);
        fl->addWidget(optFormat[i]);
    }
    formats->setExclusive(false); // none is ticked at first; a click ticks one alone
    connect(formats, &QButtonGroup::idClicked, this, [this](int id) {
        for (int i = 0; i < 3; ++i)
            optFormat[i]->setChecked(i == id);
        optFormat_Click(id);
    });
    fl->addStretch(1);
    cmdSauve = new QPushButton(S("Enregistrer photo"), fraFormat);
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

    auto *work = new QGroupBox(S("Traitement de la photographie :"), page);
    auto *wl = new QHBoxLayout(work);
    auto *rot = new QVBoxLayout;
    rot->addWidget(new QLabel(S("Rotation de l'image :"), work));
    auto *rotButtons = new QHBoxLayout;
    cmdRotGauche = new QToolButton(work);
    cmdRotDroite = new QToolButton(work);
    cmdRotGauche->setText(S("↶ 90°"));
    cmdRotDroite->setText(S("↷ 90°"));
    cmdRotGauche->setToolTip(S("Rotation de 90° vers la gauche"));
    cmdRotDroite->setToolTip(S("Rotation de 90° vers la droite"));
    rotButtons->addWidget(cmdRotGauche);
    rotButtons->addWidget(cmdRotDroite);
    rot->addLayout(rotButtons);
    wl->addLayout(rot);
    connect(cmdRotGauche, &QToolButton::clicked, this, &FrmDrive::cmdRotGauche_Click);
    connect(cmdRotDroite, &QToolButton::clicked, this, &FrmDrive::cmdRotDroite_Click);

    auto *colours = new QVBoxLayout;
    colours->addWidget(new QLabel(S("Couleurs de l'image :"), work));
    optColor[0] = new QRadioButton(S("en couleur"), work);
    optColor[1] = new QRadioButton(S("en niveau de gris"), work);
    optColor[0]->setChecked(true);
    auto *colourGroup = new QButtonGroup(this);
    colourGroup->addButton(optColor[0], 0);
    colourGroup->addButton(optColor[1], 1);
    colours->addWidget(optColor[0]);
    colours->addWidget(optColor[1]);
    wl->addLayout(colours);
    connect(colourGroup, &QButtonGroup::idClicked, this, &FrmDrive::optColor_Click);

    auto *size = new QVBoxLayout;
    size->addWidget(new QLabel(S("Dimensions de l'image modifiée :"), work));
    sldDimPic = new QSlider(Qt::Horizontal, work);
    sldDimPic->setRange(10, 100);
    sldDimPic->setValue(100);
    sldDimPic->setTickInterval(10);
    sldDimPic->setTickPosition(QSlider::TicksBelow);
    sldDimPic->setSingleStep(1);
    sldDimPic->setPageStep(5);
    size->addWidget(sldDimPic);
    lblPixelsPic = new QLabel(noPictureLabel(), work);
    lblPixelsPic->setObjectName(QStringLiteral("lblPixelsPic"));
    size->addWidget(lblPixelsPic);
    wl->addLayout(size, 1);
    connect(sldDimPic, &QSlider::valueChanged, this, &FrmDrive::sldDimPic_Change);

    cmdReset = new QPushButton(S("Annuler modifications"), work);
    cmdReset->setAutoDefault(false);
    wl->addWidget(cmdReset);
    connect(cmdReset, &QPushButton::clicked, this, &FrmDrive::cmdReset_Click);
    grid->addWidget(work, 1, 0, 1, 2);

    connect(picPhoto[0], &PhotoBox::pressed, this, &FrmDrive::picPhoto_MouseDown);
    connect(picPhoto[0], &PhotoBox::moved, this, &FrmDrive::picPhoto_MouseMove);
    connect(picPhoto[0], &PhotoBox::released, this, &FrmDrive::picPhoto_MouseUp);
    return page;
}

int FrmDrive::currentRow() const { return m_ctx.persons ? m_ctx.persons->HfgdOmbrix().Row() : 0; }

QString FrmDrive::folderPath() const { return m_lists->path(); }

void FrmDrive::saveBoard()
{
    if (!m_ctx.persons)
        return;
    QString error;
    if (!m_ctx.persons->board().Sauve_XML(&error) && !m_ctx.persons->board().Fichier_Courant().isEmpty())
        MsgBox(S("Le visagerie n'a pas pu être enregistré dans le fichier ") + m_ctx.persons->board().Fichier_Courant()
                   + QStringLiteral(" : ") + error,
               vbExclamation, S("Ombrix - Enregistrement"));
}

// ---------------------------------------------------------------------------------------------
// Opening, lists and the person's photo.

void FrmDrive::Form_Load()
{
    if (m_ctx.setMenuChecked)
        m_ctx.setMenuChecked(true);
    FlexGridModel *grid = m_ctx.persons ? &m_ctx.persons->HfgdOmbrix() : nullptr;
    const int row = currentRow();
    if (grid && row > 0)
        setWindowTitle(dialogCaption(grid->TextMatrix(row, 0), grid->TextMatrix(row, 1)));
    const QString photo = m_ctx.photoCourante ? *m_ctx.photoCourante : QString();
    QDomDocument *doc = m_ctx.persons ? &m_ctx.persons->board().DocXML() : nullptr;
    const OpeningPlan plan = planOpening(photo, doc ? drivePicDefault(*doc) : QString(), m_ctx.dossierDonnees);
    txtDir->setText(plan.nameBox);
    const QFileInfo start(plan.S);
    m_lists->setPath(start.isDir() && start.isReadable() ? plan.S : m_ctx.dossierDonnees);
    if (doc) {
        setDrivePicDefault(*doc, plan.S);
        saveBoard();
    }
    QStringList entries;
    for (int i = 0; i < m_lists->fileList()->count(); ++i)
        entries << m_lists->fileList()->item(i)->text();
    const int pre = preselectIndex(entries, photo);
    // The folder's own match may have loaded that very entry already.
    if (pre >= 0 && (pre != m_lists->fileList()->currentRow() || m_original.isNull()))
        selectFileEntry(pre);
    retouchState().Angle_Rotation = 0;
    retouchState().Angle_Cumule = 0;
    sstRedrawPic->setCurrentIndex(0);
}

void FrmDrive::selectFileEntry(int index)
{
    QListWidget *files = m_lists->fileList();
    m_loading = true;
    files->setCurrentRow(index);
    m_loading = false;
    m_rowJustChanged = false;
    flbOmbrix_Click(index);
}

void FrmDrive::dibOmbrix_Change()
{
    cmdKill->setEnabled(false);
    if (m_ctx.persons) {
        const int row = currentRow();
        FlexGridModel &grid = m_ctx.persons->HfgdOmbrix();
        const QString photo = row > 0 && row < grid.Rows() ? grid.TextMatrix(row, 4).trimmed() : QString();
        if (!photo.isEmpty()) {
            QStringList entries;
            for (int i = 0; i < m_lists->fileList()->count(); ++i)
                entries << m_lists->fileList()->item(i)->text();
            // Only a file of this very folder is the person's photo.
            const int match = QFileInfo(photo).absolutePath() == folderPath() ? folderMatchIndex(entries, photo) : -1;
            if (match >= 0)
                selectFileEntry(match);
        }
        setDrivePicDefault(m_ctx.persons->board().DocXML(), withSeparator(folderPath()));
    }
}

void FrmDrive::flbOmbrix_Click(int index)
{
    if (index < 0 || index >= m_lists->fileList()->count())
        return;
    Charger_Photo();
}

void FrmDrive::Charger_Photo()
{
    const QString entry = m_lists->currentFile();
    if (entry.isEmpty())
        return;
    const QString path = m_lists->filePath(entry);
    txtDir->setText(entry);
    const int format = formatOfName(path);
    if (format >= 0)
        for (int i = 0; i < 3; ++i)
            optFormat[i]->setChecked(i == format);
    m_original = QImage();
    m_hidden = QImage();
    fraFormat->show();
    cmdKill->setEnabled(true);
    picPhoto[0]->clearPicture();
    picPhoto[1]->clearPicture();
    picPhoto[0]->setSelection(QRectF(), false);
    if (!FileExists(path)) {
        lblPixelsPic->setText(noPictureLabel());
        return;
    }
    photo::LoadedPicture loaded;
    {
        BusyCursor busy;
        loaded = photo::loadPicture(path);
    }
    if (loaded.picture.isNull()) {
        lblPixelsPic->setText(noPictureLabel());
        MsgBox(loaded.error, vbInformation, S("Ombrix - Photographie illisible"));
        return;
    }
    m_original = loaded.picture.convertToFormat(QImage::Format_RGB32);
    RetouchState &s = retouchState();
    resetForPicture(s, m_original.size());
    const photo::PreviewPlace left = photo::fitInSquare(m_original.width(), m_original.height(), photo::kLeftPreviewLeft);
    const QSize shown(std::max(1, int(photo::roundHalfEven(left.width / kTwipsPerPixel))),
                      std::max(1, int(photo::roundHalfEven(left.height / kTwipsPerPixel))));
    m_hidden = m_original.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picPhoto[0]->setPicture(m_hidden, placeRect(left, photo::kLeftPreviewLeft));
    const photo::PreviewPlace right = photo::fitInSquare(m_original.width(), m_original.height(), photo::kRightPreviewLeft);
    picPhoto[1]->setPicture(m_hidden, placeRect(right, photo::kRightPreviewLeft));
    optColor[0]->setChecked(true);
    writeSizeLabel();
}

void FrmDrive::cmdOK_Click()
{
    const QString name = txtDir->text().trimmed();
    const QString path = assignedPath(folderPath(), txtDir->text());
    if (m_ctx.photoCourante)
        *m_ctx.photoCourante = path;
    if (!name.isEmpty() && m_ctx.persons) {
        persons::PersonGrid &pg = *m_ctx.persons;
        FlexGridModel &grid = pg.HfgdOmbrix();
        QDomDocument &doc = pg.board().DocXML();
        setDrivePicDefault(doc, withSeparator(folderPath()));
        const int r = currentRow();
        if (r > 0 && r < grid.Rows()) {
            writePersonPhoto(grid, doc, r, path);
            saveBoard();
            if (m_ctx.setSearchText)
                m_ctx.setSearchText(searchBoxText(m_ctx.searchField ? m_ctx.searchField() : -1, grid.TextMatrix(r, 0),
                                                  grid.TextMatrix(r, 1), m_ctx.searchText ? m_ctx.searchText() : QString()));
            hide();
            pg.Affiche_Miniature_Photo(r);
            grid.setRow(r);
            if (m_ctx.searchName)
                m_ctx.searchName(!m_ctx.searchDownwards || m_ctx.searchDownwards() ? 1 : grid.Rows() - 1);
            if (grid.Row() == 0 && grid.Rows() > 1)
                grid.setRow(1);
            if (m_ctx.setNumPersonne)
                m_ctx.setNumPersonne(grid.Row());
            if (m_ctx.refreshPreview)
                m_ctx.refreshPreview();
        }
    }
    accept();
}

void FrmDrive::cmdSuppr_Click()
{
    if (m_ctx.persons) {
        persons::PersonGrid &pg = *m_ctx.persons;
        FlexGridModel &grid = pg.HfgdOmbrix();
        const int r = currentRow();
        if (r > 0 && r < grid.Rows()) {
            writePersonPhoto(grid, pg.board().DocXML(), r, QString());
            grid.setCellPicture(r, 4, QImage());
            saveBoard();
        }
        if (m_ctx.refreshPreview)
            m_ctx.refreshPreview();
    }
    accept();
}

void FrmDrive::cmdKill_Click()
{
    const QString entry = m_lists->currentFile();
    if (entry.isEmpty())
        return;
    const QString path = m_lists->filePath(entry).trimmed();
    if (!FileExists(path))
        return;
    if (MsgBox(trashQuestion(path), vbYesNo + vbQuestion + vbDefaultButton2, S("Ombrix - Supprimer photo")) != vbYes)
        return;
    QString error;
    if (!Shell::moveToTrash(path, &error)) {
        MsgBox(S("La photographie ") + path + S(" n'a pas pu être mise à la corbeille : ") + error, vbExclamation,
               S("Ombrix - Supprimer photo"));
        return;
    }
    m_loading = true;
    m_lists->refreshFiles();
    m_loading = false;
    cmdKill->setEnabled(false);
    txtDir->clear();
    sldDimPic->blockSignals(true);
    sldDimPic->setValue(100);
    sldDimPic->blockSignals(false);
    lblPixelsPic->setText(noPictureLabel());
    optColor[0]->setChecked(true);
    retouchState().Angle_Rotation = 0;
    retouchState().Angle_Cumule = 0;
    m_original = QImage();
    m_hidden = QImage();
    picPhoto[0]->clearPicture();
    picPhoto[1]->clearPicture();
    picPhoto[0]->setSelection(QRectF(), false);
}

// ---------------------------------------------------------------------------------------------
// Retouch tab.

void FrmDrive::writeSizeLabel() { lblPixelsPic->setText(sizeLabel(retouchState(), sldDimPic->value())); }

void FrmDrive::showModified(const photo::TurnedPicture &t)
{
    if (t.tooLarge) {
        QApplication::restoreOverrideCursor();
        MsgBox(photo::imageTooLargeMessage(), vbOKOnly);
        m_hidden = QImage();
        picPhoto[1]->clearPicture();
        return;
    }
    if (t.picture.isNull())
        return;
    m_hidden = t.picture;
    const QRectF place(t.previewPosTwips.x() - photo::kRightPreviewLeft, t.previewPosTwips.y() - photo::kPreviewTop,
                       t.previewTwips.width(), t.previewTwips.height());
    picPhoto[1]->setPicture(m_hidden, place);
}

void FrmDrive::picPhoto_MouseDown(Qt::MouseButton button, QPointF p)
{
    if (button == Qt::LeftButton)
        m_origin = p;
}

void FrmDrive::picPhoto_MouseMove(Qt::MouseButtons buttons, QPointF p)
{
    picPhoto[0]->unsetCursor();
    if (!picPhoto[0]->hasPicture())
        return;
    picPhoto[0]->setCursor(Qt::CrossCursor);
    if (buttons != Qt::LeftButton)
        return;
    const QPointF e = clampToPreview(p, picPhoto[0]->sizeTwips());
    picPhoto[0]->setSelection(QRectF(std::min(e.x(), m_origin.x()), std::min(e.y(), m_origin.y()),
                                     std::abs(e.x() - m_origin.x()), std::abs(e.y() - m_origin.y())),
                              true);
}

void FrmDrive::picPhoto_MouseUp(Qt::MouseButton button, QPointF p)
{
    if (!picPhoto[0]->hasPicture() || button != Qt::LeftButton)
        return;
    if (std::abs(p.x() - m_origin.x()) < 1 || std::abs(p.y() - m_origin.y()) < 1)
        return;
    picPhoto[1]->setPictureVisible(false);
    RetouchState &s = retouchState();
    const QSizeF full(m_original.width() * double(kTwipsPerPixel), m_original.height() * double(kTwipsPerPixel));
    if (!applyCrop(s, m_origin, p, picPhoto[0]->sizeTwips(), full))
        return;
    writeSizeLabel();
    picPhoto[0]->setSelection(QRectF(), false);
    const QRect crop = cropPixels(s, m_original.size());
    const photo::PreviewPlace place = photo::fitInSquare(crop.width(), crop.height(), photo::kRightPreviewLeft);
    const QSize shown(std::max(1, int(photo::roundHalfEven(place.width / kTwipsPerPixel))),
                      std::max(1, int(photo::roundHalfEven(place.height / kTwipsPerPixel))));
    m_hidden = m_original.copy(crop).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picPhoto[1]->setPicture(m_hidden, placeRect(place, photo::kRightPreviewLeft));
    if (optColor[1]->isChecked())
        optColor_Click(1);
    picPhoto[1]->setPictureVisible(true);
    fraFormat->show();
}

void FrmDrive::sldDimPic_Change()
{
    if (picPhoto[0]->hasPicture())
        writeSizeLabel();
}

void FrmDrive::cmdRotDroite_Click()
{
    turnRight(retouchState());
    turnWorkingCopy();
}

void FrmDrive::cmdRotGauche_Click()
{
    turnLeft(retouchState());
    turnWorkingCopy();
}

void FrmDrive::turnWorkingCopy()
{
    if (!m_hidden.isNull())
        showModified(photo::Rotate_Picture(m_hidden, retouchState().Angle_Rotation, false));
    if (picPhoto[0]->hasPicture())
        writeSizeLabel();
}

void FrmDrive::optColor_Click(int index)
{
    if (m_original.isNull())
        return;
    if (index == 0) {
        showModified(colourPreview(m_original, retouchState()));
    } else if (!m_hidden.isNull()) {
        m_hidden = photo::greyPicture(m_hidden);
        picPhoto[1]->setPicture(m_hidden, picPhoto[1]->place());
    }
}

void FrmDrive::optFormat_Click(int index)
{
    static const char *ext[] = {".bmp", ".jpg", ".gif"};
    if (index >= 0 && index < 3)
        txtDir->setText(Change_Suffixe(txtDir->text(), QLatin1String(ext[index])));
}

void FrmDrive::cmdReset_Click() { Charger_Photo(); }

void FrmDrive::cmdSauve_Click()
{
    if (!picPhoto[0]->hasPicture())
        return;
    const QString question = S("Attention ! Avant de sauvegarder cette photographie modifiée,") + kCrLf
                             + S("pensez à changer le nom du fichier si vous ne voulez pas") + kCrLf
                             + S("écraser le fichier précédent.") + kCrLf + kCrLf
                             + S("Voulez-vous sauvegarder maintenant cette nouvelle photographie ?");
    if (MsgBox(question, vbYesNo + vbInformation, S("Enregistrer photographie")) != vbYes)
        return;
    RetouchSaveRequest request;
    request.original = m_original;
    request.state = retouchState();
    request.grey = optColor[1]->isChecked();
    request.slider = sldDimPic->value();
    request.format = optFormat[0]->isChecked() ? 0 : optFormat[1]->isChecked() ? 1 : optFormat[2]->isChecked() ? 2 : -1;
    request.folder = folderPath();
    request.nameBox = txtDir->text();
    request.progress = [this](int column, int columns) {
        if (column == 0)
            pgbDrive->setRange(0, std::max(0, columns - 1));
        if (column % 64 == 0 || column == columns - 1) {
            pgbDrive->setValue(column);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };
    RetouchSaveResult result;
    {
        BusyCursor busy;
        result = Enregistrer_Photo(request);
    }
    pgbDrive->setValue(pgbDrive->minimum());
    if (!result.refusal.isEmpty()) {
        MsgBox(result.refusal, vbInformation, S("Enregistrer photographie"));
        return;
    }
    if (!result.written())
        return; // the final resize told the user
    m_loading = true;
    m_lists->refreshFiles();
    m_loading = false;
    fraFormat->hide();
    const QString name = Nom_Fichier(result.target).toLower();
    for (int i = 0; i < m_lists->fileList()->count(); ++i)
        if (m_lists->fileList()->item(i)->text().toLower() == name) {
            selectFileEntry(i);
            break;
        }
    sldDimPic->setValue(100);
    pgbDrive->setRange(0, 100);
    pgbDrive->setValue(0);
}

// ---------------------------------------------------------------------------------------------

void FrmDrive::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(1300);
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmDrive::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void FrmDrive::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_ctx.setMenuChecked)
        m_ctx.setMenuChecked(false);
}

void showPhotoDialog(QWidget *parent, const PhotoDialogContext &context)
{
    FrmDrive dialog(context, parent);
    dialog.Form_Load();
    dialog.exec();
}

} // namespace ombrix::photos
