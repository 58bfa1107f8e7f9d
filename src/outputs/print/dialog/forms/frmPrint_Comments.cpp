// The print dialog's comment zone: the square of the nine where the comments print.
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

// Follows which of the nine squares holds the comments. A click writes the square to the board
// document and to m_zone, from which the snapshot takes it; hovering changes neither and just
// repaints the stored square together with the one under the pointer.
int frmPrint::zoneStockee() const
{
    if (!m_ctx.doc)
        return m_zone;
    const QString z = m_ctx.doc->elementsByTagName(QStringLiteral("PRINTCommentaires_Alignment")).item(0).toElement().text();
    const double v = print::roundHalfEven(print::leadingNumber(z));
    // Anything outside 0 to 8 becomes -1, which matches no square in paintZones().
    return (v >= 0 && v <= 8) ? int(v) : -1;
}

void frmPrint::picAlign_Click(int z)
{
    setStoredText(QStringLiteral("PRINTCommentaires_Alignment"), QString::number(z));
    m_zone = z;
    paintZones(z, -1);
}

void frmPrint::picAlign_MouseMove(int z) { paintZones(zoneStockee(), z); }

void frmPrint::fraAlignTxt_MouseMove() { paintZones(zoneStockee(), -1); }

} // namespace ombrix::printdialog
