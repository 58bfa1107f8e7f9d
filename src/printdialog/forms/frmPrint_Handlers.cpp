// The print dialog's handlers: format, cells and margins, copies and pages, sort levels, fonts and
// colours, pictures, category images, comment zone, the preview and the confirmation.
#include "core/routines/PathRoutines.h"
#include "outputtabs/CategoryImages.h"
#include "outputtabs/forms/ImageGridView.h"
#include "outputtabs/forms/SortTabController.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Help.h"
#include "platform/MsgBox.h"
#include "platform/Units.h"
#include "platform/UprightPhoto.h"
#include "print/PaperSizes.h"
#include "print/PrintCanvas.h"
#include "print/PrintText.h"
#include "print/canvas/PreviewFrame.h"
#include "printdialog/PrintConfirmation.h"
#include "outputtabs/forms/FormHelpers.h"
#include "printdialog/forms/frmPrint.h"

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

namespace {
// The preview pictures are drawn larger than their boxes' design size, so that the page reads.
constexpr double kZoomApercu = 1.6;

// Replaces the text of the first element named tag. An element that is not there is not created,
// so a document without it stays unchanged, and a null document is accepted and ignored.
void setDocText(QDomDocument *doc, const QString &tag, const QString &value)
{
    if (!doc)
        return;
    QDomElement e = doc->elementsByTagName(tag).item(0).toElement();
    if (e.isNull())
        return;
    // The old children go first because appendChild adds to what is there: without this loop a
    // second call would join both texts. An empty value then leaves the element in place with no
    // content.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!value.isEmpty())
        e.appendChild(doc->createTextNode(value));
}
} // namespace

// ---- the confirmation and the printer button ----

void frmPrint::cmdPrint_Click()
{
    // One snapshot serves both the confirmation and the final run, so what was checked is exactly
    // what m_choiceRunner receives.
    const PrintSettings s = snapshot();
    // The wait cursor covers only the confirmation and is restored before any message box or
    // follow-up call can appear.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConfirmResult r = PRINT_Confirmer(m_ctx, s);
    QApplication::restoreOverrideCursor();
    if (!r.ok()) {
        // A refused page list turns to its tab before the message, so the user reads it with the
        // field in view. A refused sort turns to its tab only after the message is closed, because
        // focus has to land on the first sort box last.
        if (r.outcome == ConfirmResult::PageListRefused)
            sstPrint->setCurrentIndex(r.tab);
        if (!r.message.isEmpty())
            MsgBox(r.message, r.style, r.title);
        if (r.outcome == ConfirmResult::SortRefused) {
            sstPrint->setCurrentIndex(r.tab);
            cboTri[0]->setFocus(Qt::OtherFocusReason); // where the message is answered
        }
        return;
    }
    m_base.picTitre = s.picTitre;
    // Both callbacks are optional. The refresh runs before the choice is handed over, so the
    // runner starts after it.
    if (m_personRefresh)
        m_personRefresh();
    if (m_choiceRunner)
        m_choiceRunner(s);
}

