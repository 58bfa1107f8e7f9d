// The boxes of the spreadsheet import: a sheet that gives no person, the question an update asks
// before it takes data away, and the end of an update.
#include "import/ExcelImport.h"
#include "platform/xml/Utf8.h"

namespace ombrix::import {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A long list is cut: the box stays on the screen and a screen reader reads it through.
constexpr int kNamesShown = 40;

// Joins at most kNamesShown items and closes with a full stop: 43 names give the first 40, then "
// et 3 autres.". An empty list would come out as a lone ".", so each caller tests for emptiness
// first.
QString listed(const QStringList &items, const QString &separator = u(", "))
{
    QString text = items.mid(0, kNamesShown).join(separator);
    if (items.size() > kNamesShown)
        text += u(" et ") + QString::number(items.size() - kNamesShown) + u(" autres");
    return text + QLatin1Char('.');
}

// The last line has no line break after it: the blocks that callers append begin with their own.
QString counts(const ExcelImportResult &res)
{
    return u("Personnes mises à jour : ") + QString::number(res.updated) + u("\r\nPersonnes ajoutées : ")
           + QString::number(res.added) + u("\r\nPersonnes supprimées : ") + QString::number(res.deleted);
}
// The board columns the persons added get no value for (a monthly list without the pupils'
// numbers is seen before four pupils are added without theirs).
QString emptyColumns(const ExcelImportResult &res)
{
    return u("Colonnes que la feuille ne remplit pour aucune des personnes ajoutées (elles y resteront vides) : ")
           + listed(res.emptyForAdded);
}
} // namespace

// Gives no full stop, because one caller closes the text with ")." and another adds the stop
// itself. Row 4 alone gives "ligne 4"; rows 4 and 7 give "lignes 4, 7". Both callers rule out an
// empty list, which would leave "lignes " with nothing after it.
QString sheetRowsInWords(const QVector<int> &rows)
{
    QStringList numbers;
    for (int r : rows)
        numbers << QString::number(r);
    if (numbers.size() == 1)
        return u("ligne ") + numbers.first();
    QString text = numbers.mid(0, kNamesShown).join(u(", "));
    if (numbers.size() > kNamesShown)
        text += u(" et ") + QString::number(numbers.size() - kNamesShown) + u(" autres");
    return u("lignes ") + text;
}

// Tells apart the two ways a sheet can give no person: no row at all under the header, or rows
// that were found but hold neither name nor first name, whose numbers are then listed.
QString noDataMessage(const QVector<int> &keylessRows)
{
    const QString nothing = u("Rien n'a été importé et le visagerie n'a pas été modifié.");
    if (keylessRows.isEmpty())
        return u("La feuille ne contient aucune ligne de données sous la ligne d'entête.") + kCrLf + nothing;
    return u("Aucune ligne de la feuille ne donne de nom ni de prénom (") + sheetRowsInWords(keylessRows) + u(").")
           + kCrLf + nothing;
}

