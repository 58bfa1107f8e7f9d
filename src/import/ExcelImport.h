#pragma once
// The import of one workbook sheet: into a new board (create), after the persons of the open board
// (append), or as the reference list of the open board (update: persons matched on their name and
// first name are updated, missing ones added, those the sheet does not list deleted; what it does
// with persons of one name is decided as UpdatePlan.h says).
//
// Each mode builds the resulting board in a document of its own and touches no file and no open
// board: the caller writes it and only then makes it the open board (BoardSwap.h), so a workbook
// that cannot be read, or a sheet with no data row, leaves the open board as it was.
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/board/BoardDocument.h"
#include "persons/NameFormat.h"

namespace ombrix {
class ProgressWindow;
}

namespace ombrix::import {

enum class ExcelImportMode { Creation, Ajout, MiseAJour };

struct ExcelImportSpec {
    QString path;               // the workbook
    int sheet = 1;              // from 1
    QString topLeft = QStringLiteral("A1"); // letter of the first column, digit of the header row
    int columnCount = 5;        // N, the board columns the sheet fills (5 at least)
    QVector<int> mapping;       // entry r - 1: the sheet's column (A = 1) that feeds board column r, 0 none
    QStringList labels;         // entry r - 1: the board column's label ("Nom", "Colonne n°3", ...)
    ExcelImportMode mode = ExcelImportMode::Creation;
};

enum class ExcelImportEnd { Termine, SansDonnees, Erreur };

// A board column whose values an update would mostly replace or erase.
struct ColumnChange {
    QString title;
    int changed = 0; // persons updated whose value, not empty, is replaced or erased
    int held = 0;    // persons updated whose value is not empty
    QString source;  // the sheet's column that feeds it: "Colonne E « REGIME »"
    QString before, after; // one of the changes: the board's value and the sheet's
};

struct ExcelImportResult {
    ExcelImportEnd end = ExcelImportEnd::Erreur;
    int errorNumber = 0;
    QString errorDescription;
    QDomDocument document;  // the resulting board (Termine only)
    int added = 0, updated = 0, deleted = 0;
    // The sheet's rows left out for want of a name and first name (sheet row numbers).
    QVector<int> keylessRows;
    // Update (UpdatePlan.h): the persons deleted and added; each person updated through a name the
    // sheet writes otherwise ("Thomas Noé : « THOMAS NOE »"); the names left as they were, one
    // entry each with its reason's details (`severalPersons`: a name of the sheet that several
    // persons answer to; `severalRows`: a person the sheet lists in rows that differ), and the
    // first person of each (`keptNames`).
    // Persons of one name are named apart (persons/Namesakes.h); the persons deleted are in the
    // grid's order.
    QStringList deletedNames, addedNames, looseMatches, severalPersons, severalRows, keptNames;
    // Update: the first persons to add as the sheet gives them ("Nom « DUPONT », prénom « Jean »",
    // "Nom (vide), prénom « Léa »"),
    // and the number of persons the board held.
    QStringList addedAsGiven;
    int boardPersons = 0;
    // Update: the columns where more than half of the values the persons updated hold would be
    // replaced or erased.
    QVector<ColumnChange> overwrittenColumns;
    // Update: the board columns (the photo path's aside) that no person added gets a value for,
    // as the board titles them: a column no sheet column feeds, or one the sheet leaves empty.
    QStringList emptyForAdded;
    // Update: each person deleted whose other values (the columns the sheet feeds, `comparedTitles`)
    // are all those of a person added, named beside her with what she carries that the new one will
    // not get: "Julien Noah → Julien-Lemoine Noah : la photo, Régime « sans porc »" (in the grid's
    // order).
    QStringList sameAsAdded, comparedTitles;
    // The user answered "Non" to the update's question: nothing was written.
    bool declined = false;
    // An update that deletes persons or overwrites most of a column asks before it is written.
    bool needsConsent() const { return deleted > 0 || !overwrittenColumns.isEmpty(); }
};

// The first column (A = 1) and header row of a top-left cell such as "C2"; false for a text that
// is not a letter and a digit (a lower-case letter counts as its capital).
bool startCell(const QString &topLeft, int &firstCol, int &headerRow);
// The clean-up of an imported cell: blanks trimmed; control characters (codes 0 to 31, 127 and the
// unassigned codes of 128 to 159), the board's list separator chr(159) and characters a board file
// cannot hold removed; a no-break space becomes a space. Printable characters of 128 to 158 (€, Œ,
// œ, typographic quotes and dashes) stay.
QString cleanExcelCell(const QString &text);

// Create and append. `openBoard` is the open board's document (append); `newBoard` the inputs of a
// new board's skeleton (create).
ExcelImportResult Import_Excel(const ExcelImportSpec &spec, const QDomDocument &openBoard, NewBoardInputs newBoard,
                               ProgressWindow &wait, const persons::NameFormatOptions &names);
// Update of the open board `openBoard`. A board column that no sheet column feeds keeps each
// updated person's value. `gridRows`: the grid row of each person of `openBoard`, in document order
// (none: the document's order), by which the persons to delete are listed and persons of one name
// told apart.
ExcelImportResult Import_Excel_MAJ(const ExcelImportSpec &spec, const QDomDocument &openBoard, ProgressWindow &wait,
                                   const persons::NameFormatOptions &names, const QVector<int> &gridRows = {});

// Appends the definitions of the free columns `old` + 1 .. `now` (grid columns old + 4 ..): board
// column r is named `titles` entry r - 1 (beyond them, as a new board names it, "Colonne n°<r>");
// every person gets an empty value for each.
void Ajout_Colonnes_Import_XLS(QDomDocument &doc, int old, int now, const QStringList &titles);

// The default mapping of an import into an existing board: entry r - 1 for mapping row r, the
// index in `headers` of the sheet's column that feeds it, -1 for none.
// `titles` are the board columns' titles (row r's is entry r - 1; none for a new board), `headers`
// the header texts of the sheet's columns offered (entry i for the i-th column from the top-left
// cell), one for each mapping row. A row takes the column whose header
// is its title, case, accents and blanks aside (the first such column). When some row found its
// title so, a board column whose title no header carries gets "(aucune colonne)": a column by
// position there would write another column's values over its own (classes over notes, meals over
// photo paths). A sheet whose headers carry no board title (a sheet without titles) is taken by
// position; so are a row that names no board column yet and a board column still named as a new
// board names it ("Colonne n°3"), when no title took their column.
// `rows`, the mapping rows (-1: one for each header). An update's mapping has a row for each board
// column, however few columns the sheet offers, so that a board column whose title the sheet holds
// is fed wherever it stands (the number column after the photo path's); a row beyond the sheet's
// columns takes none by position.
QVector<int> titleMapping(const QStringList &titles, const QStringList &headers, int rows = -1);

// The messages of the import.
QString excelImportErrorMessage(int number, const QString &description, const QString &procedure);
// Sheet row numbers in words: "ligne 4", "lignes 2, 3, 7" (cut after 40).
QString sheetRowsInWords(const QVector<int> &rows);
// A sheet that gives no person: no data row under its header, or none with a name or first name
// (`keylessRows`, the sheet's row numbers of the rows left out).
QString noDataMessage(const QVector<int> &keylessRows = {});
// The end of an update: how many persons were updated, added and deleted, who was deleted and
// added, the names matched though written otherwise, the names left as they were and why, and the
// rows left out.
QString updateEndMessage(const ExcelImportResult &res);
// The question an update asks before it deletes persons or overwrites most of a column: what it
// will do (the counts, the persons to delete, each such column with its count).
QString updateQuestion(const ExcelImportResult &res);

} // namespace ombrix::import
