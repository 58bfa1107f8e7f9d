/*
 * Reads the stored printer fonts, applies one of them to a canvas, and converts fonts to and from
 * their dialog labels. readPrinterFonts never rejects a record: it marks an incomplete one, and
 * the error is raised only when PRINT_Police_Imprimante is asked to use it. Colours travel as
 * packed numbers and become QColor at the moment of drawing. fontLabel and Decoder_Police are
 * counterparts and must keep the same separators and style words.
 */
#include "outputs/toolkit/PrinterFonts.h"

#include "platform/desktop/VbError.h"
#include "outputs/toolkit/PrintText.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

namespace ombrix::print {

// The unsigned copy keeps the shifts well defined for negative numbers, and the top byte is
// ignored. 255 is pure red and 16711680 pure blue.
QColor colorFromNumber(int number)
{
    const quint32 n = quint32(number);
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// Red 1, green 2, blue 3 gives 1 + 512 + 196608 = 197121. Alpha is not stored.
int numberFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

PrinterFontSet readPrinterFonts(const QDomDocument &doc)
{
    PrinterFontSet set;
    const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("PRINTFont"));
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement e = nodes.at(i).toElement();
        PrinterFontRecord r;
        r.name = e.attribute(QStringLiteral("PRINTFontName"));
        const QDomElement size = e.firstChildElement(QStringLiteral("PRINTFontSize"));
        const QDomElement bold = e.firstChildElement(QStringLiteral("PRINTFontBold"));
        const QDomElement italic = e.firstChildElement(QStringLiteral("PRINTFontItalic"));
        const QDomElement color = e.firstChildElement(QStringLiteral("PRINTFontColor"));
        // An incomplete record is still appended, because fonts are chosen by position and
        // dropping one would shift those after it.
        r.complete = !size.isNull() && !bold.isNull() && !italic.isNull() && !color.isNull();
        // Passing through float reduces the size to single precision before it is stored as a
        // double.
        r.size = double(float(leadingNumber(size.text())));
        r.bold = bold.text() == QLatin1String("1");
        r.italic = italic.text() == QLatin1String("1");
        // leadingNumber also reads the "&H" notation, so a colour may be stored in decimal or
        // hexadecimal.
        r.color = int(roundHalfEven(leadingNumber(color.text())));
        set.append(r);
    }
    return set;
}

void PRINT_Police_Imprimante(PrintCanvas &canvas, const PrinterFontSet &fonts, int n, bool greyscale)
{
    // Both checks come before the canvas is touched, so after a throw it keeps its previous font
    // and colour.
    if (n < 0 || n >= fonts.size())
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("L'indice n'appartient pas à la sélection."));
    const PrinterFontRecord &r = fonts.at(n);
    if (!r.complete)
        throw VbError(91, QStringLiteral("Variable objet ou variable de bloc With non définie"));
    CanvasFont f;
    f.name = r.name;
    f.size = r.size;
    f.bold = r.bold;
    f.italic = r.italic;
    canvas.setFont(f);
    canvas.setForeColor(greyscale ? QColor(Qt::black) : colorFromNumber(r.color));
}

// The outputs are filled as the label is read, so a false return may already have changed `name`.
// "Arial ; 12 ; Gras" gives "Arial", "12", "1" and "0".
bool Decoder_Police(const QString &label, QString &name, QString &size, QString &bold, QString &italic)
{
    const qsizetype p1 = label.indexOf(QLatin1Char(';'));
    if (p1 < 0)
        return false;
    name = trimBlanks(label.left(p1));
    const qsizetype p2 = label.indexOf(QLatin1Char(';'), p1 + 1);
    if (p2 < 0)
        return false;
    size = trimBlanks(label.mid(p1 + 1, p2 - p1 - 1));
    // Everything after the second ";" belongs to the style, so a further ";" makes it an unknown
    // style: bold and italic keep the caller's values and the result is still true.
    const QString style = trimBlanks(label.mid(p2 + 1));
    if (style == QLatin1String("Standard")) {
        bold = QStringLiteral("0");
        italic = QStringLiteral("0");
    } else if (style == QLatin1String("Italique")) {
        bold = QStringLiteral("0");
        italic = QStringLiteral("1");
    } else if (style == QLatin1String("Gras")) {
        bold = QStringLiteral("1");
        italic = QStringLiteral("0");
    } else if (style == QLatin1String("Gras italique")) {
        bold = QStringLiteral("1");
        italic = QStringLiteral("1");
    }
    return true;
}

// Decoder_Police recovers the parts from this label, provided neither the name nor the size
// contains a ";".
QString fontLabel(const QString &name, const QString &size, bool bold, bool italic)
{
    QString style;
    if (bold && italic)
        style = QStringLiteral("Gras italique");
    else if (bold)
        style = QStringLiteral("Gras");
    else if (italic)
        style = QStringLiteral("Italique");
    else
        style = QStringLiteral("Standard");
    return name + QStringLiteral(" ; ") + size + QStringLiteral(" ; ") + style;
}

} // namespace ombrix::print