// Builds the text from the counts and then one block for each kind of loss that `res` reports.
// Every block opens with a blank line, so any of them can be absent without upsetting the layout.
QString updateQuestion(const ExcelImportResult &res)
{
    QString text = u("La mise à jour va modifier le visagerie :") + kCrLf + kCrLf + counts(res);
    // The test on `deleted` above zero matters for an empty board, where 0 == 0 would otherwise
    // announce that everyone is being deleted.
    if (res.deleted > 0 && res.deleted == res.boardPersons)
        text += kCrLf + kCrLf + u("Attention : toutes les personnes du visagerie (") + QString::number(res.deleted)
                + u(") seront supprimées, aucune ne figurant dans la feuille sous son nom et son prénom.");
    if (!res.deletedNames.isEmpty())
        text += kCrLf + kCrLf + u("Personnes qui seront supprimées (absentes de la feuille) : ") + listed(res.deletedNames);
    if (!res.sameAsAdded.isEmpty()) {
        text += kCrLf + kCrLf + u("Personnes qui seront supprimées alors qu'une personne ajoutée a toutes leurs autres "
                                  "valeurs (")
                + res.comparedTitles.join(u(", "))
                + u(") ; si c'est la même personne sous un autre nom, elle perdra ce qui suit, que la personne ajoutée "
                    "n'aura pas :");
        // Cut at the same length as listed(), but written out here because each person takes a
        // line of their own and the remainder needs its own dash.
        for (const QString &line : res.sameAsAdded.mid(0, kNamesShown))
            text += kCrLf + u("- ") + line;
        if (res.sameAsAdded.size() > kNamesShown)
            text += kCrLf + u("- et ") + QString::number(res.sameAsAdded.size() - kNamesShown) + u(" autres");
    }
    if (!res.addedAsGiven.isEmpty()) {
        // `addedAsGiven` may hold fewer persons than are added. With 12 added and 5 given, the
        // heading says "Premières personnes" and the list ends with " et 7 autres."; with 5 and 5,
        // the plain heading is used and nothing follows the list but the full stop.
        text += kCrLf + kCrLf
                + (res.added > res.addedAsGiven.size() ? u("Premières personnes qui seront ajoutées, telles que la feuille les donne : ")
                                                       : u("Personnes qui seront ajoutées, telles que la feuille les donne : "))
                + res.addedAsGiven.join(u(" ; "));
        if (res.added > res.addedAsGiven.size())
            text += u(" et ") + QString::number(res.added - res.addedAsGiven.size()) + u(" autres");
        text += QLatin1Char('.');
    }
    if (res.added > 0 && !res.emptyForAdded.isEmpty())
        text += kCrLf + kCrLf + emptyColumns(res);
    if (!res.overwrittenColumns.isEmpty()) {
        text += kCrLf + kCrLf + u("Colonnes dont la feuille remplacera ou effacera la plupart des valeurs :");
        // One example stands for each column: the value before and the value after, or "est
        // effacé" when the sheet leaves nothing. The counts follow, so 18 changed out of 20 held
        // reads "(18 valeurs remplacées ou effacées sur 20)".
        for (const ColumnChange &c : res.overwrittenColumns)
            text += kCrLf + u("- ") + c.title + u(" ← ") + c.source + u(" : « ") + c.before
                    + (c.after.isEmpty() ? u(" » est effacé") : u(" » devient « ") + c.after + u(" »")) + u(" (")
                    + QString::number(c.changed) + u(" valeurs remplacées ou effacées sur ") + QString::number(c.held)
                    + u(")");
    }
    return text + kCrLf + kCrLf + u("Voulez-vous effectuer cette mise à jour ?") + kCrLf
           + u("(Non laisse le visagerie tel qu'il est.)");
}

// Reads the same result as updateQuestion, so the counts match those the user agreed to. It adds
// what the question leaves out: loose matches, persons left alone because of an ambiguity, and
// rows without a name.
QString updateEndMessage(const ExcelImportResult &res)
{
    QString text = u("La mise à jour du visagerie est terminée.") + kCrLf + kCrLf + counts(res);
    if (!res.deletedNames.isEmpty())
        text += kCrLf + kCrLf + u("Personnes supprimées (absentes de la feuille) : ") + listed(res.deletedNames);
    if (!res.addedNames.isEmpty())
        text += kCrLf + kCrLf + u("Personnes ajoutées : ") + listed(res.addedNames);
    if (res.added > 0 && !res.emptyForAdded.isEmpty())
        text += kCrLf + kCrLf + emptyColumns(res);
    // With " ; " between them, items that contain a comma can still be told apart.
    if (!res.looseMatches.isEmpty())
        text += kCrLf + kCrLf + u("Personnes mises à jour d'après leur nom écrit autrement dans la feuille : ")
                + listed(res.looseMatches, u(" ; "));
    // One heading serves both kinds of ambiguity, so it appears when either list has something,
    // and each list then brings its own dash line.
    if (!res.severalPersons.isEmpty() || !res.severalRows.isEmpty()) {
        text += kCrLf + kCrLf + u("Personnes laissées telles qu'elles étaient, ni mises à jour ni supprimées, "
                                  "car rien ne dit qui est qui :");
        if (!res.severalPersons.isEmpty())
            text += kCrLf + u("- noms de la feuille auxquels répondent plusieurs personnes du visagerie (la ligne "
                              "n'a pas été ajoutée) : ")
                    + listed(res.severalPersons, u(" ; "));
        if (!res.severalRows.isEmpty())
            text += kCrLf + u("- personnes que la feuille donne dans des lignes différentes : ")
                    + listed(res.severalRows, u(" ; "));
    }
    if (!res.keylessRows.isEmpty())
        text += kCrLf + kCrLf + u("Lignes de la feuille sans nom ni prénom, laissées de côté : ")
                + sheetRowsInWords(res.keylessRows) + QLatin1Char('.');
    return text;
}

} // namespace ombrix::import
