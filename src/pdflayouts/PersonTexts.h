#pragma once
// The texts a PDF layout writes for one person: the output forms of the name and first name, the
// one-line display name, the name blocks, the shown fields with their introductory texts, the
// names-index entry, and the file names of the board and of the business cards.
#include "pdfdialog/PdfExportSettings.h"
#include "persons/NameFormat.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::pdflayouts {

// One entry of the ordered list: four level values, the person key (name chr(161) first name) and
// the position of the entry's value within the person's multi-valued cells.
struct ListEntry {
    QStringList levels; // always four
    QString key;
    int valueIndex = 0;
};
ListEntry readEntry(const QString &entry);

// Person rows by key, compared in lower case (the first row of a key wins).
class PersonIndex {
public:
    explicit PersonIndex(const FlexGridModel &grid);
    // The grid row of the key, -1 when no row matches.
    int rowOf(const QString &key) const;

private:
    QHash<QString, int> m_rows;
};

// The grid column of row k (from 1) of the shown-fields grid, and of list position p of the link
// list: k + 1 for 1 and 2, k + 3 from 3 on.
int fieldGridColumn(int k);
// The caption of row k of the shown-fields grid: the title of its board column.
QString fieldCaption(const pdfdialog::PdfExportSettings &s, int k);
// The rows (from 1) of the shown-fields grid that are shown: none when `chkSousLabel` is clear.
QList<int> shownFields(const pdfdialog::PdfExportSettings &s);

// The value of a cell for an entry: one value as it is; of several (chr(164)), the one at the
// value index, trimmed, or "" past the last.
QString entryValue(const QString &cell, int valueIndex);

struct PersonTexts {
    QString nom;       // output form
    QString prenom;
    QString display;   // one line
    QStringList nameBlocks; // one block, or two when names stand one over the other
    QStringList fieldTexts; // per shown field (empty texts kept), introductory texts included
    QString fieldLines;     // the non-empty field texts joined by chr(160)
    QString bookmark;       // display name trimmed, chr(160) as a blank
    QString indexKey;       // key of the names index
};

PersonTexts personTexts(const pdfdialog::PdfExportSettings &s, const FlexGridModel &grid, int row, int valueIndex,
                        const persons::NameFormatOptions &names, bool particleIndexKey);

// The names-index entry: key chr(159) "name first name" chr(159) page.
QString nameIndexEntry(const PersonTexts &t, int page);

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
