// The print dialog's format, orientation, cell counts and margins (the "Format" and "Cases et
// Marges" tabs), with the cell picker and the centring of the margins.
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

// Keeps the page layout controls in step with one another and redraws the preview as they change.
// The chosen format decides which counts and margins can be edited, and a new orientation rereads
// the printer's page into m_base, which showHeader() and snapshot() use. The cell picker and the
// centring write their results into the same scroll bars that snapshot() later reads, so they keep
// no state of their own.
void frmPrint::optFormat_Click(int index)
{
    m_chosenFormat = index;
    const bool portrait = index == 0 || index == 1, paysage = index == 2 || index == 3 || index >= 6,
               colonnes = index == 4, rangees = index == 5;
    // An index that is neither group, such as 4, 5 or a negative one, leaves the caption as it
    // was; the frame holding it is hidden just below.
    if (portrait)
        lblLargPic->setText(QStringLiteral("% hauteur photos :"));
    else if (paysage)
        lblLargPic->setText(QStringLiteral("% largeur photos :"));
    fraLargPic->setVisible(portrait || paysage);
    fraEnteteBadge->setVisible(paysage);
    // Format 4 locks the first count and format 5 the second, and both lock margin 5; with format
    // 4, across is false, down is true and horizontal is false.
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
    chkNbr_Etq->setChecked(false);
    // Recorded before the copy below is taken, so that the header is read for the new orientation.
    m_base.optOrientation = choix(optOrientation);
    // The printer is read into a copy, so a reading without a usable page size cannot overwrite
    // the names and sizes still on show.
    PrintSettings header = m_base;
    readPrinterHeader(m_ctx.printer, header);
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
    const int across = vsbNbrEtq[0]->value(), down = vsbNbrEtq[1]->value();
    // The 36 squares run row by row, six to a row. With 3 across and 2 down, square 8 is column 3
    // of row 2 and is highlighted, while square 9 is column 4 and stays white.
    for (int k = 0; k < 36; ++k)
        setBackgroundColour(picEtq[size_t(k)], (k % 6) + 1 <= across && (k / 6) + 1 <= down ? palette().color(QPalette::Highlight)
                                                                             : QColor(255, 255, 255));
    fraSel_Etq->show();
}

void frmPrint::picEtq_MouseMove(int k)
{
    const auto [across, down] = outputtabs::showCellBlock(*this, lblNbrEtq, k);
    for (int i = 0; i < 36; ++i) {
        const bool in = (i % 6) + 1 <= across && (i / 6) + 1 <= down;
        // Keeping just the text before the first semicolon drops the border added by the previous
        // move; otherwise the borders would pile up in the style sheet.
        picEtq[size_t(i)]->setStyleSheet(picEtq[size_t(i)]->styleSheet().section(QLatin1Char(';'), 0, 0)
                                         + (in ? QStringLiteral("; border: 2px solid #ff0000;") : QStringLiteral(";")));
    }
    vsbNbrEtq[0]->setValue(across);
    vsbNbrEtq[1]->setValue(down);
}

// The counts were already set while the pointer moved, so the click has nothing left to store and
// just unticks the picker's box.
void frmPrint::picEtq_Click(int) { chkNbr_Etq->setChecked(false); }

void frmPrint::imgRecentrer_Click()
{
    // Margins of 10 and 15 average 12.5, which rounds to the even 12; 11 and 16 average 13.5 and
    // give 14.
    const int lr = int(print::roundHalfEven((vsbMarge[0]->value() + vsbMarge[1]->value()) / 2.0));
    vsbMarge[0]->setValue(lr);
    // Copied from the first bar rather than from the computed average, so a value limited by that
    // bar's range is the one passed on.
    vsbMarge[1]->setValue(vsbMarge[0]->value());
    const int tb = int(print::roundHalfEven((vsbMarge[2]->value() + vsbMarge[3]->value()) / 2.0));
    vsbMarge[2]->setValue(tb);
    vsbMarge[3]->setValue(vsbMarge[2]->value());
}

} // namespace ombrix::printdialog