// Runs the configuration callback first, then reads the print settings from the document and puts
// them into the dialog, so the controls show whatever the document holds once that callback has
// returned.
void frmPrint::cmdConfig_Click()
{
    if (m_configWindow)
        m_configWindow();
    QDomDocument *doc = m_ctx.doc;
    if (!doc)
        return;
    auto text = [doc](const QString &tag) { return doc->elementsByTagName(tag).item(0).toElement().text(); };
    // The stored printer, when one installed printer bears its exact name.
    if (m_ctx.printer.selectPrinter) {
        // The printer is switched only when a name is stored and differs from the current canvas,
        // or when there is no canvas yet. If selectPrinter finds nothing, the present link is
        // kept.
        const QString name = text(QStringLiteral("PRINTDeviceName"));
        if (!name.isEmpty() && (!m_ctx.printer.canvas || m_ctx.printer.canvas->deviceName() != name))
            if (std::optional<PrinterLink> other = m_ctx.printer.selectPrinter(name))
                m_ctx.printer = *other;
    }
    // The stored orientation, copies and paper size; a value the dialog or the printer cannot take
    // leaves the current one.
    const int orientation = int(print::roundHalfEven(print::leadingNumber(text(QStringLiteral("PRINTOrientation")))));
    // The stored number is used directly as an index into the two orientation buttons, so anything
    // but 0 or 1 must be stopped here.
    if (orientation == 0 || orientation == 1)
        optOrientation[size_t(orientation)]->setChecked(true);
    // The copies are found by position: this is the twenty-second PRINTOption element, counting
    // from zero. Adding or removing such an element ahead of it in the document would make this
    // read another option.
    const QDomElement copies = doc->elementsByTagName(QStringLiteral("PRINTOption")).item(21).toElement();
    const QString stored = copies.attribute(QStringLiteral("PRINTOptionValue"));
    const double n = print::roundHalfEven(print::leadingNumber(stored));
    // An empty or smaller than 1 value gives one copy, and the upper limit is applied while the
    // number is still a double, before the cast to int. For example "3" gives 3, "0" gives 1 and
    // "40000" gives 32767.
    const int count = (stored.isEmpty() || n < 1) ? 1 : int(qMin(n, 32767.0));
    // The scroll bar holds the count negated, so 3 copies is stored as -3, and vscCopies_Change
    // takes the absolute value back. The text is also set directly, because a scroll bar whose
    // value does not change sends no signal while the box may hold something typed.
    vscCopies->setValue(-count);
    txtCopies->setText(QString::number(count));
    const int paper = int(print::leadingNumber(text(QStringLiteral("PRINTPaperSize"))));
    if (m_ctx.printer.setPaperCode && paper > 0)
        m_ctx.printer.setPaperCode(paper);
    // The orientation is copied into m_base before the header is rebuilt from the printer, so that
    // both describe the same choice.
    m_base.optOrientation = choix(optOrientation);
    PRINT_Entete_Imprimante(m_ctx.printer, m_base);
    showHeader();
}

// ---- "1 - Format" and "2 - Cases et Marges" ----

void frmPrint::optFormat_Click(int index)
{
    // Formats 0 and 1 share the height percentage, while 2, 3 and everything from 6 up share the
    // width percentage. Formats 4 and 5 have no percentage, so their frame is hidden and the label
    // text can stay as it was.
    m_chosenFormat = index;
    const bool portrait = index == 0 || index == 1, paysage = index == 2 || index == 3 || index >= 6,
               colonnes = index == 4, rangees = index == 5;
    if (portrait)
        lblLargPic->setText(QStringLiteral("% hauteur photos :"));
    else if (paysage)
        lblLargPic->setText(QStringLiteral("% largeur photos :"));
    fraLargPic->setVisible(portrait || paysage);
    fraEnteteBadge->setVisible(paysage);
    // Format 4 locks the count across and format 5 the count down; both lock margin 5. With index
    // 4, for example, across is false and down true, so only the second counter can still be
    // moved.
    const bool across = !colonnes, down = !rangees, horizontal = !(colonnes || rangees);
    for (QWidget *w : {static_cast<QWidget *>(lblNbr_Etq[0]), static_cast<QWidget *>(lblNbrEtq[0]),
                       static_cast<QWidget *>(vsbNbrEtq[0])})
        w->setEnabled(across);
    for (QWidget *w : {static_cast<QWidget *>(lblNbr_Etq[1]), static_cast<QWidget *>(lblNbrEtq[1]),
                       static_cast<QWidget *>(vsbNbrEtq[1])})
        w->setEnabled(down);
    lblMarge[5]->setEnabled(horizontal);
    vsbMarge[5]->setEnabled(horizontal);
    PRINT_Actualiser_Apercu();
}

void frmPrint::optOrientation_Click()
{
    // Unticking this box closes the cell picker, as picEtq_Click does.
    chkNbr_Etq->setChecked(false);
    m_base.optOrientation = choix(optOrientation);
    // The printer is asked through a copy. If it gives back a zero width or height, the method
    // leaves before the captions and sizes in m_base are touched, and the preview is not redrawn
    // with an empty page.
    PrintSettings header = m_base;
    PRINT_Entete_Imprimante(m_ctx.printer, header);
    if (header.printableWidth == 0 || header.printableHeight == 0)
        return;
    m_base.lblImprimante = header.lblImprimante;
    m_base.lblFormat = header.lblFormat;
    m_base.printableWidth = header.printableWidth;
    m_base.printableHeight = header.printableHeight;
    m_base.paperWidth = header.paperWidth;
    m_base.paperHeight = header.paperHeight;
    showHeader();
    PRINT_Actualiser_Apercu();
}

