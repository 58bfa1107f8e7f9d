#pragma once
// Assisted input in the person grid's cells: completing the text being typed from the column's
// list of known values, and withdrawing a value from the list and from the custom value order once
// no person holds it any more.
#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace ombrix::persons {

class PersonIndex;

// The edit state shared by the person grid's in-cell editor, its key handling, the search and the
// duplicate check.
struct PersonEditState {
    qint16 Ligne_Editee = 0;       // row of the cell being edited (the duplicate check skips it)
    qint16 Colonne_Editee = 0;     // its column
    QString Valeur_Avant_Edition;  // the cell's text when the edit began
    bool Ignore_Change = false;    // the editor's Change handler does nothing while set
    bool Touche_Suppr = false;     // the last key handled by an editor was Delete
};

class CompletionEditor {
public:
    virtual ~CompletionEditor() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0; // runs the editor's Change handler
    virtual void setSelection(int start, int length) = 0;
};

struct Completion {
    bool found = false;
    QString text;      // typed + the rest of the value
    int selStart = 0;  // the proposed part
    int selLength = 0;
};

// The first value of `list` (values joined by chr(159)) that begins with `typed`, letter case
// ignored; the typed letters keep their case, the rest is written as the list holds it.
Completion completeFrom(const QString &typed, const QString &list);

// Completes the editor from the list of a column: `target` 0 is the person grid's editor and
// `number` its grid column; any other target is the person card's editor and `number` its row (the
// column definition is then the one at position row + 1). Nothing happens when the editor is empty,
// when [Options] "Saisie assistee" is "0", or when no value matches. After Delete (`Touche_Suppr`)
// the proposal is removed at once and no new one is made.
void Saisie_Assistee(const QDomDocument &doc, int target, int number, CompletionEditor &editor,
                     PersonEditState &state);

// Takes each value of `text` (a cell's former text) out of the column's list and out of its custom
// value order when no person other than `self` still holds it. The rest of the value order keeps
// its order. Returns true when the document changed (the caller saves).
// Old values are withdrawn when an edit is committed with a different text (the cell commit does
// it); opening the editor or typing in it must not withdraw anything, so that an edit given up
// leaves the lists whole.
// `persons`, when given, is an index of the document's persons (see PersonIndex) that answers
// whether another person holds a value, in place of a walk through every person.
// `self`, when given, is the person's own record: only it is left aside, so that a value another
// person of the same name still holds stays listed; without it every person of the document counts
// (the caller has already taken the person's record out, or changed its cell).
bool Ecrit_Colonne_BDD(QDomDocument &doc, int gridCol, const QString &text, const PersonIndex *persons = nullptr,
                       const QDomElement &self = QDomElement());

// The person card's test before it withdraws an old value: whether a person other than `self`
// (another of the same name included) holds `text` as the whole text of its cell of grid column
// `gridCol`, letter case aside. The card compares whole cells without regard to case where the
// grid's withdrawal (Ecrit_Colonne_BDD, PersonIndex) compares each value with its case.
bool cellTextHeldByOtherThan(const QDomDocument &doc, int gridCol, const QString &text, const QDomElement &self);

} // namespace ombrix::persons
