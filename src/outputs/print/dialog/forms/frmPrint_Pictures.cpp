// The print dialog's pictures: the title picture, the logo and the category images.
#include "core/routines/PathRoutines.h"
#include "outputs/tabs/CategoryImages.h"
#include "outputs/tabs/forms/ImageGridView.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"
#include "platform/pictures/UprightPhoto.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace ombrix::printdialog {

using namespace outputtabs::form;

// Sizes arrive in twips and are turned into pixels at 15 twips each, so the title's 5835 x 855
// gives a limit of 389 x 57 pixels. qMax keeps both sides at 1 or more. The result tells the
// caller whether the box now holds the new picture, and callers store a path only after true.
bool frmPrint::showImage(QLabel *box, const QString &path, QSize areaTwips)
{
    // The picture upright, as it prints, at the box's height in its own proportions, narrowed to
    // the box's width limit (the height then following); a picture that cannot be read leaves the
    // box as it was.
    const QSize limit(qMax(1, areaTwips.width() / 15), qMax(1, areaTwips.height() / 15));
    // An empty path and a missing file give the same null image as an unreadable file, so the one
    // test below covers all three.
    const QImage shown = path.isEmpty() || !FileExists(path) ? QImage() : readUprightPhotoWithin(path, limit);
    if (shown.isNull())
        return false;
    box->setPixmap(QPixmap::fromImage(shown));
    return true;
}

// Asks for a title picture, shows it and, only once it could be read, records its path in the base
// settings and in the board. Cancelling the file dialog returns before the box is cleared, so the
// current picture stays.
void frmPrint::picTitre_Click()
{
    QString stored;
    if (m_ctx.doc)
        stored = m_ctx.doc->elementsByTagName(QStringLiteral("PRINTPicTitle")).item(0).toElement().text();
    // The file dialog opens in the folder of the picture already stored when that file exists,
    // otherwise in the data folder.
    const QString start = FileExists(stored) ? Chemin_Fichier(stored) : m_ctx.dataFolder;
    const QString path = CommonDialog::getOpenFileName(QString(), start, QStringLiteral("Fichiers image (*.jpg)"));
    if (path.isEmpty())
        return;
    picTitre->clear();
    if (!FileExists(path))
        return;
    if (!showImage(picTitre, path, QSize(5835, 855))) {
        MsgBox(QStringLiteral("Votre image au format jpeg n'est pas correcte.\r\nVeuillez retoucher cette image avec un "
                              "logiciel de traitement d'images."),
               vbInformation, QStringLiteral("Ombrix - Erreur sur format d'image"));
        return;
    }
    m_base.picTitre = path.trimmed();
    setStoredText(QStringLiteral("PRINTPicTitle"), path.trimmed());
    m_ctx.saveBoard();
    // Redrawn last, because the preview takes the picture's size from the pixmap through images()
    // and should see the new one.
    PRINT_Actualiser_Apercu();
}

// Empties the box, the base setting and the board's stored text together, so that none of the
// three still names the removed picture, then saves and redraws.
void frmPrint::cmdKillPicTitre_Click()
{
    picTitre->clear();
    m_base.picTitre.clear();
    setStoredText(QStringLiteral("PRINTPicTitle"), QString());
    m_ctx.saveBoard();
    PRINT_Actualiser_Apercu();
}

// Works like the title picture, but the path is an attribute of the PRINTLogo element instead of
// its text, and .bmp and .gif files are offered too.
void frmPrint::picLogo_Click()
{
    QDomElement logo;
    if (m_ctx.doc)
        logo = m_ctx.doc->elementsByTagName(QStringLiteral("PRINTLogo")).item(0).toElement();
    const QString stored = logo.attribute(QStringLiteral("PRINTLogo_Path"));
    const QString start = FileExists(stored) ? Chemin_Fichier(stored) : m_ctx.dataFolder;
    const QString path = CommonDialog::getOpenFileName(QString(), start,
                                                       QStringLiteral("Fichiers image (*.bmp *.jpg *.gif)"));
    // showImage runs only when a path was chosen, and nothing below is reached unless the logo box
    // was filled.
    if (path.isEmpty() || !showImage(picLogo, path, QSize(1995, 1035)))
        return; // a file that is no picture leaves the logo as it was
    cmdRAZLogo->setVisible(!picLogo->pixmap().isNull());
    m_base.Chemin_Logo = path.trimmed();
    // A board without a PRINTLogo element gets none created here; the path is then held by m_base
    // alone.
    if (!logo.isNull())
        logo.setAttribute(QStringLiteral("PRINTLogo_Path"), path.trimmed());
    PRINT_Actualiser_Apercu();
}

