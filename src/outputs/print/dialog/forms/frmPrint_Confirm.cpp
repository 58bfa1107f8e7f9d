// The print dialog's confirmation ("Imprimer") and its printer button.
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/PaperSizes.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/print/dialog/PrintConfirmation.h"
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

// Runs the print button and the printer set-up button. Printing takes one snapshot and hands it to
// confirmPrint(): a refusal leads the user back to the tab concerned, while success refreshes the
// person preview and passes that same snapshot to the choice window. The set-up button opens its
// window, then takes the printer, orientation, copies and paper size from the board document and
// shows the resulting header.
void frmPrint::cmdPrint_Click()
{
    const PrintSettings s = snapshot();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConfirmResult r = confirmPrint(m_ctx, s);
    QApplication::restoreOverrideCursor();
    if (!r.ok()) {
        // A refused page list brings its tab forward before the message appears; a refused sort
        // does so afterwards, together with the focus.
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
    if (m_personRefresh)
        m_personRefresh();
    if (m_choiceRunner)
        m_choiceRunner(s);
}

void frmPrint::cmdConfig_Click()
{
    if (m_configWindow)
        m_configWindow();
    QDomDocument *doc = m_ctx.doc;
    if (!doc)
        return;
    // A tag the board lacks gives an empty text, since a null QDomElement has none, so callers
    // need no separate test.
    auto text = [doc](const QString &tag) { return doc->elementsByTagName(tag).item(0).toElement().text(); };
    // The stored printer, when one installed printer bears its exact name.
    if (m_ctx.printer.selectPrinter) {
        const QString name = text(QStringLiteral("PRINTDeviceName"));
        // The printer is looked up again just when its name differs from the current one, and an
        // empty result keeps the current link.
        if (!name.isEmpty() && (!m_ctx.printer.canvas || m_ctx.printer.canvas->deviceName() != name))
            if (std::optional<PrinterLink> other = m_ctx.printer.selectPrinter(name))
                m_ctx.printer = *other;
    }
    // The stored orientation, copies and paper size; a value the dialog or the printer cannot take
    // leaves the current one.
    const int orientation = int(print::roundHalfEven(print::leadingNumber(text(QStringLiteral("PRINTOrientation")))));
    if (orientation == 0 || orientation == 1)
        optOrientation[size_t(orientation)]->setChecked(true);
    // Item 21 counts from zero, so this is the twenty-second PRINTOption element in document
    // order.
    const QDomElement copies = doc->elementsByTagName(QStringLiteral("PRINTOption")).item(21).toElement();
    const QString stored = copies.attribute(QStringLiteral("PRINTOptionValue"));
    const double n = print::roundHalfEven(print::leadingNumber(stored));
    // The count is held between 1 and 32767: an empty text or 0 gives 1, and 50000 gives 32767.
    const int count = (stored.isEmpty() || n < 1) ? 1 : int(qMin(n, 32767.0));
    // The bar holds the copies negated, so 3 copies are stored as -3. The box is written as well,
    // because a bar already at that value emits no change.
    vscCopies->setValue(-count);
    txtCopies->setText(QString::number(count));
    const int paper = int(print::leadingNumber(text(QStringLiteral("PRINTPaperSize"))));
    if (m_ctx.printer.setPaperCode && paper > 0)
        m_ctx.printer.setPaperCode(paper);
    // The orientation goes into m_base first, as the header is read straight into that same
    // structure.
    m_base.optOrientation = choix(optOrientation);
    readPrinterHeader(m_ctx.printer, m_base);
    showHeader();
}

} // namespace ombrix::printdialog