void frmPrint::vsbNbrEtq_Change(int index)
{
    lblNbrEtq[size_t(index)]->setText(QString::number(vsbNbrEtq[size_t(index)]->value()));
    PRINT_Actualiser_Apercu();
}

void frmPrint::vsbMarge_Change(int index)
{
    txtMarge[size_t(index)]->setText(QStringLiteral("%1 mm").arg(vsbMarge[size_t(index)]->value()));
    PRINT_Actualiser_Apercu();
}

void frmPrint::chkNbr_Etq_Click()
{
    if (!chkNbr_Etq->isChecked()) {
        fraSel_Etq->hide();
        PRINT_Actualiser_Apercu();
        return;
    }
    // The 36 boxes form a 6 by 6 grid numbered row by row: k % 6 is the column and k / 6 the row.
    // With 3 across and 2 down, boxes 0 to 2 and 6 to 8 are highlighted.
    const int across = vsbNbrEtq[0]->value(), down = vsbNbrEtq[1]->value();
    for (int k = 0; k < 36; ++k)
        setBackgroundColour(picEtq[size_t(k)], (k % 6) + 1 <= across && (k / 6) + 1 <= down ? palette().color(QPalette::Highlight)
                                                                             : QColor(255, 255, 255));
    fraSel_Etq->show();
}

void frmPrint::picEtq_MouseMove(int k)
{
    const auto [across, down] = outputtabs::showCellBlock(*this, lblNbrEtq, k);
    // The chosen block is framed in red.
    for (int i = 0; i < 36; ++i) {
        const bool in = (i % 6) + 1 <= across && (i / 6) + 1 <= down;
        // Only the text before the first semicolon is kept, so the border added by the previous
        // move is dropped instead of piling up. The background has to be the first declaration in
        // the style sheet to survive this.
        picEtq[size_t(i)]->setStyleSheet(picEtq[size_t(i)]->styleSheet().section(QLatin1Char(';'), 0, 0)
                                         + (in ? QStringLiteral("; border: 2px solid #ff0000;") : QStringLiteral(";")));
    }
    // Hovering already sets the two counters, so the block under the mouse is the chosen one
    // before any click.
    vsbNbrEtq[0]->setValue(across);
    vsbNbrEtq[1]->setValue(down);
}

// The counts were set while the mouse moved, so a click has only to close the picker.
void frmPrint::picEtq_Click(int) { chkNbr_Etq->setChecked(false); }

// Centres the page by giving each pair of opposite margins its average, keeping their sum apart
// from rounding. Margins of 10 and 15 average 12.5, which rounds to the even 12 for both.
void frmPrint::imgRecentrer_Click()
{
    const int lr = int(print::roundHalfEven((vsbMarge[0]->value() + vsbMarge[1]->value()) / 2.0));
    vsbMarge[0]->setValue(lr);
    // The second bar takes the value read back from the first, not the computed one, so if the
    // first bar's range limits it both still aim at the same figure.
    vsbMarge[1]->setValue(vsbMarge[0]->value());
    const int tb = int(print::roundHalfEven((vsbMarge[2]->value() + vsbMarge[3]->value()) / 2.0));
    vsbMarge[2]->setValue(tb);
    vsbMarge[3]->setValue(vsbMarge[2]->value());
}

// ---- "8 - Options": pages and copies ----

void frmPrint::optPages_Click(int index)
{
    // Choice 0 needs no page list, so the list and its hint are usable only with the other
    // choices.
    txtPages->setEnabled(index != 0);
    lblInfoPages->setEnabled(index != 0);
}

// Does not stop the key: it notes the refused character and sets the flag to -1, and
// txtCopies_Change takes the character out once it has reached the box.
void frmPrint::txtCopies_KeyPress(QChar character)
{
    if (character < QLatin1Char('0') || character > QLatin1Char('9')) {
        m_toucheRefusee = -1;
        m_caractereRefuse = character;
    }
}

