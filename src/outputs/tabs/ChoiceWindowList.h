#pragma once
// The entries of the output choice windows (print, PDF, web pages): the values of sort level 1 in
// the order chosen for that level, or the persons themselves when level 1 is the name or the first
// name; each with a check mark, every entry ticked to begin with. What the jobs receive, how a
// person is found among the ticked entries, and the missing-photo check the three windows run
// before their job.
#include "sort/OutputSortSpec.h"

#include <QVector>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

struct ChoiceEntry {
    QString text;
    bool ticked = true;
    int row = -1; // in the name modes, the person's grid row (two persons may bear one name)
};

struct ChoiceWindowList {
    int position = 0; // the level-1 position the list was built for (1 name, 2 first name, 3+ a column)
    QString header;   // "Nom et prénom", "Prénom et nom" or the column's title
    QVector<ChoiceEntry> entries;

    bool nameMode() const { return position == 1 || position == 2; }
    bool anyTicked() const;
    QStringList tickedEntries() const;
    // The ticked entries normalised for the selection test.
    TickedValues ticked() const { return TickedValues(tickedEntries()); }
    void tickAll(bool ticked);
    // The marks read back from a choice grid, in the order of the entries.
    void setTicks(const QList<bool> &ticks);
    // The entries as the output jobs take them.
    ChoiceList rows() const;
};

// Builds the list for level 1 of `sort`. `columnTitle` is the title of the level-1 column as the
// dialog's sort list shows it (the header when level 1 is a column). `persons` is the person grid
// (row 0 titles; column 0 name, 1 first name); it is only read in the name modes, where the persons
// come in the order of the first two levels (Remplit_flgSortName). In the column modes the entries
// are the level's value-order rows; a date is shown dd/mm/yyyy.
ChoiceWindowList buildChoiceList(const OutputSortSpec &sort, const QString &columnTitle, const FlexGridModel *persons);

// Whether a person belongs to a ticked entry: in the name modes the person's own entry (by its grid
// row, while it bears the person's name: two persons of one name are ticked apart), else an entry
// of the person's name and first name (in the list's order) joined by chr(160); otherwise a value
// of the person's level-1 cell (values separated by chr(164)) equals a ticked entry, both trimmed,
// case ignored (TickedValues::Est_Selectionne). `ticked` is the list's ticked entries.
bool isPersonChosen(const ChoiceWindowList &choice, const TickedValues &ticked, const FlexGridModel &persons,
                    int row);

// Photo paths of the chosen persons that name no existing file (empty paths are not counted).
QStringList missingPhotoPaths(const ChoiceWindowList &choice, const FlexGridModel &persons);

// The missing-photo check of a choice window: when the settings file's [Options] "Absence photo du
// répertoire" is "1" or empty, the missing photos of the chosen persons are shown in the
// missing-photo list (`photos::Lister_Photos_Absentes`), which asks whether to go on. False when the
// user declines.
bool Poursuivre_Sans_Photo(const QString &iniPath, const ChoiceWindowList &choice, const FlexGridModel *persons);

} // namespace ombrix::outputtabs
