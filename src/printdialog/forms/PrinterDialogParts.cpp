/*
 * Holds small parts for printer dialogs: a drawn orientation icon, the set-up of a fixed-size
 * centred window, and a check that tells the user when no printer is installed.
 */
#include "printdialog/forms/PrinterDialogParts.h"

#include "platform/MsgBox.h"
#include "print/canvas/PrinterCanvas.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>

namespace ombrix::printdialog {

QPixmap orientationPicture(bool portrait)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    const QRect sheet = portrait ? QRect(7, 2, 18, 27) : QRect(2, 7, 27, 18);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(70, 90, 160), 1));
    // QRect::bottom() is the last row inside the sheet, so portrait (2 to 28) gets seven text
    // lines, from 6 to 24, and landscape (7 to 24) gets four, from 11 to 20.
    for (int y = sheet.top() + 4; y < sheet.bottom() - 2; y += 3)
        p.drawLine(sheet.left() + 3, y, sheet.right() - 3, y);
    return pix;
}

// Call it once the contents are built and before the dialog is shown: the size is measured here
// and the centring uses it, and changing window flags hides a visible window.
void makeFixedCentredDialog(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint
                          | Qt::MSWindowsFixedSizeDialogHint);
    if (dialog.layout())
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

bool printerAvailable(const QString &title)
{
    if (print::PrinterCanvas::printerInstalled())
        return true;
    MsgBox(print::PrinterCanvas::noPrinterMessage(), vbExclamation, title);
    return false;
}

} // namespace ombrix::printdialog