void frmPrint::txtCopies_Change()
{
    // Text changes that do not follow a refused key pass through untouched, including those made
    // by the scroll bar.
    if (m_toucheRefusee != -1)
        return;
    m_toucheRefusee = 0;
    const QString text = txtCopies->text();
    // A refused key need not insert anything: Backspace also counts as a non-digit, but its
    // character is not found in the text, so the deletion stands.
    const int p = text.indexOf(m_caractereRefuse);
    if (p < 0)
        return;
    // Signals are blocked so that the correction does not call this handler again. With "1a2" the
    // refused letter is at 1, the text becomes "12", and the cursor is put back at 1 because
    // setText moves it to the end.
    const QSignalBlocker block(txtCopies);
    txtCopies->setText(text.left(p) + text.mid(p + 1));
    txtCopies->setCursorPosition(p);
}

void frmPrint::vscCopies_Change()
{
    txtCopies->setText(QString::number(qAbs(vscCopies->value())));
}

// ---- "5 - Tri" ----

void frmPrint::cboTri_Click(int l)
{
    // Selections made while the form is still being built must not start a sort.
    if (!m_formReady)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    outputtabs::chooseSortColumn(*this, *m_sort, l, m_formReady, true, chkIMAGES_View);
    QApplication::restoreOverrideCursor();
    PRINT_Actualiser_Apercu();
}

void frmPrint::optTri_Click(int l)
{
    // While the dialog is loading its values, a changed button is no user choice and is not passed
    // to the sort controller.
    if (m_chargement)
        return;
    m_sort->optTri_Click(l);
}

// ---- "8 - Options": fonts and colours ----

