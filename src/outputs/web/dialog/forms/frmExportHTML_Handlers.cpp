// The web dialog's behaviour: showing the settings read, the snapshot, "Créer", fonts and colours,
// links, sort levels, "Visualiser", help.
#include "outputs/web/dialog/forms/frmExportHTML.h"

#include "outputs/tabs/forms/ConditionsTabController.h"
#include "outputs/tabs/forms/FieldsTabController.h"
#include "outputs/tabs/forms/FilterTabsSnapshot.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Help.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Shell.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "outputs/toolkit/PrinterFonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

namespace ombrix::web {

using outputtabs::form::choix;
using outputtabs::form::tickValue;
using outputtabs::form::qColorOf;
using outputtabs::form::nombre;

// Fills the dialog's controls from `s`, tab by tab; snapshot() reads them back, so a setting added
// here needs its counterpart there. The order matters where one control is filled from another's
// content, and the derived labels are refreshed by calling their change handlers directly.
void frmExportHTML::showSettings(const WebExportSettings &s)
{
    // Raised during the whole fill: cboTri_Click passes it on, negated, to chooseSortColumn. An
    // early return added before the last line would leave it raised, and later choices by the user
    // would count as loading.
    m_chargement = true;
    txtDirWWW->setText(s.txtDirWWW);
    txtDirWWW->setCursorPosition(0); // a long path shows its start

    // "1 - Disposition"
    txtTitre->setPlainText(QString(s.txtTitre).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    sldTaux->setValue(s.sldTaux);
    // Called by hand because a Qt slider signals only a change: a stored value equal to the one
    // already shown would leave the captions unwritten.
    sldTaux_Change();
    vsbNbrEtq->setValue(s.lblNbrEtq);
    vsbNbrEtq_Change();

    // "2 - Filtres"
    m_fields->fill(s.flgNameCol);
    m_fields->layoutColumns();
    chkSousLabel->setChecked(s.chkSousLabel == 1);
    chkTextIntro->setChecked(s.chkTextIntro == 1);

    // "6 - Options": link lists before the conditions, as their free columns.
    QStringList libres;
    for (const WebFieldRow &row : s.flgNameCol)
        libres << row.label;
    // Entry 0 of both lists is blank, so a stored index of 2 means the second field row. The
    // entries go in before the index is set, since an index beyond the list selects nothing.
    for (int k = 0; k < 2; ++k) {
        cboLink[size_t(k)]->clear();
        cboLink[size_t(k)]->addItem(QString());
        cboLink[size_t(k)]->addItems(libres);
        cboLink[size_t(k)]->setCurrentIndex(s.cboLink[size_t(k)]);
    }
    // Any stored value other than 1 selects the first button, so the array index stays within 0
    // and 1.
    optLink[size_t(s.optLink == 1 ? 1 : 0)]->setChecked(true);
    // Checking a button from code emits no clicked signal, and no toggled signal if it was already
    // checked; the call brings the two lists' enabled state in line either way.
    optLink_Click();
    txtSujet->setText(s.txtSujet);
    for (int i = 0; i < 5; ++i)
        chkRef[size_t(i)]->setChecked(s.chkRef[size_t(i)] == 1);
    // Ticked at each load without reading `s.chkInfoBulle`; snapshot() still records it if the
    // user unticks it afterwards.
    chkInfoBulle->setChecked(true);

    // "3 - Conditions"
    outputtabs::showConditionFields(*this, s.lstConditionsChamps);
    m_conditions->load(s.lstListeConditions, s.txtEquaCond);

    // "4 - Tri": each level's direction is set before its column, so that its value grid is drawn
    // in the stored direction.
    outputtabs::fillSortLists(*this, s.cboTriListe(), m_formReady);
    for (int l = 0; l < 4; ++l) {
        // The buttons go in pairs, two for each level: for l = 2, a stored 1 checks optTri[5] and
        // any other value optTri[4].
        optTri[size_t(2 * l + (s.optTri[size_t(l)] == 1 ? 1 : 0))]->setChecked(true);
        // With the signal blocked, the level is handled once, by the direct call below, which also
        // runs when the index set is the one already current.
        const QSignalBlocker block(cboTri[size_t(l)]);
        cboTri[size_t(l)]->setCurrentIndex(s.cboTri[size_t(l)]);
        cboTri_Click(l);
    }
    for (int l = 0; l < 4; ++l)
        chkTri[size_t(l)]->setChecked(s.chkTri[size_t(l)] == 1);

    // "5 - Apparence"
    for (int k = 0; k < 3; ++k) {
        showFont(k, s.lblFont[size_t(k)]);
        paintColour(k, s.lblFontColor[size_t(k)]);
    }
    // Slot 3 is the page's background colour: it has a swatch but no font label, unlike slots 0 to
    // 2.
    paintColour(3, s.picColor3);
    optColor[size_t(s.optColor == 1 ? 1 : 0)]->setChecked(true);
    cboBorder->setCurrentIndex(s.cboBorder);
    txtBkg->setText(s.txtBkg);

    sstPrint->setCurrentIndex(0);
    m_chargement = false;
}

// Reads the controls into a new settings value without changing them. What the dialog only
// displays or passes along, the column names and the condition fields, is copied from the settings
// loaded at the start.
WebExportSettings frmExportHTML::snapshot() const
{
    WebExportSettings s;
    s.columnNames = m_load.settings.columnNames;
    s.txtDirWWW = txtDirWWW->text();
    // The text box works with "\n" alone; the stored title has "\r\n", which showSettings takes
    // out on the way in.
    s.txtTitre = pdfdialog::toCrLf(txtTitre->toPlainText());
    // Read from the label, not the scroll bar: its text must stay a bare number, as toInt() gives
    // 0 for anything else.
    s.lblNbrEtq = lblNbrEtq->text().toInt();
    s.sldTaux = sldTaux->value();
    // Row 0 holds the titles, so the fields start at row 1; a grid with nothing but its title row
    // gives an empty list.
    for (int r = 1; r < flgNameColModel->Rows(); ++r)
        s.flgNameCol.append({flgNameColModel->TextMatrix(r, 0), flgNameColModel->TextMatrix(r, 1),
                             flgNameColModel->TextMatrix(r, 2)});
    s.chkSousLabel = tickValue(chkSousLabel);
    s.chkTextIntro = tickValue(chkTextIntro);
    s.lstConditionsChamps = m_load.settings.lstConditionsChamps;
    s.lstListeConditions = m_conditions->editor().lines();
    s.txtEquaCond = m_conditions->editor().equation();
    outputtabs::takeSortLevels(*this, *m_sort, s, false);
    for (int k = 0; k < 3; ++k) {
        s.lblFont[size_t(k)] = lblFont[size_t(k)]->text();
        s.lblFontColor[size_t(k)] = m_colours[size_t(k)];
    }
    s.picColor3 = m_colours[3];
    s.optColor = optColor[1]->isChecked() ? 1 : 0;
    // A combo box with nothing selected returns -1, which is stored as 0.
    s.cboBorder = qMax(0, cboBorder->currentIndex());
    s.txtBkg = txtBkg->text();
    for (int i = 0; i < 5; ++i)
        s.chkRef[size_t(i)] = tickValue(chkRef[size_t(i)]);
    s.optLink = optLink[1]->isChecked() ? 1 : 0;
    for (int k = 0; k < 2; ++k)
        s.cboLink[size_t(k)] = qMax(0, cboLink[size_t(k)]->currentIndex());
    s.txtSujet = txtSujet->text();
    s.chkInfoBulle = tickValue(chkInfoBulle);
    return s;
}

// Works on one snapshot from start to end: check it, store it in the document, save, then hand it
// to the runner. A refusal or a failed save returns early, so the runner only receives settings
// that were accepted and saved.
void frmExportHTML::cmdExport_Click()
{
    const WebExportSettings s = snapshot();
    const FlexGridModel *persons = m_ctx.persons;
    // Without a persons grid the count is 1, as for a grid with only its title row; cells of row 1
    // are read only when the count exceeds 1.
    const int rows = persons ? persons->Rows() : 1;
    const WebCreateRefusal refusal =
        webCreateRefusal(s, rows, rows > 1 ? persons->TextMatrix(1, 0) : QString(), rows > 1 ? persons->TextMatrix(1, 1) : QString());
    if (refusal.refused) {
        MsgBox(refusal.message, refusal.style, refusal.title);
        // A negative tab leaves the page on show as it is.
        if (refusal.tab >= 0) {
            sstPrint->setCurrentIndex(refusal.tab);
            if (s.cboTri[0] <= 0)
                cboTri[0]->setFocus(Qt::OtherFocusReason); // where the message is answered
        }
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    storeWebSettings(*m_ctx.doc, s);
    QString error;
    const bool saved = m_ctx.saveBoard(&error);
    // Restored before the error box can open, so that the box does not appear under the wait
    // cursor. Qt stacks override cursors: each one set needs its own restore.
    QApplication::restoreOverrideCursor();
    if (!saved) {
        MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré.\r\n%1").arg(error), vbCritical,
               QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    // Without a runner installed, the button ends its work at the save.
    if (m_choiceRunner)
        m_choiceRunner(s);
}

// The label is more than a display: snapshot() takes the count from its text.
void frmExportHTML::vsbNbrEtq_Change()
{
    lblNbrEtq->setText(QString::number(vsbNbrEtq->value()));
}

// Only the frame title follows the slider; the size label shows the fixed kWebPhotoHeight.
void frmExportHTML::sldTaux_Change()
{
    fraTaux->setTitle(QStringLiteral("Taux d'agrandissement %1%").arg(sldTaux->value()));
    lblFormat_Etq->setText(QStringLiteral("%1 pixels").arg(kWebPhotoHeight));
}

// Records the colour of slot `k` (0 to 2 the fonts, 3 the background) and repaints what shows it.
// m_colours is what snapshot() and the colour dialogs read, so a colour has to be changed through
// here for the two to agree.
void frmExportHTML::paintColour(int k, qint32 colour)
{
    m_colours[size_t(k)] = colour;
    picColor[size_t(k)]->setStyleSheet(QStringLiteral("background-color: %1;").arg(qColorOf(colour).name()));
    if (k < 3) {
        QPalette p = lblFont[size_t(k)]->palette();
        p.setColor(QPalette::WindowText, qColorOf(colour));
        lblFont[size_t(k)]->setPalette(p);
    }
    if (k == 0) {
        QPalette p = txtTitre->palette();
        p.setColor(QPalette::Text, qColorOf(colour));
        txtTitre->setPalette(p);
    }
}

// Decodes the caption and writes it again in fontLabel's form. That label text is itself the
// stored value: snapshot() saves it and cmdFont_Click decodes it, so it must remain decodable.
void frmExportHTML::showFont(int k, const QString &caption)
{
    QString name, size, bold, italic;
    print::Decoder_Police(caption, name, size, bold, italic);
    QLabel *l = lblFont[size_t(k)];
    l->setText(print::fontLabel(name, size, bold == QLatin1String("1"), italic == QLatin1String("1")));
    l->setToolTip(l->text());
    QFont f(name);
    // The sample keeps the application's default size; the chosen size is told by the caption
    // alone.
    f.setPointSizeF(QFont().pointSizeF());
    f.setBold(bold == QLatin1String("1"));
    f.setItalic(italic == QLatin1String("1"));
    l->setFont(f);
    // Font 0 is the title's: its box takes the face, bold and italic but keeps its own size.
    if (k == 0) {
        QFont t = txtTitre->font();
        t.setFamily(name);
        t.setBold(f.bold());
        t.setItalic(f.italic());
        txtTitre->setFont(t);
    }
}

// Makes this font the one that cmdFont_Click and cmdPalette_Click act on, as both ask which
// optColTxt button is checked.
void frmExportHTML::lblFont_Click(int k)
{
    optColTxt[size_t(k)]->setChecked(true);
}

namespace {
// Sixteen greys in steps of 15, from 15 for n = 1 to 240 for n = 16; pure black and pure white are
// not among them.
QList<QColor> rampeGrise()
{
    QList<QColor> out;
    for (int n = 1; n <= 16; ++n)
        out << QColor(15 * n, 15 * n, 15 * n);
    return out;
}
} // namespace

void frmExportHTML::cmdPalette_Click()
{
    const int k = choix(optColTxt);
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Colour;
    req.colour = qColorOf(m_colours[size_t(k)]);
    req.customColours = rampeGrise();
    const CommonDialogResult r = CommonDialog::show(req);
    // A cancelled dialog or an invalid colour leaves the slot and its swatch as they were.
    if (r.cancelled || !r.colour.isValid())
        return;
    paintColour(k, nombre(r.colour));
}

void frmExportHTML::cmdColorBkg_Click()
{
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Colour;
    req.colour = qColorOf(m_colours[3]);
    req.customColours = rampeGrise();
    const CommonDialogResult r = CommonDialog::show(req);
    if (r.cancelled || !r.colour.isValid())
        return;
    paintColour(3, nombre(r.colour));
}

void frmExportHTML::cmdFont_Click()
{
    const int k = choix(optColTxt);
    QString name, size, bold, italic;
    // A caption that cannot be decoded gives the dialog no starting font, so nothing opens.
    if (!print::Decoder_Police(lblFont[size_t(k)]->text(), name, size, bold, italic))
        return;
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Font;
    QFont font(name);
    // Qt requires a point size above zero; a size text worth 0 becomes 1.
    font.setPointSizeF(qMax(1.0, pdfdialog::Val(size)));
    font.setBold(bold != QLatin1String("0"));
    font.setItalic(italic != QLatin1String("0"));
    req.font = font;
    const CommonDialogResult r = CommonDialog::show(req);
    if (!r.cancelled) {
        name = r.font.family();
        // Seven significant digits without trailing zeros: 12.0 is written "12" and 10.5 stays
        // "10.5".
        size = QString::number(r.font.pointSizeF(), 'g', 7);
        bold = r.font.bold() ? QStringLiteral("1") : QStringLiteral("0");
        italic = r.font.italic() ? QStringLiteral("1") : QStringLiteral("0");
    }
    // Also reached after a cancel, with the four texts as decoded from the label, so the same font
    // is shown again.
    showFont(k, print::fontLabel(name, size, bold == QLatin1String("1"), italic == QLatin1String("1")));
    // The title box takes the face, bold and italic of the font chosen, whatever its kind.
    QFont t = txtTitre->font();
    t.setFamily(name);
    t.setBold(bold == QLatin1String("1"));
    t.setItalic(italic == QLatin1String("1"));
    txtTitre->setFont(t);
}

void frmExportHTML::cmdPicBkg_Click()
{
    const QString file = CommonDialog::getOpenFileName(QString(), m_ctx.dataFolder,
                                                       QStringLiteral("Fichiers images (*.gif *.jpg *.jpeg *.png)"));
    if (!file.isEmpty())
        txtBkg->setText(file);
}

// One link list is enabled at a time. The disabled one keeps its selection, and snapshot() records
// both.
void frmExportHTML::optLink_Click()
{
    const bool standard = optLink[0]->isChecked();
    cboLink[0]->setEnabled(standard);
    cboLink[1]->setEnabled(!standard);
}

void frmExportHTML::cboTri_Click(int l)
{
    outputtabs::chooseSortColumn(*this, *m_sort, l, m_formReady, !m_chargement, nullptr);
}

void frmExportHTML::cmdVisu_Click()
{
    // The entry is the one dibOmbrix_Change writes when a folder is chosen; the data folder serves
    // until there is one.
    QString folder = LireINI(m_ctx.iniPath, QStringLiteral("File"), QStringLiteral("HTML dir files"));
    if (folder.isEmpty())
        folder = m_ctx.dataFolder;
    // A final separator is cut: "/home/web/" becomes "/home/web", while "/" alone, the root, is
    // kept by the size test.
    if (folder.endsWith(QLatin1Char('\\')) || (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    const QString file = CommonDialog::getOpenFileName(QString(), folder, QStringLiteral("Fichiers Html (*.htm *.html)"));
    if (file.isEmpty())
        return;
    if (pdfdialog::FileExists(file))
        Shell::openDocument(file);
    else
        MsgBox(QStringLiteral("Le fichier sélectionné n'existe pas."), vbInformation, QStringLiteral("Erreur sur fichier"));
}

bool frmExportHTML::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        auto *w = qobject_cast<QWidget *>(watched);
        // Limits the help key to widgets of this dialog; in another window F1 goes on its normal
        // way. Returning true stops the key from being handled a second time.
        if (w && w->window() == this) {
            Help::HHDisplayTopicID(2200);
            return true;
        }
    }
    // A QLabel has no clicked signal, so presses on the font samples are caught here; the event
    // still goes on to the base class.
    if (event->type() == QEvent::MouseButtonPress)
        for (int k = 0; k < 3; ++k)
            if (watched == lblFont[size_t(k)])
                lblFont_Click(k);
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::web
