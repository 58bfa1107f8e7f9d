/*
 * Builds a new board document in memory from a text file, one person per non-empty line. The file
 * is read before anything else, so an unreadable one returns with no document. The skeleton comes
 * next, then each line is cut, cleaned, mapped to grid cells and added as a row. A line that
 * cannot be cut or holds no name ends the loop, yet the rows already added stay and the closing
 * steps still run.
 */
#include "import/TextImport.h"

#include "core/GridLayout.h"
#include "import/AssistedInputBatch.h"
#include "import/PersonRows.h"
#include "import/TextFields.h"
#include "import/TextFile.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"

namespace ombrix::import {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

} // namespace

QString defaultColumnName(int j)
{
    switch (j) {
    case 1: return u("Nom");
    case 2: return u("Prénom");
    case 5: return u("Répertoire photographie");
    default: return u("Colonne n°") + QString::number(j);
    }
}

QString noNameMessage()
{
    return u("Erreur sur traitement des données. Aucun nom ni prénom n'ont été décelés.\r\n"
             "Vérifiez la saisie de vos données ou le caractère de séparation de vos données.");
}

QString runErrorMessage(int number, const QString &description)
{
    return u("Erreur n°") + QString::number(number) + u(" (") + description + u(") \r\n")
           + u("Erreur lors de l'importation d'un fichier texte.");
}

QString stoppedLineMessage(int lineNumber, const QString &line, int persons)
{
    // A line of 61 characters shows its first 60 and " ..."; one of 60 is shown whole. Zero
    // persons takes the singular, as one does.
    QString start = line.left(60);
    if (line.size() > 60)
        start += u(" ...");
    return u("Importation arrêtée à la ligne ") + QString::number(lineNumber) + u(" du fichier : « ") + start
           + u(" ». Le visagerie contient ") + QString::number(persons) + (persons > 1 ? u(" personnes.") : u(" personne."));
}

TextImportResult Import_Fichier_Texte(const TextImportSpec &spec, NewBoardInputs newBoard, ProgressWindow &wait,
                                      const persons::NameFormatOptions &names)
{
    TextImportResult res;
    const int n = std::max(spec.columnCount, 5);
    const QString separator = persons::trimSpaces(spec.separator);
    // A board column beyond the end of the mapping takes the field of its own number: with three
    // entries, column 4 reads field 4. Such gaps appear when the count was raised to 5.
    auto fieldOf = [&spec](int j) { return j - 1 < spec.mapping.size() ? spec.mapping[j - 1] : j; };

    // The file is read once; the count of its non-empty lines gives the progress range.
    const TextFileRead file = readTextFile(spec.textPath);
    if (!file.ok) {
        res.end = TextImportEnd::FichierIllisible;
        res.errorNumber = file.errorNumber;
        res.errorDescription = file.errorDescription;
        return res;
    }
    int nonEmpty = 0;
    for (const QString &l : file.lines)
        if (!l.isEmpty())
            ++nonEmpty;

    // Any titles the caller put in are dropped, and five board columns give 2 free ones.
    newBoard.gridTitles = QStringList();
    newBoard.freeColumnCount = n - 3;
    res.document = buildBoardDocument(newBoard);
    const int lastGridCol = n; // grid columns 0..N
    for (int j = 1; j <= n; ++j)
        if (fieldOf(j) <= 0) {
            res.unmappedGridCols.append(gridColOfBoardCol(j));
            res.unmappedTitles.append(spec.mappingNames.value(j - 1, defaultColumnName(j)));
        }

    wait.setRange(0, std::max(nonEmpty, 1));
    wait.setValue(0);
    wait.setInfo(u("Importation des données depuis le fichier texte ..."));
    wait.show();
    windowTurn();

    AssistedInputBatch lists;
    res.end = TextImportEnd::Termine;
    int handled = 0;
    for (int i = 0; i < file.lines.size(); ++i) {
        const QString &line = file.lines.at(i);
        const int lineNumber = i + 1;
        if (line.isEmpty())
            continue;
        if (lineNumber > 1) {
            // Shows the lines finished before this one, so the bar never runs ahead of the work.
            wait.setValue(handled);
            wait.show();
        }
        const LineCut cut = cutLine(line, separator, n);
        if (!cut.ok) {
            res.end = TextImportEnd::ErreurExecution;
            res.errorNumber = cut.errorNumber;
            res.errorDescription = cut.errorDescription;
            res.lineNumber = lineNumber;
            res.lineText = line;
            break;
        }
        QStringList cells;
        // The row needs n + 1 cells because board column 6 goes to grid column 6, not 5: index 5
        // stays empty, and index n must exist for the last column's write.
        for (int g = 0; g <= lastGridCol; ++g)
            cells.append(QString());
        QString rawName, rawFirstName;
        for (int j = 1; j <= n; ++j) {
            const int k = fieldOf(j);
            if (k <= 0)
                continue;
            // A field the line does not have reads as an empty string, so a short line leaves its
            // last columns empty.
            QString value = storableText(cut.fields.value(k - 1));
            if (j == 1)
                rawName = value;
            else if (j == 2)
                rawFirstName = value;
            // Formatting changes the value in place. The raw copies taken above let the test for a
            // missing name judge what the file gave, not what the formatting made of it.
            if (j <= 2)
                persons::Format_Nom_Saisie(value, names);
            cells[gridColOfBoardCol(j)] = value;
        }
        if (persons::trimSpaces(rawName).isEmpty() && persons::trimSpaces(rawFirstName).isEmpty()) {
            res.end = TextImportEnd::SansNom;
            res.lineNumber = lineNumber;
            res.lineText = line;
            break;
        }
        // Only rows accepted here count as persons, while the progress below counts the line
        // either way.
        if (addPersonRow(res.document, cells, lists))
            ++res.persons;
        ++handled;
        windowTurn();
    }
    // Reached after a break too, so the lists gathered for the persons kept are stored with them.
    lists.store(res.document);
    wait.unload();
    return res;
}

} // namespace ombrix::import
