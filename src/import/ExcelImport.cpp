#include "import/ExcelImport.h"

#include <QHash>
#include <QSet>

#include "core/routines/StringRoutines.h"
#include "core/GridLayout.h"
#include "editing/table/PersonDeletion.h"
#include "import/AssistedInputBatch.h"
#include "import/EmptyBoard.h"
#include "import/PersonRows.h"
#include "import/TextFile.h"
#include "import/TextImport.h"
#include "import/UpdatePlan.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
#include "platform/ProgramJob.h"
#include "platform/Progress.h"
#include "platform/office/Spreadsheet.h"

namespace ombrix::import {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The sheet's block: row 0 the header row h, rows 1.. the data rows down to the last filled row
// of the header's columns; one column of texts per mapping row (empty for an unmapped row).
struct SheetBlock {
    int rows = 0; // R, header row included
    QVector<QStringList> columns;
};

bool readBlock(const ExcelImportSpec &spec, SheetBlock &block, ExcelImportResult &res)
{
    int c0 = 0, h = 0;
    if (!startCell(spec.topLeft, c0, h)) {
        res.errorNumber = 1004;
        res.errorDescription = u("La cellule de départ « ") + spec.topLeft + u(" » n'est pas une référence de cellule.");
        return false;
    }
    office::Spreadsheet book;
    if (!book.open(spec.path) || !book.selectSheet(spec.sheet)) {
        res.errorNumber = book.error().number;
        res.errorDescription = book.error().description;
        return false;
    }
    const office::SheetCells &cells = book.sheet();
    const int cLast = cells.endRight(h, c0);
    int rLast = cells.endUp(c0);
    for (int c = c0; c <= cLast; ++c)
        rLast = std::max(rLast, cells.endUp(c));
    block.rows = std::max(rLast - h + 1, 1);
    const int n = std::max(spec.columnCount, 5);
    for (int r = 1; r <= n; ++r) {
        const int col = mappingExcelColumn(spec.mapping.value(r - 1));
        block.columns.append(col > 0 ? cells.column(col, h, h + block.rows - 1) : QStringList());
    }
    return true;
}

// The block of a sheet that holds data rows; false, with the end set (an error, or no data row
// under the header), when the import stops there.
bool readDataRows(const ExcelImportSpec &spec, SheetBlock &block, ExcelImportResult &res)
{
    if (!readBlock(spec, block, res))
        return false;
    if (block.rows < 2) {
        res.end = ExcelImportEnd::SansDonnees;
        return false;
    }
    return true;
}

QString cellOf(const SheetBlock &b, int mappingRow, int blockRow)
{
    return b.columns.value(mappingRow - 1).value(blockRow);
}

bool isUnmapped(const QString &entry)
{
    return persons::trimSpaces(entry).toLower() == u("(aucune colonne)");
}

int freeColumns(const QDomDocument &doc)
{
    return std::max(int(persons::colElements(doc).size()) - 3, 2);
}

// The cells of one data row for grid columns 0 .. gridCols - 1, cleaned; names formatted.
QStringList rowCells(const SheetBlock &b, int n, int blockRow, int gridCols, const persons::NameFormatOptions &names,
                     bool untieNames)
{
    QStringList cells;
    cells.reserve(gridCols);
    for (int g = 0; g < gridCols; ++g)
        cells.append(QString());
    for (int r = 1; r <= n; ++r) {
        const int g = gridColOfBoardCol(r);
        if (g >= gridCols)
            continue;
        QString text = cleanExcelCell(cellOf(b, r, blockRow));
        if (g <= 1) {
            persons::Format_Nom_Saisie(text, names);
            if (untieNames)
                text.replace(QChar(0xA0), QLatin1Char(' '));
            text = persons::trimSpaces(text);
        }
        cells[g] = text;
    }
    return cells;
}

void progress(ProgressWindow &wait, const QString &info, int i, int last)
{
    if (last < 2)
        return;
    wait.setValue(i);
    wait.setInfo(info + u("  ") + QString::number(i) + QLatin1Char('/') + QString::number(last));
    wait.show();
    windowTurn();
}

// A person as the update's end names her: name and first name.
QString shownName(const QString &name, const QString &firstName)
{
    return persons::trimSpaces(persons::trimSpaces(name) + QLatin1Char(' ') + persons::trimSpaces(firstName));
}

void startProgress(ProgressWindow &wait, const QString &info, int last)
{
    if (last < 2)
        return;
    wait.setRange(1, last);
    wait.setInfo(info);
    wait.show();
}
} // namespace

