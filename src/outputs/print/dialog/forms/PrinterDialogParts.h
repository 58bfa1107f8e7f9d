#pragma once
// What the printer set-up and alignment dialogs share: the orientation picture beside their
// "Portrait" and "Paysage" buttons, a fixed dialog centred on the screen, and the printer command
// that says there is no printer.
#include <QPixmap>
#include <array>

class QDialog;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace ombrix::printdialog {

// A sheet standing upright (portrait) or on its side (landscape), with lines of text on it.
QPixmap orientationPicture(bool portrait);
// The frame "Orientation": the buttons "Portrait" and "Paysage" (`optOrientation`(0), (1)) and the
// picture beside them (`imgOrientation`).
QGroupBox *orientationFrame(QWidget *parent, std::array<QRadioButton *, 2> &buttons, QLabel *&picture);
// A fixed border, no minimise or maximise box, out of the task bar, centred on the screen.
void makeFixedCentredDialog(QDialog &dialog);
// True when a printer is installed; otherwise says so (title `title`) and returns false.
bool printerAvailable(const QString &title);

} // namespace ombrix::printdialog
