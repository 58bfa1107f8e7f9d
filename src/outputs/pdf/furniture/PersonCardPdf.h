#pragma once
// The person card written as a one-page PDF file (A4 landscape): the name in large letters at the
// top left, the photo in a frame in the right-hand third, under the name a two-column table of the
// fields marked for publishing, and the edition date at the bottom.
#include "outputs/pdf/writer/PdfHelpers.h"

#include <QList>
#include <QString>
#include <functional>

namespace ombrix::pdffurniture {

// One row of the card's field table.
struct PersonCardField {
    QString name;    // column 0: the field's name
    QString value;   // column 1: its value
    QString publish; // column 2: "þ" when the field is written
};

// What the card window hands over.
struct PersonCardInput {
    QString nameLabel;       // `lblFiche(0)`: the name in capitals
    QString firstNameLabel;  // `lblFiche(1)`: the first name
    QList<PersonCardField> fields;
    int rowHeightLines = 2;  // `sldHtLigne`: table row height in text lines
    QString photoPath;       // the person's photo (column 4 of the person grid)
    QString iniPath;         // `Chemin_INI`
    QString dataFolder;      // `Dossier_Donnees`
    QString fontsFolder;     // the program's "Fonts" folder
    QString author = QStringLiteral("Ombrix");
    // Label fitting flags and the dialog's font choice (`cboFontSel`); the warnings are shown once
    // until a board export clears the flags.
    PdfLabelJob *labels = nullptr;
    // Opens the written file in the PDF reader; receives the base name of the file.
    std::function<void(const QString &base)> openInReader;
};

struct PersonCardResult {
    bool written = false;
    QString path;        // the file written
    int errorNumber = 0;
    QString errorText;
};

// The file name of a card, without folder and extension: name "_" first name, every "-" and
// space made "_", characters that a file name may not hold removed, never a hidden or relative name.
QString personCardBaseName(const QString &name, const QString &firstName);

// Writes the card and opens it; an error is shown ("Erreur n°... dans la procédure FichePersoPDF.")
// and returned, leaving any older file of that name as it was.
PersonCardResult FichePersoPDF(const PersonCardInput &in);

// Breaks a text into lines that fit the room end − start, joined with chr(160); a text that fits
// already comes back unchanged. Always ends: a word wider than the room makes a line of its own.
// With `maxLines` >= 0 the wrapping stops once more than that many lines are made (its first lines,
// and one more holding the rest of that line): a text that cannot fit is known as such.
QString FichePDF_Ajuste_Texte(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double start, double end,
                              const QString &text, int maxLines = -1);

// Draws a fitted text centred in the table row of height `rowHeight` whose top is y, at x, within
// the room end − start, lowering the font until the lines fit (never below 1 point).
void FichePDF_Verif_Libelles(ZeltPDF &pdf, PdfLabelJob &job, int size, int style, const QString &text, double start,
                             double end, double rowHeight, double x, double y);

} // namespace ombrix::pdffurniture