bool startCell(const QString &topLeft, int &firstCol, int &headerRow)
{
    const QString t = persons::trimSpaces(topLeft).toUpper();
    if (t.size() != 2 || t[0] < u'A' || t[0] > u'Z' || t[1] < u'1' || t[1] > u'9')
        return false;
    firstCol = t[0].unicode() - u'A' + 1;
    headerRow = t[1].unicode() - u'0';
    return true;
}

int mappingExcelColumn(const QString &entry)
{
    if (isUnmapped(entry) || !entry.startsWith(u("Colonne ")))
        return 0;
    const QString rest = entry.mid(8);
    return office::columnOfLetters(rest.section(QLatin1Char(' '), 0, 0));
}

QString cleanExcelCell(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : persons::trimSpaces(text)) {
        const char16_t v = c.unicode();
        if (v < 32 || v == 127 || (v >= 0x80 && v <= 0x9F) || v == 0x178)
            continue;
        out += v == 0xA0 ? QChar(u' ') : c;
    }
    return persons::trimSpaces(storableText(out));
}

QString excelImportErrorMessage(int number, const QString &description, const QString &procedure)
{
    return u("Erreur n°") + QString::number(number) + u(" : ") + description + u("\r\n") + u("dans la procédure ")
           + procedure + u(" du module modImport_Excel.");
}

QString noDataMessage()
{
    return u("La feuille ne contient aucune ligne de données sous la ligne d'entête.\r\n"
             "Rien n'a été importé et le visagerie n'a pas été modifié.");
}

QString updateEndMessage(const ExcelImportResult &res)
{
    // A long list is cut: the box stays on the screen and a screen reader reads it through.
    constexpr int kNamesShown = 40;
    const auto listed = [](const QStringList &names) {
        QString text = names.mid(0, kNamesShown).join(u(", "));
        if (names.size() > kNamesShown)
            text += u(" et ") + QString::number(names.size() - kNamesShown) + u(" autres");
        return text + QLatin1Char('.');
    };
    QString text = u("La mise à jour du visagerie est terminée.\r\n\r\n") + u("Personnes mises à jour : ")
                   + QString::number(res.updated) + u("\r\nPersonnes ajoutées : ") + QString::number(res.added)
                   + u("\r\nPersonnes supprimées : ") + QString::number(res.deleted);
    if (!res.deletedNames.isEmpty())
        text += u("\r\n\r\nPersonnes supprimées (absentes de la feuille) : ") + listed(res.deletedNames);
    if (!res.keptNames.isEmpty())
        text += u("\r\n\r\nPersonnes laissées telles qu'elles étaient, ni mises à jour ni supprimées (plusieurs "
                  "personnes du visagerie ou plusieurs lignes différentes de la feuille portent ce nom, et "
                  "rien ne dit qui est qui) : ")
                + listed(res.keptNames);
    return text;
}

void Ajout_Colonnes_Import_XLS(QDomDocument &doc, int old, int now, const QStringList &mapping,
                               const QStringList &labels)
{
    if (now <= old)
        return;
    QStringList names;
    for (int k = 1; k <= now - old; ++k) {
        const int g = old + 3 + k;
        const QString entry = mapping.value(g - 1);
        QString name;
        if (isUnmapped(entry) || entry.isEmpty())
            name = labels.value(g - 1, defaultColumnName(g));
        else
            name = persons::trimSpaces(entry.section(QLatin1Char(':'), 1));
        names.append(name);
        addColumnDefinition(doc, name);
    }
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(persons::personTag()); !e.isNull();
         e = e.nextSiblingElement(persons::personTag()))
        for (int k = 1; k <= now - old; ++k)
            e.appendChild(doc.createElement(persons::colTag(old + 3 + k)));
}

ExcelImportResult Import_Excel(const ExcelImportSpec &spec, const QDomDocument &openBoard, NewBoardInputs newBoard,
                               ProgressWindow &wait, const persons::NameFormatOptions &names)
{
    ExcelImportResult res;
    SheetBlock block;
    if (!readDataRows(spec, block, res))
        return res;
    const int n = std::max(spec.columnCount, 5);
    const bool create = spec.mode == ExcelImportMode::Creation;
    AssistedInputBatch lists;
    int gridCols = 0;
    if (create) {
        gridCols = std::max(n + 1, 6);
        QStringList titles;
        for (int g = 0; g < gridCols; ++g)
            titles.append(QString());
        for (int r = 1; r <= n; ++r) {
            const int g = gridColOfBoardCol(r);
            titles[g] = isUnmapped(spec.mapping.value(r - 1))
                            ? spec.labels.value(r - 1, defaultColumnName(r))
                            : persons::trimSpaces(storableText(cellOf(block, r, 0)));
        }
        titles[0] = u("Nom");
        titles[1] = u("Prénom");
        titles[4] = u("Répertoire photographie");
        newBoard.gridTitles = titles;
        newBoard.freeColumnCount = gridCols - 4;
        res.document = buildBoardDocument(newBoard);
    } else {
        res.document = openBoard.cloneNode(true).toDocument();
        const int old = freeColumns(res.document);
        gridCols = std::max({old + 4, n + 1, 6});
        Ajout_Colonnes_Import_XLS(res.document, old, gridCols - 4, spec.mapping, spec.labels);
        lists.seed(res.document);
    }

    const int last = block.rows - 1;
    startProgress(wait, u("Mise en forme des données du fichier Excel ..."), last);
    for (int i = 1; i <= last; ++i) {
        progress(wait, u("Mise en forme des données du fichier Excel ..."), i, last);
        if (addPersonRow(res.document, rowCells(block, n, i, gridCols, names, false), lists))
            ++res.added;
    }
    lists.store(res.document);
    wait.unload();
    res.end = ExcelImportEnd::Termine;
    return res;
}

