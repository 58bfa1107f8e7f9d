// The print dialog's options: the page range, the copies, the sort levels' column and direction,
// and the fonts and colours of the printed texts.
#include "outputs/tabs/forms/SortTabController.h"
#include "platform/boxes/CommonDialog.h"
#include "outputs/toolkit/PrintText.h"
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

// Handles the page range, the copies, the sort levels and the fonts of the printed texts. A
// refused key in the copies box is noted when pressed and removed once the text has changed, so
// those two handlers work as a pair. Font and colour choices are written to m_polices, then shown
// through showFont() and paintColour(). The sort handlers stand idle while the form is being
// filled.
void frmPrint::optPages_Click(int index)
{
    txtPages->setEnabled(index != 0);
    lblInfoPages->setEnabled(index != 0);
}

void frmPrint::txtCopies_KeyPress(QChar character)
{
    if (character < QLatin1Char('0') || character > QLatin1Char('9')) {
        // The key is not stopped here; the flag and the character tell txtCopies_Change() what to
        // take out.
        m_toucheRefusee = -1;
        m_caractereRefuse = character;
    }
}

void frmPrint::txtCopies_Change()
{
    if (m_toucheRefusee != -1)
        return;
    // Lowered before the search, so a key that inserts nothing findable, such as Backspace, does
    // not affect the next change.
    m_toucheRefusee = 0;
    const QString text = txtCopies->text();
    const int p = text.indexOf(m_caractereRefuse);
    if (p < 0)
        return;
    const QSignalBlocker block(txtCopies);
    // Typing x inside 12 gives 1x2: p is 1, the text returns to 12 and the cursor goes back
    // between the digits.
    txtCopies->setText(text.left(p) + text.mid(p + 1));
    txtCopies->setCursorPosition(p);
}

void frmPrint::vscCopies_Change()
{
    // The bar counts in negative values, so its sign is dropped for display.
    txtCopies->setText(QString::number(qAbs(vscCopies->value())));
}

// ---- "5 - Tri" ----

void frmPrint::cboTri_Click(int l)
{
    if (!m_formReady)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    outputtabs::chooseSortColumn(*this, *m_sort, l, m_formReady, true, chkIMAGES_View);
    QApplication::restoreOverrideCursor();
    PRINT_Actualiser_Apercu();
}

void frmPrint::optTri_Click(int l)
{
    if (m_chargement)
        return;
    m_sort->optTri_Click(l);
}

// ---- "8 - Options": fonts and colours ----

void frmPrint::lblFont_Click(int i)
{
    optColTxt[size_t(i)]->setChecked(true);
    PrintFontChoice &f = m_polices[size_t(i)];
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Font;
    QFont font(f.name);
    // Qt refuses a point size of zero or less, so an unreadable stored size opens the dialog at 1
    // point at least.
    font.setPointSizeF(qMax(1.0, print::leadingNumber(f.size)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    req.font = font;
    const CommonDialogResult r = CommonDialog::show(req);
    // Cancelling leaves the stored font untouched, though the text's colour button stays selected.
    if (r.cancelled)
        return;
    f.name = r.font.family();
    // Seven significant digits of a float keep a size such as 8.25 as "8.25", without the stray
    // digits of a double.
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

} // namespace ombrix::printdialog
