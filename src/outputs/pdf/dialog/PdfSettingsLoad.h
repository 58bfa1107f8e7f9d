#pragma once
// Reading the PDF settings of the open board into a settings snapshot, as the dialog does when it
// opens: settings that older boards lack are created on the way (each creation saves the board file
// at once); a setting that must exist and does not, or a value its control cannot take, stops the
// reading with the error message naming the section in which it happened.
#include "outputs/pdf/dialog/PdfExportSettings.h"

namespace ombrix::pdfdialog {

struct PdfLoadResult {
    PdfExportSettings settings;  // the values read so far; design values for the rest
    bool ok = true;
    int section = 0;             // 1..15: where the reading stopped
    int errorNumber = 0;
    QString errorDescription;
    int saves = 0;               // settings created and saved (the board written once for them all)

    // "Erreur dans le module PDF_LoadForm à la ligne <section>" CR LF "Erreur n°<n> : <description>"
    QString message() const;
    // Notes on settings read but not usable (a stored picture that cannot be read): the reading
    // goes on, the stored values stay as they are, and the dialog shows the notes.
    QStringList warnings;
};

// Reads every setting of the dialog. Also writes [File] "Path PDF Files" when the kept folder is
// missing (the data folder takes its place).
PdfLoadResult PDF_LoadForm(const PdfBoardContext &ctx);

// The rows of a level's value-order grid for the sort-list position p (3 or more: column p - 1):
// the column's custom order (`HIERARValue` of its `HIERARCol`) or, when that is empty, its
// assisted-input list, which then becomes the stored order (in memory only); reversed for a
// descending level. Empty for positions 0 to 2.
QStringList sortLevelValues(QDomDocument &doc, int position, bool descending);

} // namespace ombrix::pdfdialog
