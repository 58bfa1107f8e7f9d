#pragma once
// The board's six printer fonts (0 title, 1 name and first name, 2 labels, 3 address, 4 sort title 1,
// 5 sort title 2), selecting one on a canvas, and decoding the "name ; size ; style" font labels.
#include "outputs/toolkit/PrintCanvas.h"

#include <QColor>
#include <QList>
#include <QString>

class QDomDocument;

namespace ombrix::print {

struct PrinterFontRecord {
    QString name;
    double size = 0;     // points, as read from the stored text ("8,25" reads as 8)
    bool bold = false;   // stored text exactly "1"
    bool italic = false;
    int color = 0;       // colour number: red in the low byte, then green, then blue
    bool complete = true; // false when the stored record lacks one of its children
};

using PrinterFontSet = QList<PrinterFontRecord>;

// The colour of a colour number (red in the low byte).
QColor colorFromNumber(int number);
int numberFromColor(const QColor &color);

// Every PRINTFont element of the document, in document order.
PrinterFontSet readPrinterFonts(const QDomDocument &doc);

// Makes record n the canvas font: face, size (single precision), bold, italic, then the text colour
// (black whatever the record says when `greyscale`, the "Niveau de gris" choice).
// Throws VbError 9 when the set has no record n, 91 when the record lacks a child.
void PRINT_Police_Imprimante(PrintCanvas &canvas, const PrinterFontSet &fonts, int n, bool greyscale);

// Splits a label "name ; size ; style" into its parts; blanks around each part do not matter.
// The style words "Standard", "Italique", "Gras", "Gras italique" (exact case) set bold and italic
// to "0"/"1"; another style leaves them as they came. Returns false for a label with fewer than two
// ";" (with one, only the name is set; with none, nothing), true otherwise.
bool Decoder_Police(const QString &label, QString &name, QString &size, QString &bold, QString &italic);

// The label of a font as the dialogs show it, e.g. "Tahoma ; 10 ; Gras".
QString fontLabel(const QString &name, const QString &size, bool bold, bool italic);

} // namespace ombrix::print