void frmPrint::lblFont_Click(int i)
{
    optColTxt[size_t(i)]->setChecked(true);
    // This is a reference into m_polices, so the assignments after the dialog change the stored
    // font itself; cancelling returns before any of them.
    PrintFontChoice &f = m_polices[size_t(i)];
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Font;
    QFont font(f.name);
    // Qt accepts only point sizes above zero, so an empty or unusable stored size opens the dialog
    // at 1 point at least.
    font.setPointSizeF(qMax(1.0, print::leadingNumber(f.size)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    req.font = font;
    const CommonDialogResult r = CommonDialog::show(req);
    if (r.cancelled)
        return;
    f.name = r.font.family();
    // Passing through float with seven significant digits keeps the text short: 8.25 is written
    // "8.25" and 12 is written "12".
    f.size = QString::number(float(r.font.pointSizeF()), 'g', 7);
    f.bold = r.font.bold();
    f.italic = r.font.italic();
    showFont(i);
}

void frmPrint::picColor_Click(int i)
{
    optColTxt[size_t(i)]->setChecked(true);
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Colour;
    req.colour = qColorOf(m_polices[size_t(i)].color);
    // The custom colours always open as a grey ramp from 15 to 240.
    for (int k = 0; k < 16; ++k)
        req.customColours << QColor(15 * (k + 1), 15 * (k + 1), 15 * (k + 1));
    const CommonDialogResult r = CommonDialog::show(req);
    if (r.cancelled || !r.colour.isValid())
        return;
    paintColour(i, nombre(r.colour));
    PRINT_Actualiser_Apercu();
}

// ---- "6 - Titres" and "7 - Logo" ----

bool frmPrint::showImage(QLabel *box, const QString &path, QSize areaTwips)
{
    // The picture upright, as it prints, at the box's height in its own proportions, narrowed to
    // the box's width limit (the height then following); a picture that cannot be read leaves the
    // box as it was.
    const QSize limit(qMax(1, areaTwips.width() / 15), qMax(1, areaTwips.height() / 15));
    // The limit comes from twips at 15 to a pixel, so the title area of 5835 by 855 allows 389 by
    // 57 pixels. An empty or missing path gives a null image and takes the same refusal as an
    // unreadable file.
    const QImage shown = path.isEmpty() || !FileExists(path) ? QImage() : readUprightPhotoWithin(path, limit);
    if (shown.isNull())
        return false;
    box->setPixmap(QPixmap::fromImage(shown));
    return true;
}

void frmPrint::picTitre_Click()
{
    QString stored;
    if (m_ctx.doc)
        stored = m_ctx.doc->elementsByTagName(QStringLiteral("PRINTPicTitle")).item(0).toElement().text();
    // The chooser opens in the folder of the stored picture while that file exists, otherwise in
    // the data folder.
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
    // The path is recorded only after the picture has been read and shown: in m_base for the
    // preview, and in the document before saveBoard writes it.
    m_base.picTitre = path.trimmed();
    setDocText(m_ctx.doc, QStringLiteral("PRINTPicTitle"), path.trimmed());
    m_ctx.saveBoard();
    PRINT_Actualiser_Apercu();
}

void frmPrint::cmdKillPicTitre_Click()
{
    picTitre->clear();
    m_base.picTitre.clear();
    setDocText(m_ctx.doc, QStringLiteral("PRINTPicTitle"), QString());
    m_ctx.saveBoard();
    PRINT_Actualiser_Apercu();
}

void frmPrint::picLogo_Click()
{
    QDomElement logo;
    if (m_ctx.doc)
        logo = m_ctx.doc->elementsByTagName(QStringLiteral("PRINTLogo")).item(0).toElement();
    // With no document or no logo element this is a null element, whose attribute reads as empty,
    // so the chooser falls back to the data folder.
    const QString stored = logo.attribute(QStringLiteral("PRINTLogo_Path"));
    const QString start = FileExists(stored) ? Chemin_Fichier(stored) : m_ctx.dataFolder;
    const QString path = CommonDialog::getOpenFileName(QString(), start,
                                                       QStringLiteral("Fichiers image (*.bmp *.jpg *.gif)"));
    if (path.isEmpty() || !showImage(picLogo, path, QSize(1995, 1035)))
        return; // a file that is no picture leaves the logo as it was
    // The reset button follows the box: it is offered only when there is a logo to remove.
    cmdRAZLogo->setVisible(!picLogo->pixmap().isNull());
    m_base.Chemin_Logo = path.trimmed();
    if (!logo.isNull())
        logo.setAttribute(QStringLiteral("PRINTLogo_Path"), path.trimmed());
    PRINT_Actualiser_Apercu();
}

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

// Gives the preview the pixel sizes of the pictures as shown in their boxes, not the pictures
// themselves. A box without a picture leaves its entry at the default.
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

void frmPrint::flgImages_Click(int row, int col)
{
    FlexGridModel &g = *flgImagesModel;
    // Only rows from 1 up hold category values. A click elsewhere hides the reset button, so it
    // cannot stay beside a row that is no longer meant.
    if (row < 1 || row >= g.Rows()) {
        cmdRAZ->hide();
        return;
    }
    // The row is remembered in the grid model because cmdRAZ_Click reads it from there to know
    // which image to remove.
    g.setRow(row);
    g.setCol(1);
    // Sets the reset button just left of the image cell, never further left than the grid's edge,
    // and shows it only when the cell holds a path.
    auto placeRaz = [this, row, &g] {
        const QRect cell = flgImages->visualRect(flgImagesModel->index(row, 1));
        cmdRAZ->move(qMax(0, cell.left() - cmdRAZ->width()), cell.top());
        cmdRAZ->setVisible(!g.TextMatrix(row, 1).isEmpty());
    };
    // Placed before the column test, so a click on the value column also offers the reset. It is
    // called again at the end because an empty cell may by then have received its path.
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
    const QImage thumb = outputtabs::imageThumbnail(path, Units::twipsToPixels(g.RowHeight(row)));
    g.setCellPicture(row, 1, thumb);
    if (thumb.isNull())
        return; // the path shows, nothing is stored
    // The board is saved only when the assignment reports success; a failed save is told to the
    // user with the file and the reason, and the grid keeps the new image.
    if (m_ctx.doc && outputtabs::assignCategoryImage(*m_ctx.doc, category, value, path)) {
        QString error;
        if (!m_ctx.saveBoard(&error))
            MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré dans le fichier %1.\r\n%2")
                       .arg(m_ctx.boardPath, error),
                   vbCritical, QStringLiteral("OMBRIX - Erreur"));
    }
    placeRaz();
}

void frmPrint::cmdRAZ_Click()
{
    FlexGridModel &g = *flgImagesModel;
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    // The removal needs the value and path still in the row, so it must come before the cell is
    // emptied below.
    if (m_ctx.doc && outputtabs::removeCategoryImage(*m_ctx.doc, cboImages->currentText(), g.TextMatrix(row, 0),
                                                  g.TextMatrix(row, 1)))
        m_ctx.saveBoard();
    g.setTextMatrix(row, 1, QString());
    g.setCellPicture(row, 1, QImage());
    cmdRAZ->hide();
}

// ---- "10 - Commentaires" ----

int frmPrint::zoneStockee() const
{
    // Without a document the last clicked zone, kept in m_zone, stands in for the stored one.
    if (!m_ctx.doc)
        return m_zone;
    const QString z = m_ctx.doc->elementsByTagName(QStringLiteral("PRINTCommentaires_Alignment")).item(0).toElement().text();
    const double v = print::roundHalfEven(print::leadingNumber(z));
    // The nine zones are numbered 0 to 8. A stored "4" gives 4, while "12" gives -1, which matches
    // no zone.
    return (v >= 0 && v <= 8) ? int(v) : -1;
}

void frmPrint::picAlign_Click(int z)
{
    // The zone goes to the document and to m_zone, so zoneStockee answers the same with or without
    // a document.
    setDocText(m_ctx.doc, QStringLiteral("PRINTCommentaires_Alignment"), QString::number(z));
    m_zone = z;
    paintZones(z, -1);
}

// The stored zone is read again on each move, so hovering marks a second zone without losing or
// changing the chosen one.
void frmPrint::picAlign_MouseMove(int z) { paintZones(zoneStockee(), z); }

void frmPrint::fraAlignTxt_MouseMove() { paintZones(zoneStockee(), -1); }

// ---- the preview ----

void frmPrint::PRINT_Actualiser_Apercu()
{
    // Handlers call this freely, even while values are loading or before the preview frames exist;
    // those calls end here.
    if (m_chargement || !picApercu[0])
        return;
    const PrintSettings s = snapshot();
    // The namespace is needed: the unqualified name would find this method itself. The result is
    // kept in m_preview, and the captions and frames below are all filled from it.
    m_preview = printdialog::PRINT_Actualiser_Apercu(s, images(), m_state, kZoomApercu);
    lblFormat_Etq->setText(m_preview.cell.caption);
    for (QLabel *l : lblLargHautCase)
        l->setText(m_preview.layoutCaption.isEmpty() ? m_preview.cell.caption : m_preview.layoutCaption);
    for (print::PreviewFrame *f : picApercu)
        f->setPicture(m_preview.picture);
}

// ---- events ----

bool frmPrint::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // The dialog sees the keys before its controls: F1 opens its help topic from anywhere in it.
    if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        // The window test limits the key to this dialog, so F1 pressed in another window is left
        // to that window.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            Help::HHDisplayTopicID(1800);
            return true;
        }
    }
    // Hovering is only observed: returning false lets the widget still handle the event. The
    // picker boxes react only while their frame is visible.
    if (t == QEvent::MouseMove || t == QEvent::Enter) {
        for (int k = 0; k < 36; ++k)
            if (watched == picEtq[size_t(k)] && fraSel_Etq->isVisible()) {
                picEtq_MouseMove(k);
                return false;
            }
        for (int z = 0; z < 9; ++z)
            if (watched == picAlign[size_t(z)]) {
                picAlign_MouseMove(z);
                return false;
            }
        if (watched == fraAlignTxt)
            fraAlignTxt_MouseMove();
        else if ((watched == sstPrint || watched == sstPrint->currentWidget()) && chkNbr_Etq->isChecked())
            chkNbr_Etq->setChecked(false); // the mouse left the picker for the tab control itself
    }
    // The picture boxes are labels without a click of their own, so a left press opens their
    // chooser and is consumed; other buttons pass on.
    if (t == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == picTitre) {
            picTitre_Click();
            return true;
        }
        if (watched == picLogo) {
            picLogo_Click();
            return true;
        }
    }
    // The character is noted before the box handles the key, and the event then continues so that
    // the text changes and txtCopies_Change can correct it. Keys that carry no text, such as
    // Shift, are skipped.
    if (t == QEvent::KeyPress && watched == txtCopies) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty())
            txtCopies_KeyPress(typed.at(0));
    }
    // Entering the page list selects the choice that uses it, so the user need not click the
    // button first.
    if (t == QEvent::FocusIn && watched == txtPages)
        optPages[1]->setChecked(true);
    // The title is redrawn when its box loses focus, which avoids rebuilding the preview at each
    // typed letter.
    if (t == QEvent::FocusOut && watched == txtTitre)
        PRINT_Actualiser_Apercu();
    return QDialog::eventFilter(watched, event);
}


} // namespace ombrix::printdialog
