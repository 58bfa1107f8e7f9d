/*
 * Lets the user choose a photo file for the grid's current person, previews it, and assigns it,
 * clears the person's reference or sends the file to the trash. Choices in the file list lead
 * through flbOmbrix_Click to Charger_Photo, which fills m_fullPhoto and m_hidden and resets the
 * shared retouch state. Three flags, m_loading, m_rowJustChanged and m_listArriving, sort the
 * list's signals so that a file is not loaded twice or without being chosen. Form_Load must run
 * after the constructor and before the dialog is shown. The person grid and the callbacks in m_ctx
 * are optional, so each is tested before use.
 */
#include "photos/forms/FrmDrive.h"

#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "persons/PersonGrid.h"
#include "photos/picture/PictureFile.h"
#include "photos/PhotoDialogLogic.h"
#include "photos/RetouchSave.h"
#include "photos/RetouchState.h"
#include "photos/forms/FrmDriveShared.h"
#include "photos/forms/PhotoBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Shell.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace ombrix::photos {

namespace {
// Raises a flag while a list takes the focus other than by a click (its own focus-in makes its
// first entry current), lowered once that focus-in has run.
class ArrivalWatch : public QObject {
public:
    ArrivalWatch(QObject *parent, bool *arriving) : QObject(parent), m_arriving(arriving) {}
    // Runs before the list handles the event, so the flag is already up when the list makes its
    // first entry current. The queued call waits for the event loop, and thus for the end of this
    // focus-in. Returning false lets the event go on to the list.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            *m_arriving = true;
            bool *arriving = m_arriving;
            QMetaObject::invokeMethod(this, [arriving] { *arriving = false; }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Borrowed, not owned: it points at the dialog's m_listArriving, which the row handler in
    // build() reads.
    bool *m_arriving;
};
} // namespace

using namespace drive;
using photo::kTwipsPerPixel;

namespace {
// Case-insensitive patterns for the photo kinds, since file names on this system keep their case.
QStringList photoPatterns()
{
    // "a.JPG" and "a.Jpg" both match the first pattern; "a.jpeg" matches none of the three.
    return {QStringLiteral("*.[jJ][pP][gG]"), QStringLiteral("*.[bB][mM][pP]"), QStringLiteral("*.[gG][iI][fF]")};
}
} // namespace

FrmDrive::FrmDrive(const PhotoDialogContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(photoDialogName());
    setWindowTitle(u("Sélection et retouche de la photographie"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    build();
}

FrmDrive::~FrmDrive() { Form_Unload(); }

// The order matters: m_lists must exist before buildSelectionTab places its folder and file lists,
// and the signals are connected after the tabs because their handlers use txtDir and cmdKill,
// which the tabs create.
void FrmDrive::build()
{
    auto *top = new QVBoxLayout(this);
    m_lists = new DriveFolderFiles(this, photoPatterns());
    m_lists->fileList()->setObjectName(QStringLiteral("flbOmbrix"));
    auto *driveRow = new QHBoxLayout;
    driveRow->addWidget(new QLabel(u("Sélectionnez le lecteur où sont situées les photographies :"), this));
    driveRow->addWidget(m_lists->driveList(), 1);
    top->addLayout(driveRow);
    sstRedrawPic = new QTabWidget(this);
    sstRedrawPic->setObjectName(QStringLiteral("sstRedrawPic"));
    sstRedrawPic->addTab(buildSelectionTab(), u("Sélection de la photographie"));
    sstRedrawPic->addTab(buildRetouchTab(), u("Retouche de la photographie"));
    top->addWidget(sstRedrawPic);

    connect(m_lists, &DriveFolderFiles::pathChanged, this, [this] { dibOmbrix_Change(); });
    m_lists->setUnavailableDriveMessage([](const QString &drive) {
        MsgBox(u("Le périphérique ") + drive + u(" est indisponible.") + crLf() + u("Veuillez choisir un autre lecteur."),
               vbInformation, u("Ombrix - Périphérique indisponible"));
    });
    // The list taken by Tab makes its first entry current: the user has chosen nothing yet, and a
    // preview (of a file that may not be readable) is not loaded for it.
    m_lists->fileList()->installEventFilter(new ArrivalWatch(m_lists->fileList(), &m_listArriving));
    // A click loads the file it lands on; a click on the entry already current loads it again.
    connect(m_lists->fileList(), &QListWidget::currentRowChanged, this, [this](int row) {
        // Nothing is loaded when the code itself moves the row, when the list has no current row
        // (-1), or when the list has just taken the focus.
        if (m_loading || row < 0 || m_listArriving)
            return;
        // The row changes on the press and itemClicked follows on the release. The flag tells that
        // second handler that this click has already loaded its file.
        m_rowJustChanged = true;
        flbOmbrix_Click(row);
    });
    // The first arrow after Tab chooses the entry made current as the list took the focus (the
    // current row does not change): its preview is loaded then.
    connect(m_lists, &DriveFolderFiles::fileChosen, this, [this](const QString &name) {
        QListWidget *files = m_lists->fileList();
        // Charger_Photo writes the entry's name into txtDir, so a different name there means this
        // entry has not been loaded yet.
        if (!m_loading && files->currentItem() && files->currentItem()->text() == name && txtDir->text() != name)
            flbOmbrix_Click(files->currentRow());
    });
    connect(m_lists->fileList(), &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const bool again = !m_rowJustChanged;
        m_rowJustChanged = false;
        if (!m_loading && again && item == m_lists->fileList()->currentItem())
            flbOmbrix_Click(m_lists->fileList()->row(item));
    });
}

// Returns 0 when there is no grid; callers go on only with a row above 0, so 0 serves as "no
// person".
int FrmDrive::currentRow() const { return m_ctx.persons ? m_ctx.persons->HfgdOmbrix().Row() : 0; }

QString FrmDrive::folderPath() const { return m_lists->path(); }

// A failed save is reported only if the board has a current file; a board that was never given one
// fails silently.
void FrmDrive::saveBoard()
{
    if (!m_ctx.persons)
        return;
    QString error;
    if (!m_ctx.persons->board().saveFile(&error) && !m_ctx.persons->board().Fichier_Courant().isEmpty())
        MsgBox(u("Le visagerie n'a pas pu être enregistré dans le fichier ") + m_ctx.persons->board().Fichier_Courant()
                   + QStringLiteral(" : ") + error,
               vbExclamation, u("Ombrix - Enregistrement"));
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
    const QString photo = m_ctx.currentPhoto ? *m_ctx.currentPhoto : QString();
    QDomDocument *doc = m_ctx.persons ? &m_ctx.persons->board().DocXML() : nullptr;
    const OpeningPlan plan = planOpening(photo, doc ? drivePicDefault(*doc) : QString(), m_ctx.dataDir);
    // Filled before setPath, since a change of path can reach Charger_Photo through
    // dibOmbrix_Change, and the name written there has to be the one that stays.
    txtDir->setText(plan.nameBox);
    const QFileInfo start(plan.S);
    // Falls back to the data folder when the planned one is missing, is not a folder or cannot be
    // read.
    m_lists->setPath(start.isDir() && start.isReadable() ? plan.S : m_ctx.dataDir);
    if (doc) {
        // Stored after setPath because dibOmbrix_Change writes the folder shown into the same
        // setting.
        setDrivePicDefault(*doc, plan.S);
        saveBoard();
    }
    QStringList entries;
    for (int i = 0; i < m_lists->fileList()->count(); ++i)
        entries << m_lists->fileList()->item(i)->text();
    // The person's own photo first, the file her cell names in the folder shown (a file whose
    // name holds hers, "a_martin.jpg" for "martin.jpg", is another's); else a file of her name.
    const int own = QFileInfo(photo).absolutePath() == folderPath() ? folderMatchIndex(entries, photo) : -1;
    const int pre = own >= 0 ? own : preselectIndex(entries, photo);
    // The folder's own match may have loaded that very entry already.
    if (pre >= 0 && (pre != m_lists->fileList()->currentRow() || m_fullPhoto.isNull()))
        selectFileEntry(pre);
    // The angles are kept outside the dialog, so those of an earlier opening could still be there.
    retouchState().Angle_Rotation = 0;
    retouchState().Angle_Cumule = 0;
    sstRedrawPic->setCurrentIndex(0);
}

// m_loading silences the row handler during setCurrentRow, and the file is then loaded by one
// direct call. That call is needed even when the row is already current, as no signal comes then.
// Clearing m_rowJustChanged makes the next click on this entry count as a repeat.
void FrmDrive::selectFileEntry(int index)
{
    QListWidget *files = m_lists->fileList();
    m_loading = true;
    files->setCurrentRow(index);
    m_loading = false;
    m_rowJustChanged = false;
    flbOmbrix_Click(index);
}

// The trash button goes off until a file of the new folder is loaded; selectFileEntry turns it on
// again through Charger_Photo. Unlike Form_Load, there is no fallback to a file that merely
// resembles the person's name. The new default folder is set in the document only; it reaches the
// disk at the next saveBoard.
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

// Takes the entry current in the list, not an index, so callers must have moved the row first. The
// name and the format ticks are set even if the picture then turns out to be missing or
// unreadable.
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
    // Emptied before anything can fail, so that the previous picture does not stay behind under
    // the new file's name.
    m_fullPhoto = QImage();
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
        // Said in the preview, where the picture would be, and to a screen reader: a box would take
        // the focus from the list the user walks, for a file merely passed over.
        lblPixelsPic->setText(u("Photographie illisible"));
        lblPixelsPic->setToolTip(loaded.error);
        KeyboardAccess::announce(u("Photographie illisible : ") + loaded.error);
        return;
    }
    lblPixelsPic->setToolTip(QString());
    // Gives one 32-bit layout whatever the file held; transparency is dropped.
    m_fullPhoto = loaded.picture.convertToFormat(QImage::Format_RGB32);
    RetouchState &s = retouchState();
    resetForPicture(s, m_fullPhoto.size());
    const photo::PreviewPlace left = photo::fitInSquare(m_fullPhoto.width(), m_fullPhoto.height(), photo::kLeftPreviewLeft);
    // The fitted size is in twips and the image needs pixels. A side of a very thin photo that
    // rounds to 0 is raised to 1, since scaling to an empty size gives a null image.
    const QSize shown(std::max(1, int(photo::roundHalfEven(left.width / kTwipsPerPixel))),
                      std::max(1, int(photo::roundHalfEven(left.height / kTwipsPerPixel))));
    // The proportions are already in the fitted size, so the ratio is not applied again. Both
    // boxes start from this one copy.
    m_hidden = m_fullPhoto.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picPhoto[0]->setPicture(m_hidden, placeRect(left, photo::kLeftPreviewLeft));
    const photo::PreviewPlace right = photo::fitInSquare(m_fullPhoto.width(), m_fullPhoto.height(), photo::kRightPreviewLeft);
    picPhoto[1]->setPicture(m_hidden, placeRect(right, photo::kRightPreviewLeft));
    // Ticking from code does not emit the group's idClicked, so optColor_Click does not run here.
    optColor[0]->setChecked(true);
    writeSizeLabel();
}