// The reset button goes with the picture, since it is offered only while a logo is shown. The
// element stays in the document with an empty path.
void frmPrint::cmdKillLogo_Click()
{
    picLogo->clear();
    cmdRAZLogo->hide();
    m_base.Chemin_Logo.clear();
    if (m_ctx.doc) {
        QDomElement logo = m_ctx.doc->elementsByTagName(QStringLiteral("PRINTLogo")).item(0).toElement();
        if (!logo.isNull())
            logo.setAttribute(QStringLiteral("PRINTLogo_Path"), QString());
    }
    PRINT_Actualiser_Apercu();
}

// Gives the preview the pixel sizes of the pixmaps in the two boxes, already reduced by showImage.
// They carry the pictures' proportions, not their printed sizes. An empty box leaves its entry at
// the default.
PrintPreviewPictures frmPrint::images() const
{
    PrintPreviewPictures p;
    if (!picLogo->pixmap().isNull())
        p.logo = QSizeF(picLogo->pixmap().size());
    if (!picTitre->pixmap().isNull())
        p.title = QSizeF(picTitre->pixmap().size());
    return p;
}

// ---- "9 - Images" ----

void frmPrint::cboImages_Click()
{
    outputtabs::fillImageGrid(flgImages, *flgImagesModel, cmdRAZ, m_ctx.doc, cboImages->currentIndex(),
                                    cboImages->currentText());
}

// A click on any data row selects it and places the reset button; only a click in column 1 goes on
// to choose a picture. Row 0 and rows past the end just hide the button.
void frmPrint::flgImages_Click(int row, int col)
{
    FlexGridModel &g = *flgImagesModel;
    if (row < 1 || row >= g.Rows()) {
        cmdRAZ->hide();
        return;
    }
    // cmdRAZ_Click reads this row back to know which picture to remove, so it must be set before
    // the button is shown.
    g.setRow(row);
    g.setCol(1);
    // Called before the file dialog and again after an assignment, because the button shows only
    // when column 1 holds a path and that text changes in between. It sits left of the cell,
    // stopped at the grid's left edge.
    auto placeRaz = [this, row, &g] {
        const QRect cell = flgImages->visualRect(flgImagesModel->index(row, 1));
        cmdRAZ->move(qMax(0, cell.left() - cmdRAZ->width()), cell.top());
        cmdRAZ->setVisible(!g.TextMatrix(row, 1).isEmpty());
    };
    placeRaz();
    if (col != 1)
        return;
    const QString category = cboImages->currentText();
    const QString value = g.TextMatrix(row, 0);
    const QString path = CommonDialog::getOpenFileName(QString(), QString(), QStringLiteral("Fichiers image (*.jpg)"));
    if (path.isEmpty() || category.isEmpty())
        return;
    g.setTextMatrix(row, 1, path);
    g.setCellAlignment(row, 1, FlexGridModel::AlignCenter);
    // The thumbnail is made for the row's height in pixels, and a null one also serves as the test
    // for a file that is no picture.
    const QImage thumb = outputtabs::imageThumbnail(path, Units::twipsToPixels(g.RowHeight(row)));
    g.setCellPicture(row, 1, thumb);
    if (thumb.isNull())
        return; // the path shows, nothing is stored
    // The board is saved only when the assignment reports success, and the error box appears only
    // when that save fails.
    if (m_ctx.doc && outputtabs::assignCategoryImage(*m_ctx.doc, category, value, path)) {
        QString error;
        if (!m_ctx.saveBoard(&error))
            MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré dans le fichier %1.\r\n%2")
                       .arg(m_ctx.boardPath, error),
                   vbCritical, QStringLiteral("OMBRIX - Erreur"));
    }
    placeRaz();
}

// Acts on the row last selected by flgImages_Click, with the same bounds test, since the grid may
// have been refilled since.
void frmPrint::cmdRAZ_Click()
{
    FlexGridModel &g = *flgImagesModel;
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    // The removal needs the path still standing in column 1, so the cell is cleared only
    // afterwards.
    if (m_ctx.doc && outputtabs::removeCategoryImage(*m_ctx.doc, cboImages->currentText(), g.TextMatrix(row, 0),
                                                  g.TextMatrix(row, 1)))
        m_ctx.saveBoard();
    g.setTextMatrix(row, 1, QString());
    g.setCellPicture(row, 1, QImage());
    cmdRAZ->hide();
}

} // namespace ombrix::printdialog
