#pragma once
// The texts a PDF layout writes for one person: the output forms of the name and first name, the
// one-line display name, the name blocks, the shown fields with their introductory texts, the
// names-index entry, and the file names of the board and of the business cards.
#include "sort/OrderedPersonList.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"
#include "persons/NameFormat.h"
#include "persons/OutputTexts.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::pdflayouts {

// An entry of the ordered list is an OrderedEntry (sort/OrderedPersonList.h), read there.
using ombrix::OrderedEntry;

using persons::OutputRowIndex;

using persons::fieldGridColumn;
// The caption of row k of the shown-fields grid: the title of its board column.
QString fieldCaption(const pdfdialog::PdfExportSettings &s, int k);
// The rows (from 1) of the shown-fields grid that are shown: none when `chkSousLabel` is clear.
QList<int> shownFields(const pdfdialog::PdfExportSettings &s);

using persons::entryValue;

// The texts of a person (persons/OutputTexts.h), with the PDF dialog's options.
using PersonTexts = persons::OutputTexts;

PersonTexts personTexts(const pdfdialog::PdfExportSettings &s, const FlexGridModel &grid, int row, int valueIndex,
                        const persons::NameFormatOptions &names, bool particleIndexKey);

using persons::nameIndexEntry;

// The photo link of a person: the text of the `cboLink` column when links are asked for.
QString photoLink(const pdfdialog::PdfExportSettings &s, const FlexGridModel &grid, int row);

// The board file: folder, name (file part of the typed text, trimmed, without an extension of one
// to four characters), ".pdf".
struct TargetFile {
    QString name;
    QString path;
};
TargetFile boardTarget(const QString &folder, const QString &typedName);

// A business card's file name: the name, a blank, the first name (each without the characters a
// file name may not hold), trimmed; a name reduced to nothing, or to dots only, becomes "carte".
QString cardBaseName(const QString &nom, const QString &prenom);

// RGB colour number (red in the low byte) of a `picColor` entry.
inline double colourNumber(quint32 c) { return double(c & 0xFFFFFF); }

// Nearest whole number, halves to the even number.
double roundEven(double v);

} // namespace ombrix::pdflayouts