void FrmDrive::cmdOK_Click()
{
    // Only a name that is not blank reaches the grid and the board. With a blank one, currentPhoto
    // is still written and the dialog closes.
    const QString name = txtDir->text().trimmed();
    const QString path = assignedPath(folderPath(), txtDir->text());
    if (m_ctx.currentPhoto)
        *m_ctx.currentPhoto = path;
    if (!name.isEmpty() && m_ctx.persons) {
        persons::PersonGrid &pg = *m_ctx.persons;
        FlexGridModel &grid = pg.HfgdOmbrix();
        QDomDocument &doc = pg.board().DocXML();
        setDrivePicDefault(doc, withSeparator(folderPath()));
        const int r = currentRow();
        if (r > 0 && r < grid.Rows()) {
            // The document is changed before saveBoard, which writes it to disk. For a row outside
            // 1 to Rows() - 1 nothing is written.
            writePersonPhoto(grid, doc, r, path);
            saveBoard();
            if (m_ctx.setSearchText)
                m_ctx.setSearchText(searchBoxText(m_ctx.searchField ? m_ctx.searchField() : -1, grid.TextMatrix(r, 0),
                                                  grid.TextMatrix(r, 1), m_ctx.searchText ? m_ctx.searchText() : QString()));
            hide();
            pg.Affiche_Miniature_Photo(r);
            grid.setRow(r);
            // The name search runs from her own row, which it finds first: from the top it would stop
            // on the first person of her name. The grid stays on her row in any case.
            if (m_ctx.searchName)
                m_ctx.searchName(r);
            // The search may have moved the current row; it is put back before the person's number
            // and the preview are refreshed.
            if (grid.Row() != r)
                grid.setRow(r);
            if (m_ctx.setPersonNumber)
                m_ctx.setPersonNumber(grid.Row());
            if (m_ctx.refreshPreview)
                m_ctx.refreshPreview();
        }
    }
    accept();
}

