#pragma once
// The texts a printed or PDF visagerie shows for one person of its ordered list: the output forms
// of the name and first name, the one-line name, the name blocks (one, or two lines one over the
// other), the shown fields with their introductory texts, and the names-index entry. Also finding
// a listed person's grid row. The print and PDF layouts both take their cell texts from here.
#include "persons/NameFormat.h"
#include "sort/OrderedPersonList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::persons {

// Person rows for the entries of an ordered list: the row an entry carries while that row holds its
// key "name chr(161) first name", else the first row that holds the key (letter case ignored), so
// that two persons of one name each find their own row.
class OutputRowIndex {
public:
    explicit OutputRowIndex(const FlexGridModel &grid);
    // The grid row an entry carries, -1 when the grid has no such row (EntryRows).
    int rowOf(int row) const;

private:
    EntryRows m_rows;
};

// The grid column of row k (from 1) of the shown-fields grid: k + 1 for 1 and 2, k + 3 from 3 on
// (the photo path 4 and the hidden sort key 5 are never fields).
int fieldGridColumn(int k);

// The value of a cell for an entry: one value as it is; of several (chr(164), empty parts dropped),
// the one at the value index, trimmed, or "" past the last.
QString entryValue(const QString &cell, int valueIndex);

struct OutputTextOptions {
    bool capitals = false;       // "Inscrire tout le nom en majuscules"
    bool firstNameFirst = false; // "Afficher le prénom avant le nom"
    bool twoLines = false;       // name and first name one over the other
    bool textIntro = false;      // introductory texts before the values
    struct Field {
        int gridColumn = 0;
        QString intro;
    };
    QList<Field> fields;         // the shown fields, in order (none when labels are not shown)
};

// The settings of an output (the print and the PDF settings snapshots) read the same way by both
// layouts: `Settings` has the shown-fields grid `flgNameCol` (each row with its `shown` mark, "þ"
// shown or "q" not, and its `intro` text), `chkSousLabel`, `chkTextIntro` and `chkOption`.
bool isShownFieldMark(const QString &mark);
// The rows (from 1) of the shown-fields grid that are shown: none when the labels under the photos
// are not (`chkSousLabel` clear).
template <class Settings>
QList<int> shownFieldRows(const Settings &s)
{
    QList<int> out;
    if (s.chkSousLabel != 1)
        return out;
    for (int k = 1; k <= s.flgNameCol.size(); ++k)
        if (isShownFieldMark(s.flgNameCol[k - 1].shown))
            out.append(k);
    return out;
}
// The cell texts' options: capitals (option 2), first name first (option 1), name and first name
// one over the other (option `twoLinesOption`: the two dialogs number it differently), the
// introductory texts, and the shown fields with their grid columns and introductions.
template <class Settings>
OutputTextOptions outputTextOptions(const Settings &s, int twoLinesOption)
{
    OutputTextOptions o;
    o.capitals = s.chkOption[2] == 1;
    o.firstNameFirst = s.chkOption[1] == 1;
    o.twoLines = s.chkOption[twoLinesOption] == 1;
    o.textIntro = s.chkTextIntro == 1;
    for (int k : shownFieldRows(s))
        o.fields.append({fieldGridColumn(k), s.flgNameCol[k - 1].intro});
    return o;
}
// The caption of row k of the shown-fields grid: the title of its board column.
QString fieldRowCaption(const QStringList &columnNames, int k);

struct OutputTexts {
    QString name;           // output form
    QString firstName;
    QString display;        // one line: "name first name" (or the other way), the name alone without first name
    QStringList nameBlocks; // one block, or two when names stand one over the other
    QStringList fieldTexts; // per shown field (empty texts kept): intro, a space, the value, trimmed,
                            // chr(164) shown as " - "
    QString fieldLines;     // the non-empty field texts joined by chr(160)
    QString bookmark;       // display name trimmed, chr(160) as a blank
    QString indexKey;       // key of the names index
};

OutputTexts outputTexts(const OutputTextOptions &o, const FlexGridModel &grid, int row, int valueIndex,
                        const NameFormatOptions &names, bool particleIndexKey);

// The names-index entry: key chr(159) "name first name" chr(159) page.
QString nameIndexEntry(const OutputTexts &t, int page);

} // namespace ombrix::persons
