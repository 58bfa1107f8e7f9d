// The PDF dialog's handlers: the layout options, the target file, the preview and Create.
#include "outputs/pdf/dialog/forms/frmExportPDF.h"

#include "core/routines/Colours.h"
#include "outputs/tabs/CategoryImages.h"
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/dialog/PdfCreateChecks.h"
#include "outputs/pdf/dialog/PdfPreview.h"
#include "outputs/pdf/dialog/PdfSettingsStore.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "outputs/pdf/dialog/forms/PdfPreviewWidget.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/ImageGridView.h"
#include "outputs/pdf/dialog/forms/frmChoicePDF.h"
#include "outputs/pdf/dialog/forms/tabs/PdfDialogTabs.h"
#include "outputs/pdf/dialog/forms/tabs/PicturesTabController.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "platform/desktop/Shell.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/pictures/UprightPhoto.h"
#include "platform/xml/Win1252.h"
#include "platform/windows/FitTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

namespace ombrix::pdfdialog {

namespace {

// Gives an invalid size both for a missing file and for one whose size cannot be read, so the
// preview receives one single sign of "no picture".
QSizeF tailleImage(const QString &path)
{
    if (!FileExists(path))
        return {};
    // Upright, as the PDF places it.
    const QSize s = uprightPhotoSize(path);
    return s.isValid() ? QSizeF(s) : QSizeF();
}

} // namespace

using namespace outputtabs::form;

// Looks at the disk at each call, so a logo whose file has been deleted or moved since it was
// chosen counts as absent.
bool frmExportPDF::logoPresent() const
{
    return FileExists(m_base.Chemin_Logo);
}

// Reads the displayed texts, not the scroll bars. A handler must therefore write the new value
// into its text before it calls this, and put the old text back when the answer is no. A negative
// margin counts as 0, and the logo counts only when its file exists and chkLogo[1] is ticked.
bool frmExportPDF::casesValides() const
{
    PdfCellCheck c;
    c.portrait = optOrientation[0]->isChecked();
    for (int i = 0; i < 6; ++i)
        c.marges[size_t(i)] = qMax(0, ValEntier(txtMarge[size_t(i)]->text()));
    c.across = ValEntier(lblNbrPicPDF[0]->text());
    c.down = ValEntier(lblNbrPicPDF[1]->text());
    c.logoInHeader = logoPresent() && chkLogo[1]->isChecked();
    c.sortTitles = chkTitre[1]->isChecked();
    return c.valide();
}

// Formats 0 and 1 are portrait, 2 and 3 landscape, 4 columns, 5 rows, 6 and above cards. For 4 and
// 5 the photo size label keeps its last text, as its frame is hidden.
void frmExportPDF::optFormat_Click(int index)
{
    m_chosenFormat = index;
    const bool portrait = index <= 1, paysage = index == 2 || index == 3, colonnes = index == 4, rangees = index == 5,
               carte = index >= 6;
    if (portrait)
        lblLargPic->setText(QStringLiteral("% hauteur photos :"));
    else if (paysage || carte)
        lblLargPic->setText(QStringLiteral("% largeur photos :"));
    fraLargPic->setVisible(portrait || paysage || carte);
    fraEnteteBadge->setVisible(paysage || carte);
    fraEspacement->setVisible(!carte);
    fraFormat->setVisible(!carte);
    // With format 4, `across` and `horizontal` are false and `down` is true: the first count and
    // margin 5 are greyed, the second count stays usable. With format 5 the first count is usable
    // and the second is greyed, and margin 5 is greyed again.
    const bool across = !colonnes, down = !rangees, horizontal = !(colonnes || rangees);
    lblNbr_Etq[0]->setEnabled(across);
    lblNbrPicPDF[0]->setEnabled(across);
    vsbNbrPicPDF[0]->setEnabled(across);
    lblNbr_Etq[1]->setEnabled(down);
    lblNbrPicPDF[1]->setEnabled(down);
    vsbNbrPicPDF[1]->setEnabled(down);
    lblMarge[5]->setEnabled(horizontal);
    vsbMarge[5]->setEnabled(horizontal);
    PDF_Actualiser_Apercu();
}

// The scroll bar already holds the new value when this runs, so the previous one is taken from the
// text. Say the text is "10 mm" and the bar moves to 14: the text becomes "14 mm", the cells are
// checked, and on a refusal both the bar and the text go back to 10.
void frmExportPDF::vsbMarge_Change(int k)
{
    if (m_inCheck)
        return;
    const int previous = qMax(0, ValEntier(txtMarge[size_t(k)]->text()));
    const int value = vsbMarge[size_t(k)]->value();
    txtMarge[size_t(k)]->setText(QStringLiteral("%1 mm").arg(value));
    if (!casesValides()) {
        // Refused silently: the previous value comes back (without a new check).
        m_inCheck = true;
        // setValue makes the bar announce its change, which would run this handler again inside
        // itself; m_inCheck makes that inner call return at once.
        vsbMarge[size_t(k)]->setValue(previous);
        txtMarge[size_t(k)]->setText(QStringLiteral("%1 mm").arg(previous));
        m_inCheck = false;
    }
    PDF_Actualiser_Apercu();
}

// Works as vsbMarge_Change does, with the label as the memory of the last accepted count. The two
// handlers share m_inCheck, so a value being put back by one starts no check in the other.
void frmExportPDF::vsbNbrPicPDF_Change(int k)
{
    if (m_inCheck)
        return;
    const int previous = qMax(0, ValEntier(lblNbrPicPDF[size_t(k)]->text()));
    lblNbrPicPDF[size_t(k)]->setText(QString::number(vsbNbrPicPDF[size_t(k)]->value()));
    if (!casesValides()) {
        m_inCheck = true;
        vsbNbrPicPDF[size_t(k)]->setValue(previous);
        lblNbrPicPDF[size_t(k)]->setText(QString::number(previous));
        m_inCheck = false;
    }
    PDF_Actualiser_Apercu();
}

void frmExportPDF::optPosTitre_Click(int index)
{
    for (int i = 0; i < 3; ++i)
        txtTitre[size_t(i)]->setVisible(i == index);
    PDF_Actualiser_Apercu();
}

void frmExportPDF::optPages_Click(int index)
{
    txtPages->setEnabled(index == 1);
    lblInfoPages->setEnabled(index == 1);
}

void frmExportPDF::txtNamePDF_Change()
{
    // A refused character, typed or pasted, is announced and cut out; the caret stands where it was.
    const QString text = txtNamePDF->text();
    const QChar bad = firstForbiddenChar(text);
    if (bad.isNull())
        return;
    // The position is taken before the text is cut. With a single refused character at index 3,
    // the text closes up at 3 and the caret is put there.
    const int at = text.indexOf(bad);
    MsgBox(forbiddenCharMessage(bad), vbInformation);
    // Without the blocker, setText would run this handler again. The caret is placed after setText
    // because setText moves it to the end.
    const QSignalBlocker block(txtNamePDF);
    txtNamePDF->setText(withoutForbiddenChars(text));
    txtNamePDF->setCursorPosition(at);
}

// Margins 0 and 1 form one pair, 2 and 3 the other; 4 and 5 are passed to the calculation but not
// written back.
void frmExportPDF::imgRecentrer_Click()
{
    std::array<int, 6> m{};
    for (int i = 0; i < 6; ++i)
        m[size_t(i)] = vsbMarge[size_t(i)]->value();
    m = centredMargins(m);
    vsbMarge[0]->setValue(m[0]);
    // The second margin of a pair copies what the first bar really holds, not the computed number.
    // If 15 is asked for and vsbMarge_Change puts 10 back, the second is also asked for 10, so the
    // pair is not split by a refusal.
    vsbMarge[1]->setValue(vsbMarge[0]->value());
    vsbMarge[2]->setValue(m[2]);
    vsbMarge[3]->setValue(vsbMarge[2]->value());
}

// The option beside the colour is selected even if the user then cancels the colour box; only the
// colour itself is left as it was.
void frmExportPDF::picColor_Click(int index)
{
    optColTxt[size_t(index)]->setChecked(true);
    QColor c = toQColor(std::int32_t(m_colours[size_t(index)]));
    if (!CommonDialog::chooseColour(c, colourDialogTitle()))
        return;
    paintColour(index, quint32(vbColour(c)));
    PDF_Actualiser_Apercu();
}

// The picker is a block of 6 by 6 buttons numbered row by row: `i % 6` is the column and `i / 6`
// the row, both from 0. Button 8 is thus column 3 of row 2. With 3 across and 2 down, buttons 0 to
// 2 and 6 to 8 are highlighted; a count above 6 simply lights the full width or height.
void frmExportPDF::chkNbr_Etq_Click()
{
    if (!chkNbr_Etq->isChecked()) {
        fraSel_Etq->hide();
        PDF_Actualiser_Apercu();
        return;
    }
    const int across = ValEntier(lblNbrPicPDF[0]->text()), down = ValEntier(lblNbrPicPDF[1]->text());
    for (int i = 0; i < 36; ++i)
        setBackgroundColour(picEtq[size_t(i)], (i % 6) + 1 <= across && (i / 6) + 1 <= down ? palette().color(QPalette::Highlight)
                                                                             : QColor(255, 255, 255));
    fraSel_Etq->show();
}

// Called by eventFilter when the pointer enters a cell, not at each movement. The block from the
// first cell to this one turns red.
void frmExportPDF::picEtq_MouseMove(int i)
{
    const auto [across, down] = outputtabs::showCellBlock(*this, lblNbrPicPDF, i);
    for (int k = 0; k < 36; ++k)
        setBackgroundColour(picEtq[size_t(k)], (k % 6) + 1 <= across && (k / 6) + 1 <= down ? QColor(255, 0, 0) : QColor(255, 255, 255));
    // The two counts go through their scroll bars one after the other, so vsbNbrPicPDF_Change
    // checks and redraws for each one that changes.
    vsbNbrPicPDF[0]->setValue(across);
    vsbNbrPicPDF[1]->setValue(down);
}

// The counts were already set while the pointer passed over the cells, so the click has only to
// close the picker by unticking its box.
void frmExportPDF::picEtq_Click(int)
{
    chkNbr_Etq->setChecked(false);
}

// Writes the zone into the board document at once, without waiting for Create, but saves nothing
// to disk. When the document or its element is absent, the choice lives in m_zone alone.
void frmExportPDF::picAlign_Click(int index)
{
    m_zone = index;
    if (m_ctx.doc) {
        QDomElement e = m_ctx.doc->elementsByTagName(QStringLiteral("PDFCOMMENTAIRES_Alignment")).item(0).toElement();
        if (!e.isNull()) {
            // The old text must go first: adding "4" after an existing "2" would make the setting
            // read "24".
            while (!e.firstChild().isNull())
                e.removeChild(e.firstChild());
            e.appendChild(m_ctx.doc->createTextNode(QString::number(index)));
        }
    }
    paintZones(index);
}

// The shared routine tells whether the preview needs redrawing; it is also told whether the
// settings are still being loaded.
void frmExportPDF::cboTri_Click(int l)
{
    if (outputtabs::chooseSortColumn(*this, m_tabs->sort(), l, m_formReady, !m_chargement, chkIMAGES_View))
        PDF_Actualiser_Apercu();
}

void frmExportPDF::optTri_Click(int l)
{
    if (m_chargement)
        return;
    // The grid shows the level's order in the level's direction.
    m_tabs->sort().optTri_Click(l);
}

// Changes the stored folder and its display together; a write to one of them alone would show a
// folder other than the one used.
void frmExportPDF::setPdfFolder(const QString &folder)
{
    m_folder = folder;
    showPathFromStart(dibPDF, folder); // its start shown, its middle elided when it is too long
}

void frmExportPDF::dlbPDF_Change()
{
    const QString drive = dlbPDF->currentText();
    const QFileInfo fi(drive);
    if (!fi.isDir() || !fi.isReadable()) {
        hide();
        MsgBox(QStringLiteral("Erreur n°68 : Périphérique non disponible.\r\nVeuillez choisir un autre Lecteur."), vbCritical);
        show();
        return;
    }
    setPdfFolder(drive);
}

// Takes only the name of the chosen file. The target folder stays the one in m_folder, even when
// the user has browsed elsewhere.
void frmExportPDF::cmdOpenFile_Click()
{
    const QString file = CommonDialog::getOpenFileName(QString(), m_folder, QStringLiteral("Fichiers PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    if (FileExists(file)) {
        txtNamePDF->setText(Nom_Fichier(file));
        txtNamePDF->setFocus();
    } else {
        MsgBox(QStringLiteral("Le fichier sélectionné n'existe pas dans le répertoire choisi."), vbInformation,
               QStringLiteral("OMBRIX - Erreur sur fichier"));
    }
}

void frmExportPDF::cmdVisuPDF_Click()
{
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Open;
    req.initialDir = m_folder;
    req.fileName = Nom_Fichier(txtNamePDF->text());
    req.filter = QStringLiteral("Fichiers PDF (*.pdf)");
    const CommonDialogResult r = CommonDialog::show(req);
    if (r.cancelled || r.fileName.isEmpty())
        return;
    if (FileExists(r.fileName))
        Shell::openDocument(r.fileName);
    else
        MsgBox(QStringLiteral("Le fichier sélectionné n'existe pas dans le répertoire choisi."), vbInformation,
               QStringLiteral("OMBRIX - Erreur sur fichier"));
}

void frmExportPDF::cboImages_Click()
{
    outputtabs::fillImageGrid(flgImages, *flgImagesModel, cmdRAZ, m_ctx.doc, cboImages->currentIndex(),
                                    cboImages->currentText());
}

// Row 0 is the header, so rows count from 1. Column 0 holds the value and column 1 its picture
// path; a click on column 0 still selects column 1. cmdRAZ shows only when the row has a picture.
void frmExportPDF::flgImages_Click(int row, int col)
{
    if (row < 1 || row >= flgImagesModel->Rows()) {
        cmdRAZ->hide();
        return;
    }
    flgImagesModel->setRow(row);
    flgImagesModel->setCol(qMax(1, col));
    cmdRAZ->setVisible(!flgImagesModel->TextMatrix(row, 1).isEmpty());
    // A click in the image cell chooses the value's picture.
    if (col == 1) {
        m_tabs->pictures().flgImages_ChooseImage(row);
        // Tested a second time because the choice just made may have given a picture to a row that
        // had none.
        cmdRAZ->setVisible(!flgImagesModel->TextMatrix(row, 1).isEmpty());
    }
}

// Besides the preview, the new path changes what logoPresent answers, and so which margins and
// counts casesValides accepts from now on.
void frmExportPDF::setLogoPath(const QString &path)
{
    m_base.Chemin_Logo = path;
    PDF_Actualiser_Apercu();
}

void frmExportPDF::setTitleImage(const QString &path)
{
    m_base.picTitre = path;
    PDF_Actualiser_Apercu();
}

// The value and the path are read from the grid to find the entry in the document, so the cell is
// emptied last. A failed save is reported, but the entry is already out of the document in memory
// and the cell is cleared all the same.
void frmExportPDF::cmdRAZ_Click()
{
    const int row = flgImagesModel->Row();
    if (row < 1 || row >= flgImagesModel->Rows())
        return;
    const QString category = cboImages->currentText();
    if (m_ctx.doc
        && outputtabs::removeCategoryImage(*m_ctx.doc, category, flgImagesModel->TextMatrix(row, 0), flgImagesModel->TextMatrix(row, 1))) {
        QString error;
        if (!m_ctx.saveBoard(&error))
            MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré dans le fichier %1.\r\n%2")
                       .arg(m_ctx.boardPath, error),
                   vbCritical, QStringLiteral("OMBRIX - Erreur"));
    }
    flgImagesModel->setTextMatrix(row, 1, QString());
    flgImagesModel->setCellPicture(row, 1, QImage());
    cmdRAZ->hide();
}

// Does nothing while the settings load, since the handlers run for many controls then, nor before
// the first preview box is built.
void frmExportPDF::PDF_Actualiser_Apercu()
{
    if (m_chargement || !picApercu[1])
        return;
    const PdfExportSettings s = snapshot();
    PdfPreviewInput in;
    // Only a pointer is kept here, so `s` must live until the drawing call below has returned.
    in.settings = &s;
    in.logo = tailleImage(s.Chemin_Logo);
    in.titre = tailleImage(s.picTitre);
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // argument.
    const PdfPreview preview = pdfdialog::PDF_Actualiser_Apercu(in);
    // When nothing was drawn, the boxes keep their last picture; an empty cell label likewise
    // leaves the old text in place.
    if (!preview.drawn)
        return;
    for (PdfPreviewWidget *w : picApercu)
        w->setPreview(preview);
    if (!preview.cellLabel.isEmpty())
        for (QLabel *l : lblLargHautCase)
            l->setText(preview.cellLabel);
}

// One snapshot serves the checks, the storing and the export, so all three work on the same
// values. The refusals and the overwrite question come before anything is stored; from the storing
// on, a refusal no longer undoes the settings.
void frmExportPDF::cmdCreate_Click()
{
    PdfExportSettings s = snapshot();
    const PdfCreateRefusal refus = pdfCreateRefusal(s, logoPresent());
    if (refus) {
        if (refus.tab >= 0 && refus.tabBeforeMessage)
            sstPrint->setCurrentIndex(refus.tab);
        MsgBox(refus.text, refus.style, refus.title);
        if (refus.tab >= 0 && !refus.tabBeforeMessage)
            sstPrint->setCurrentIndex(refus.tab);
        if (refus.kind == PdfCreateRefusal::NomVide || refus.kind == PdfCreateRefusal::CarInterdit)
            txtNamePDF->setFocus();
        // No sort column (a new board's first PDF): the focus goes where the message is answered,
        // the first level of the sort tab, not back to "Créer".
        if (refus.kind == PdfCreateRefusal::Tri)
            cboTri[0]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The question is about the entry the export replaces: a file, or a link itself (one that
    // leads nowhere or loops included). A folder of that name cannot be replaced: it is told, but
    // for the business cards, which write their own files beside it.
    const QString target = pdfTargetPath(s.dibPDF, s.txtNamePDF);
    const PdfTargetEntry entry = pdfTargetEntry(target);
    if (entry == PdfTargetEntry::Folder && s.optFormat < 6) {
        tellPdfTargetFolder(target);
        txtNamePDF->setFocus();
        return;
    }
    if (entry == PdfTargetEntry::Replaced
        && MsgBox(QStringLiteral("Un fichier portant le même nom est déjà présent sur ce répertoire.\r\n"
                                 "Voulez-vous écraser le fichier existant ?"),
                  vbYesNo | vbInformation | vbDefaultButton2) != vbYes)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_chosenFormat = s.optFormat;
    if (m_ctx.doc)
        storePdfSettings(*m_ctx.doc, s, m_ctx.iniPath);
    m_base.Chemin_Logo = s.Chemin_Logo;
    QString error;
    // The wait cursor is taken off before the result is looked at, so the error message does not
    // appear under it. A failed save ends Create here, before any photo question or export.
    const bool saved = m_ctx.saveBoard(&error);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré dans le fichier %1.\r\n%2")
                   .arg(m_ctx.boardPath, error),
               vbCritical, QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    // Photos the PDF cannot place: one question per photo that is not a JPEG file.
    if (!PDF_Verif_Photos_JPEG(personPhotoPaths(m_ctx), [](const QString &question) {
            return MsgBox(question, vbInformation + vbYesNo + vbDefaultButton1) != vbNo;
        }))
        return;
    // Reached only once every question has let the export go on. The folder is then remembered
    // even if the choice window ends up exporting nothing.
    EcrireINI(m_ctx.iniPath, QStringLiteral("File"), QStringLiteral("Path PDF Files"), withTrailingSeparator(s.dibPDF.trimmed()));
    runChoice(s);
}

// A runner that has been set replaces the window entirely, and its outcome does not change the
// current tab.
void frmExportPDF::runChoice(const PdfExportSettings &s)
{
    if (m_choiceRunner) {
        m_choiceRunner(s);
        return;
    }
    frmChoicePDF choice(m_ctx, s, this);
    if (choice.exec() == kChoiceNothingExported)
        sstPrint->setCurrentIndex(2); // back on "3 - Filtres"
}

// Only watches: the events still go to the base class and on to the buttons, so their clicks and
// hover effects keep working.
bool frmExportPDF::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        for (int i = 0; i < 36; ++i)
            if (watched == picEtq[size_t(i)]) {
                picEtq_MouseMove(i);
                break;
            }
        // Passing over a comment zone marks it beside the chosen one; leaving it unmarks it.
        for (int i = 0; i < 9; ++i)
            if (watched == picAlign[size_t(i)]) {
                // The zones are repainted from m_zone first, so the red mark of a zone passed over
                // earlier cannot remain beside the new one.
                paintZones(m_zone);
                setBackgroundColour(picAlign[size_t(i)], QColor(255, 0, 0));
                break;
            }
    } else if (event->type() == QEvent::Leave) {
        for (QToolButton *b : picAlign)
            if (watched == b) {
                paintZones(m_zone);
                break;
            }
    } else if (event->type() == QEvent::FocusIn && watched == txtPages) {
        optPages[1]->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::pdfdialog
