/*
 * Builds the pieces that the printer set-up and alignment dialogs have in common. A dialog lays
 * out the orientation frame first, sets its picture itself at each change of orientation, and is
 * fixed in size and centred after its controls exist. The printer check comes before a dialog or
 * printout is started.
 */
#include "outputs/print/dialog/forms/PrinterDialogParts.h"

#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QRadioButton>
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
    // QRect::bottom() is top + height - 1, so the upright sheet ends at 28 and gets seven lines (y
    // = 6 to 24), the sideways one ends at 24 and gets four (y = 11 to 20).
    for (int y = sheet.top() + 4; y < sheet.bottom() - 2; y += 3)
        p.drawLine(sheet.left() + 3, y, sheet.right() - 3, y);
    return pix;
}

QGroupBox *orientationFrame(QWidget *parent, std::array<QRadioButton *, 2> &buttons, QLabel *&picture)
{
    auto *frame = new QGroupBox(QStringLiteral("Orientation"), parent);
    auto *grid = new QGridLayout(frame);
    buttons[0] = new QRadioButton(QStringLiteral("Portrait"), parent);
    buttons[0]->setObjectName(QStringLiteral("optOrientation_0"));
    buttons[1] = new QRadioButton(QStringLiteral("Paysage"), parent);
    buttons[1]->setObjectName(QStringLiteral("optOrientation_1"));
    picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("imgOrientation"));
    // Adding the buttons to the grid makes the frame their parent, so they exclude each other but
    // no radio button outside the frame.
    grid->addWidget(buttons[0], 0, 0);
    grid->addWidget(buttons[1], 1, 0);
    grid->addWidget(picture, 0, 1, 2, 1);
    return frame;
}

void makeFixedCentredDialog(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint
                          | Qt::MSWindowsFixedSizeDialogHint);
    if (dialog.layout())
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The size must be settled before the move, which centres the dialog from its current
    // rectangle.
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
