#pragma once
// The text import: a new board built from a text file in which each non-empty line is one person
// and the fields of a line are cut at one separator.
//
// `Import_Fichier_Texte` builds the new board in a document of its own and touches no file and no
// open board: the caller writes the document (once) and only then makes it the open board
// (BoardSwap.h). A file that cannot be read leaves nothing to write.
//
// Board columns are numbered from 1 without the person grid's hidden column: board column j is grid
// column j - 1 up to 5 and grid column j from 6 on.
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

// Grid column of board column j (1-based), and back.
constexpr int gridColOfBoardCol(int j) { return j <= 5 ? j - 1 : j; }

// The default name of board column j: "Nom", "Prénom", "Répertoire photographie", else "Colonne n°<j>".
QString defaultColumnName(int j);

struct TextImportSpec {
    QString textPath;          // the text file
    QString separator;         // as typed: the import trims it (ordinary spaces)
    int columnCount = 5;       // N, the board columns of the new board (5 at least)
    QVector<int> mapping;      // entry j - 1: the field number that fills board column j, 0 for none
    QStringList mappingNames;  // entry j - 1: the name of board column j in the mapping grid
};

enum class TextImportEnd {
    Termine,          // every line read
    SansNom,          // a line gave neither name nor first name: the persons before it stay
    ErreurExecution,  // a run-time error after the board was begun: the persons before it stay
    FichierIllisible, // the file could not be read (or the count was unusable): no new board
};

struct TextImportResult {
    TextImportEnd end = TextImportEnd::FichierIllisible;
    int errorNumber = 0;
    QString errorDescription;
    int lineNumber = 0;        // line of the file (from 1, empty lines counted) where the import stopped
    QString lineText;          // that line, as read
    int persons = 0;           // persons written into the document
    QDomDocument document;     // the new board (null when FichierIllisible)
    // Grid columns of the board columns left unmapped, with their mapping names: their title shows
    // that name, centred.
    QVector<int> unmappedGridCols;
    QStringList unmappedTitles;

    bool boardBegun() const { return end != TextImportEnd::FichierIllisible; }
};

// The messages of a stopped import, as the windows show them.
QString noNameMessage();                       // title "Erreur sur saisie", information icon
QString runErrorMessage(int number, const QString &description); // "OMBRIX - Erreur d'exécution", critical
// The line added to the box of an import stopped on a line: the line's number, its first 60
// characters, and how many persons the new board holds.
QString stoppedLineMessage(int lineNumber, const QString &line, int persons);

// Runs the import. `newBoard` gives the inputs of the new board's skeleton (settings file, data
// folder, date, printer); its titles and column count are set here from the import request (`TextImportSpec`). `wait` shows the
// progress (0 to the number of non-empty lines). Name and first name pass through the stored name
// form of `names`.
TextImportResult Import_Fichier_Texte(const TextImportSpec &spec, NewBoardInputs newBoard, ProgressWindow &wait,
                                      const persons::NameFormatOptions &names);

} // namespace ombrix::import