ExcelImportResult Import_Excel_MAJ(const ExcelImportSpec &spec, const QDomDocument &openBoard, ProgressWindow &wait,
                                   const persons::NameFormatOptions &names)
{
    ExcelImportResult res;
    SheetBlock block;
    if (!readDataRows(spec, block, res))
        return res;
    const int n = std::max(spec.columnCount, 5);
    res.document = openBoard.cloneNode(true).toDocument();
    QDomDocument &doc = res.document;
    const int old = freeColumns(doc);
    // Every board column stays: columns are only added, never taken away.
    Ajout_Colonnes_Import_XLS(doc, old, std::max(old, n - 3), spec.mapping, spec.labels);
    const int gridCols = std::max(old, n - 3) + 4;
    AssistedInputBatch lists;
    lists.seed(doc);

    // The board's persons and the sheet's rows by key (letter case ignored, in composed form: a name
    // typed with combining accents is the sheet's name); what becomes of each is decided for every
    // key before the board changes.
    QVector<QDomElement> people;
    QVector<PlanPerson> planPersons;
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(persons::personTag()); !e.isNull();
         e = e.nextSiblingElement(persons::personTag())) {
        const QString name = persons::personCell(e, 0), firstName = persons::personCell(e, 1);
        people.append(e);
        planPersons.append({composedText(rowKey({name, firstName})).toLower(), shownName(name, firstName)});
    }
    const int last = block.rows - 1;
    QVector<PlanRow> sheetRows;
    startProgress(wait, u("Mise en forme des données du fichier Excel ..."), last);
    for (int t = 1; t <= last; ++t) {
        progress(wait, u("Mise en forme des données du fichier Excel ..."), t, last);
        QStringList cells = rowCells(block, n, t, gridCols, names, true);
        const QString key = rowKey(cells).toLower();
        if (persons::trimSpaces(key) == QStringLiteral("*"))
            continue;
        sheetRows.append({key, shownName(cells.value(0), cells.value(1)), cells});
    }
    const UpdatePlan plan = planUpdate(planPersons, sheetRows);

    const int steps = int(plan.updates.size() + plan.additions.size());
    startProgress(wait, u("Mise à jour du fichier Ombrix ..."), steps);
    int step = 0;
    for (const UpdatePlan::Update &change : plan.updates) {
        progress(wait, u("Mise à jour du fichier Ombrix ..."), ++step, steps);
        QDomElement person = people[change.person];
        const QStringList &cells = sheetRows[change.row].cells;
        for (int k = 2; k <= n - 1; ++k) {
            const int g = gridColOfBoardCol(k + 1);
            const QString text = cells.value(g);
            if (k == 4 && text.isEmpty() && !persons::personCell(person, g).isEmpty())
                continue; // a photo path stays when the sheet gives none
            persons::setElementText(persons::personChild(person, g), text);
            lists.add(g, text);
        }
        ++res.updated;
    }
    for (int r : plan.additions) {
        progress(wait, u("Mise à jour du fichier Ombrix ..."), ++step, steps);
        if (addPersonRow(doc, sheetRows[r].cells, lists))
            ++res.added;
    }
    lists.store(doc);

    startProgress(wait, u("Mise à jour des personnes supprimées ..."), int(plan.deletions.size()));
    for (int i = 0; i < plan.deletions.size(); ++i) {
        progress(wait, u("Mise à jour des personnes supprimées ..."), i + 1, int(plan.deletions.size()));
        res.deletedNames.append(planPersons[plan.deletions[i]].name);
        table::removePersonRecord(doc, people[plan.deletions[i]], gridCols - 4);
        ++res.deleted;
    }
    res.keptNames = plan.keptNames;
    wait.unload();
    res.end = ExcelImportEnd::Termine;
    return res;
}

} // namespace ombrix::import