// Removes the reference and leaves the file on disk alone: an empty path goes into the person's
// row and the thumbnail in column 4 is cleared. With no valid row the dialog simply closes.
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
    // The second button, No, is the default, so pressing Enter at once keeps the file.
    if (MsgBox(trashQuestion(path), vbYesNo + vbQuestion + vbDefaultButton2, u("Ombrix - Supprimer photo")) != vbYes)
        return;
    QString error;
    if (!Shell::moveToTrash(path, &error)) {
        MsgBox(u("La photographie ") + path + u(" n'a pas pu être mise à la corbeille : ") + error, vbExclamation,
               u("Ombrix - Supprimer photo"));
        return;
    }
    // Refilling the list can change its current row; m_loading prevents a neighbouring file from
    // being loaded in place of the one removed.
    m_loading = true;
    m_lists->refreshFiles();
    m_loading = false;
    cmdKill->setEnabled(false);
    txtDir->clear();
    // The slider reports changes made by code too, so it is silenced to keep sldDimPic_Change from
    // working on the picture about to be dropped.
    sldDimPic->blockSignals(true);
    sldDimPic->setValue(100);
    sldDimPic->blockSignals(false);
    lblPixelsPic->setText(noPictureLabel());
    optColor[0]->setChecked(true);
    retouchState().Angle_Rotation = 0;
    retouchState().Angle_Cumule = 0;
    m_fullPhoto = QImage();
    m_hidden = QImage();
    picPhoto[0]->clearPicture();
    picPhoto[1]->clearPicture();
    picPhoto[0]->setSelection(QRectF(), false);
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

// Accepting and rejecting both end here, so the menu is unticked however the user closes the
// dialog.
void FrmDrive::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

// Reached from done and again from the destructor; m_unloaded makes the second call do nothing.
// The destructor covers a dialog that was built but never run.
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
