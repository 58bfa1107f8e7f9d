// The retouch tab of the photo dialog: crop, quarter turns, colours, size, format, reset and save.
#include "photos/forms/FrmDrive.h"

#include "core/routines/PathRoutines.h"
#include "photos/RetouchSave.h"
#include "photos/RetouchState.h"
#include "photos/forms/FrmDriveShared.h"
#include "photos/forms/PhotoBox.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace ombrix::photos {

using namespace drive;
using photo::kTwipsPerPixel;

// Retouch tab.

void FrmDrive::writeSizeLabel() { lblPixelsPic->setText(sizeLabel(retouchState(), sldDimPic->value())); }

// Puts a turned or recoloured picture on the right preview. A result marked too large empties both
// m_hidden and the preview, a null picture leaves them as they were, and any other replaces both.
void FrmDrive::showModified(const photo::TurnedPicture &t)
{
    if (t.tooLarge) {
        // The message must not open under a busy pointer, so one override level is taken off
        // first.
        QApplication::restoreOverrideCursor();
        MsgBox(photo::imageTooLargeMessage(), vbOKOnly);
        // With m_hidden empty, quarter turns and grey do nothing until a crop or the colour option
        // makes a new working copy.
        m_hidden = QImage();
        picPhoto[1]->clearPicture();
        return;
    }
    if (t.picture.isNull())
        return;
    m_hidden = t.picture;
    // The position comes in the photo frame's coordinates, while setPicture wants it from the
    // preview's own corner, so the square's left and top are taken off.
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
    // The left button must be the only one held: with a second button down the rectangle stops
    // following the pointer.
    if (buttons != Qt::LeftButton)
        return;
    // Taking the smaller coordinate and the absolute distance lets the user drag in any direction:
    // from (300, 200) to (100, 500) the selection starts at (100, 200) and measures 200 by 300.
    const QPointF e = clampToPreview(p, picPhoto[0]->sizeTwips());
    picPhoto[0]->setSelection(QRectF(std::min(e.x(), m_origin.x()), std::min(e.y(), m_origin.y()),
                                     std::abs(e.x() - m_origin.x()), std::abs(e.y() - m_origin.y())),
                              true);
}

// Ends a drag: the selection goes into the retouch state, then the right preview is made again
// from that state.
void FrmDrive::picPhoto_MouseUp(Qt::MouseButton button, QPointF p)
{
    if (!picPhoto[0]->hasPicture() || button != Qt::LeftButton)
        return;
    // Under one twip of movement either way is a plain click, not a crop.
    if (std::abs(p.x() - m_origin.x()) < 1 || std::abs(p.y() - m_origin.y()) < 1)
        return;
    picPhoto[1]->setPictureVisible(false);
    RetouchState &s = retouchState();
    // The mouse points are in twips, so the photo's pixel size is turned into twips before the two
    // are compared.
    const QSizeF full(m_fullPhoto.width() * double(kTwipsPerPixel), m_fullPhoto.height() * double(kTwipsPerPixel));
    if (!applyCrop(s, m_origin, p, picPhoto[0]->sizeTwips(), full))
        return;
    writeSizeLabel();
    picPhoto[0]->setSelection(QRectF(), false);
    const QRect crop = cropPixels(s, m_fullPhoto.size());
    const photo::PreviewPlace place = photo::fitInSquare(crop.width(), crop.height(), photo::kRightPreviewLeft);
    // A very thin crop could round to zero pixels on one side, so each side keeps at least one:
    // 0.3 pixel rounds to 0 and becomes 1.
    const QSize shown(std::max(1, int(photo::roundHalfEven(place.width / kTwipsPerPixel))),
                      std::max(1, int(photo::roundHalfEven(place.height / kTwipsPerPixel))));
    // Cut from the full photo, not from the preview already scaled down, so a second crop loses no
    // sharpness.
    m_hidden = m_fullPhoto.copy(crop).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picPhoto[1]->setPicture(m_hidden, placeRect(place, photo::kRightPreviewLeft));
    // The new copy is cut from m_fullPhoto, so grey has to be applied again. This comes after
    // setPicture because optColor_Click(1) reuses the place just set.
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

// Call it after turnRight or turnLeft, since it reads the angle they leave in the state. The
// turned result goes back into m_hidden, so the next turn starts from the copy already turned.
void FrmDrive::turnWorkingCopy()
{
    if (!m_hidden.isNull())
        showModified(photo::Rotate_Picture(m_hidden, retouchState().Angle_Rotation, false));
    if (picPhoto[0]->hasPicture())
        writeSizeLabel();
}

void FrmDrive::optColor_Click(int index)
{
    if (m_fullPhoto.isNull())
        return;
    // Grey throws the colours away, so going back to colour starts from m_fullPhoto and the state.
    // Grey only needs the working copy, whose place on the preview stays the same.
    if (index == 0) {
        showModified(colourPreview(m_fullPhoto, retouchState()));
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
    const QString question = u("Attention ! Avant de sauvegarder cette photographie modifiée,") + crLf()
                             + u("pensez à changer le nom du fichier si vous ne voulez pas") + crLf()
                             + u("écraser le fichier précédent.") + crLf() + crLf()
                             + u("Voulez-vous sauvegarder maintenant cette nouvelle photographie ?");
    // The question opens on its second button, "Non", so a stray Enter doesn't start the save.
    if (MsgBox(question, vbYesNo + vbInformation + vbDefaultButton2, u("Enregistrer photographie")) != vbYes)
        return;
    RetouchSaveRequest request;
    request.fullPhoto = m_fullPhoto;
    request.state = retouchState();
    request.grey = optColor[1]->isChecked();
    request.slider = sldDimPic->value();
    // The number follows the suffix table of optFormat_Click: 0 for .bmp, 1 for .jpg, 2 for .gif,
    // and -1 when no format is chosen.
    request.format = optFormat[0]->isChecked() ? 0 : optFormat[1]->isChecked() ? 1 : optFormat[2]->isChecked() ? 2 : -1;
    request.folder = folderPath();
    request.nameBox = txtDir->text();
    request.progress = [this](int column, int columns) {
        if (column == 0)
            pgbDrive->setRange(0, std::max(0, columns - 1));
        // Redrawing for each column would slow the save: with 200 columns the bar moves at 0, 64,
        // 128, 192 and 199.
        if (column % 64 == 0 || column == columns - 1) {
            pgbDrive->setValue(column);
            windowTurn();
        }
    };
    RetouchSaveResult result;
    {
        // This block ends the job and gives the pointer back before the message boxes below can
        // open.
        BusyCursor busy;
        // The program's windows refuse the keys and clicks that come during the save (none is kept
        // to act once it is over).
        const ProgramJob job;
        if (!job.started())
            return; // asked while another job runs: nothing starts
        result = Enregistrer_Photo(request);
    }
    pgbDrive->setValue(pgbDrive->minimum());
    if (!result.refusal.isEmpty()) {
        MsgBox(result.refusal, vbInformation, u("Enregistrer photographie"));
        return;
    }
    if (!result.written())
        return; // the final resize told the user
    m_loading = true;
    m_lists->refreshFiles();
    m_loading = false;
    fraFormat->hide();
    // Both names are compared in lower case, so the saved file is found in the list however its
    // case is written. Without a match the selection isn't touched here.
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
} // namespace ombrix::photos
