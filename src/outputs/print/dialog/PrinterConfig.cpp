/*
 * Moves the printer setup between the board document and a StoredPrinterSetup as raw text, and
 * converts that text to the values and list entries a dialog needs. Reading tolerates missing
 * elements, while writing creates them where their parent exists. The conversions are separate
 * functions, so a caller reads the setup first and then passes each text through the matching one.
 * Print offsets are kept apart from the board, in a settings file with one section per printer.
 */
#include "outputs/print/dialog/PrinterConfig.h"

#include "platform/files/IniFile.h"
#include "outputs/toolkit/PaperSizes.h"
#include "outputs/toolkit/PrintText.h"

#include <algorithm>
#include <cmath>

namespace ombrix::printdialog {

namespace {
const QString kConfiguration = QStringLiteral("PRINTConfiguration");
const QString kOption = QStringLiteral("PRINTOption");
const QString kOptionValue = QStringLiteral("PRINTOptionValue");

// Gives a null element when the tag is absent. Qt returns an empty text for it, which is why
// readPrinterSetup needs no checks.
QDomElement first(const QDomDocument &doc, const QString &tag)
{
    return doc.elementsByTagName(tag).item(0).toElement();
}

QString textOf(const QDomDocument &doc, const QString &tag) { return first(doc, tag).text(); }

void setText(QDomDocument &doc, const QString &tag, const QString &parentTag, const QString &value)
{
    QDomElement e = first(doc, tag);
    if (e.isNull()) {
        QDomElement parent = first(doc, parentTag);
        // With no parent to hold the new element, the value is dropped without an error.
        if (parent.isNull())
            return;
        e = doc.createElement(tag);
        parent.appendChild(e);
    }
    // All children go, not just the first text node, so that the new value replaces the whole
    // content. An empty value leaves the element without children.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!value.isEmpty())
        e.appendChild(doc.createTextNode(value));
}

QDomElement option(QDomDocument &doc, int index)
{
    QDomNodeList all = doc.elementsByTagName(kOption);
    if (index < all.size())
        return all.item(index).toElement();
    // Records are found by index alone, so gaps have to be filled: with 18 records and index 20,
    // records 18, 19 and 20 are appended with empty values. Without PRINTOptions a null element is
    // returned, and writePrinterSetup then skips the value.
    QDomElement parent = first(doc, QStringLiteral("PRINTOptions"));
    if (parent.isNull())
        return QDomElement();
    // The size is read once, before the first append, because a QDomNodeList follows changes in
    // the document.
    for (int k = all.size(); k <= index; ++k) {
        QDomElement e = doc.createElement(kOption);
        e.setAttribute(kOptionValue, QString());
        parent.appendChild(e);
    }
    return doc.elementsByTagName(kOption).item(index).toElement();
}

int wholeNumber(const QString &text) { return int(print::roundHalfEven(print::leadingNumber(text.trimmed()))); }
} // namespace

StoredPrinterSetup readPrinterSetup(const QDomDocument &doc)
{
    StoredPrinterSetup s;
    s.deviceName = textOf(doc, QStringLiteral("PRINTDeviceName"));
    s.quality = textOf(doc, QStringLiteral("PRINTQuality"));
    s.paperSize = textOf(doc, QStringLiteral("PRINTPaperSize"));
    s.orientation = textOf(doc, QStringLiteral("PRINTOrientation"));
    const QDomNodeList options = doc.elementsByTagName(kOption);
    s.colour = options.item(kOptionColour).toElement().attribute(kOptionValue);
    s.copies = options.item(kOptionCopies).toElement().attribute(kOptionValue);
    return s;
}

void writePrinterSetup(QDomDocument &doc, const StoredPrinterSetup &s)
{
    setText(doc, QStringLiteral("PRINTDeviceName"), kConfiguration, s.deviceName);
    setText(doc, QStringLiteral("PRINTQuality"), kConfiguration, s.quality);
    setText(doc, QStringLiteral("PRINTPaperSize"), kConfiguration, s.paperSize);
    setText(doc, QStringLiteral("PRINTOrientation"), QStringLiteral("PRINTDisposition"), s.orientation);
    QDomElement colour = option(doc, kOptionColour);
    if (!colour.isNull())
        colour.setAttribute(kOptionValue, s.colour);
    QDomElement copies = option(doc, kOptionCopies);
    if (!copies.isNull())
        copies.setAttribute(kOptionValue, s.copies);
}

QStringList qualityEntries()
{
    return {QStringLiteral("Qualité brouillon"), QStringLiteral("Qualité inférieure"), QStringLiteral("Qualité moyenne"),
            QStringLiteral("Qualité supérieure")};
}

int qualityValue(int index)
{
    // The order matches qualityEntries, worst to best. An index outside the list gives 0.
    static const int values[] = {150, 300, 600, 1200};
    return index >= 0 && index < 4 ? values[index] : 0;
}

int qualityIndex(int value)
{
    // Accepts the resolutions of qualityValue and also -1 to -4, which stand for the same four
    // entries. 0 selects the best entry, in line with storedQuality; an unlisted value such as 200
    // gives -1.
    switch (value) {
    case 150:
    case -1:
        return 0;
    case 300:
    case -2:
        return 1;
    case 600:
    case -3:
        return 2;
    case 1200:
    case -4:
    case 0:
        return 3;
    default:
        return -1;
    }
}

int storedQuality(const QString &text)
{
    const int v = wholeNumber(text);
    // Only 0 is replaced. Negative values pass through, and qualityIndex understands -1 to -4.
    return v == 0 ? 1200 : v;
}

QString paperEntry(int code)
{
    return QStringLiteral("%1 : %2").arg(code).arg(print::paperFormat(code).label);
}

int paperEntryCode(const QString &entry)
{
    // The code is what stands before the first colon, so a colon inside the label does no harm. An
    // entry built by paperEntry(9) starts with "9 : " and gives 9 back; a text with no colon gives
    // 0.
    const int colon = entry.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return 0;
    return wholeNumber(entry.left(colon));
}

int storedCopies(const QString &text)
{
    const double v = print::roundHalfEven(print::leadingNumber(text.trimmed()));
    // Compared as a double before the cast, so a huge number becomes kMaxCopies without
    // overflowing int.
    return v < 1 ? 1 : (v > kMaxCopies ? kMaxCopies : int(v));
}

int copiesFromText(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // Stricter than storedCopies: the whole text must be a number in range. "2x" and "0" both give
    // 0, meaning refused, and are not corrected to a usable count.
    return ok && v >= 1 && v <= kMaxCopies ? int(v) : 0;
}

FilteredText filterCopiesText(const QString &text, QChar refused)
{
    FilteredText f{text, -1};
    // Removes the first occurrence only and puts the caret where it stood: "1a2" with 'a' refused
    // gives "12" and caret 1. A caret of -1 means nothing was removed.
    const int at = text.indexOf(refused);
    if (at >= 0) {
        f.text.remove(at, 1);
        f.caret = at;
    }
    return f;
}

QString offsetKey(bool horizontal, bool portrait)
{
    // These texts are the keys in the settings file, for example "Horizontal Portrait"; changing
    // them would orphan the offsets already stored.
    return (horizontal ? QStringLiteral("Horizontal ") : QStringLiteral("Vertical "))
           + (portrait ? QStringLiteral("Portrait") : QStringLiteral("Paysage"));
}

int typedOffset(const QString &text)
{
    const double v = print::roundHalfEven(print::leadingNumber(text.trimmed()));
    // Limited before the cast, so an oversized entry ends at plus or minus kMaxOffset.
    return int(std::clamp(v, double(-kMaxOffset), double(kMaxOffset)));
}

int readOffset(const QString &iniPath, const QString &printer, bool horizontal, bool portrait)
{
    if (iniPath.isEmpty() || printer.isEmpty())
        return 0;
    // The stored text takes the same route as a typed one, so a value edited by hand in the file
    // is rounded and limited too.
    return typedOffset(LireINI(iniPath, printer, offsetKey(horizontal, portrait)));
}

void writeOffset(const QString &iniPath, const QString &printer, bool horizontal, bool portrait, int mm)
{
    // The printer name is the section name, so nothing can be written without one.
    if (iniPath.isEmpty() || printer.isEmpty())
        return;
    EcrireINI(iniPath, printer, offsetKey(horizontal, portrait), QString::number(std::clamp(mm, -kMaxOffset, kMaxOffset)));
}

} // namespace ombrix::printdialog
