#pragma once
// The printer set-up of a board ("Configuration de l'impression"): what the board document keeps of
// the printer (the printer's name, quality, paper, orientation, and in the option records the print
// dialog also uses, colour and copies), and the rules of the set-up window's lists and boxes.
#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace ombrix::printdialog {

// The option records that hold the colour mode ("1" black and white, "2" colour) and the number of
// copies, shared with the print dialog.
constexpr int kOptionColour = 20;
constexpr int kOptionCopies = 21;
constexpr int kMaxCopies = 32767;

struct StoredPrinterSetup {
    QString deviceName;  // `PRINTDeviceName`
    QString quality;     // `PRINTQuality`
    QString paperSize;   // `PRINTPaperSize`
    QString orientation; // `PRINTOrientation`: "0" portrait, "1" landscape
    QString colour;      // option record 20
    QString copies;      // option record 21
};

// The set-up as the board document holds it (missing elements read as empty texts).
StoredPrinterSetup readPrinterSetup(const QDomDocument &doc);
// Writes the set-up into the board document; option records the document lacks are added (empty)
// up to the copies record. Elements of `PRINTConfiguration` the document lacks are created.
void writePrinterSetup(QDomDocument &doc, const StoredPrinterSetup &setup);

// The quality list: "Qualité brouillon", "Qualité inférieure", "Qualité moyenne", "Qualité supérieure".
QStringList qualityEntries();
// The resolution of a quality entry (150, 300, 600, 1200).
int qualityValue(int index);
// The entry of a printer quality (dots per inch, or -1 to -4 for draft to high, 0 for high);
// -1 when the value is none of these.
int qualityIndex(int value);
// The stored quality as the printer takes it: "0" and an empty or unreadable text read as 1200.
int storedQuality(const QString &text);

// "<code> : <label>" of a paper-size code ("9 : A4 (21 x 29,7 cm)").
QString paperEntry(int code);
// The code of a paper-size entry: the number before its first ":" (0 when there is none).
int paperEntryCode(const QString &entry);

// The stored number of copies: an empty value and "0" read as 1; above 32767 reads as 32767.
int storedCopies(const QString &text);
// The number of copies a box holds, or 0 when its text is not a whole number from 1 to 32767.
int copiesFromText(const QString &text);
// What the copies box keeps of a typed text: the text without the character refused last (its
// first occurrence), and where the caret goes. Unchanged when that character is not in the text.
struct FilteredText {
    QString text;
    int caret = -1; // -1: the caret stays where it is
};
FilteredText filterCopiesText(const QString &text, QChar refused);

// The horizontal and vertical alignment offsets of a printer, in the settings file's section named
// after the printer: "Horizontal Portrait", "Vertical Portrait", "Horizontal Paysage", "Vertical Paysage".
constexpr int kMaxOffset = 254;
QString offsetKey(bool horizontal, bool portrait);
// An offset as stored (its leading number, rounded half to even; 0 when missing), brought into
// -254 to 254.
int readOffset(const QString &iniPath, const QString &printer, bool horizontal, bool portrait);
void writeOffset(const QString &iniPath, const QString &printer, bool horizontal, bool portrait, int mm);
// An offset as typed: its leading number, rounded half to even; above 254 reads 254, below -254 reads -254.
int typedOffset(const QString &text);

} // namespace ombrix::printdialog
