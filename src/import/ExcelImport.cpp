#include "import/ExcelImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <climits>

#include "core/routines/StringRoutines.h"
#include "core/routines/TextFold.h"
#include "core/GridLayout.h"
#include "editing/table/PersonDeletion.h"
#include "import/AssistedInputBatch.h"
#include "boardfiles/EmptyBoard.h"
#include "import/PersonRows.h"
#include "import/TextFile.h"
#include "import/TextImport.h"
#include "import/UpdatePlan.h"
#include "persons/BoardPersons.h"
#include "persons/Namesakes.h"
#include "persons/NameText.h"
#include "persons/PersonIndex.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/Utf8.h"
#include "platform/jobs/WorkAside.h"
#include "platform/office/Spreadsheet.h"

namespace ombrix::import {

namespace {
// The sheet's block: row 0 the header row h, rows 1.. the data rows down to the last filled row
// of the header's columns; one column of texts per mapping row (empty for an unmapped row).
struct SheetBlock {
    int rows = 0;      // R, header row included
    int headerRow = 1; // h, the sheet's row of the header: data row t is the sheet's row h + t
    QVector<QStringList> columns;
};

// The block read from the workbook (on whichever thread reads it), or why it could not be.
struct ReadBlock {
    bool ok = false;
    SheetBlock block;
    int errorNumber = 0;
    QString errorDescription;
};

ReadBlock readBlockOf(const ExcelImportSpec &spec, int c0, int h)
{
    ReadBlock out;
    office::Spreadsheet book;
    if (!book.open(spec.path) || !book.selectSheet(spec.sheet)) {
        out.errorNumber = book.error().number;
        out.errorDescription = book.error().description;
        return out;
    }
    const office::SheetCells &cells = book.sheet();
    const int cLast = cells.endRight(h, c0);
    int rLast = cells.endUp(c0);
    for (int c = c0; c <= cLast; ++c)
        rLast = std::max(rLast, cells.endUp(c));
    SheetBlock &block = out.block;
    block.rows = std::max(rLast - h + 1, 1);
    block.headerRow = h;
    const int n = std::max(spec.columnCount, 5);
    for (int r = 1; r <= n; ++r) {
        const int col = spec.mapping.value(r - 1);
        block.columns.append(col > 0 ? cells.column(col, h, h + block.rows - 1) : QStringList());
    }
    out.ok = true;
    return out;
}

// Whether the file is a zip package (.xlsx, .ods): its reading is this process's own work, which a
// worker does while the window answers (a sheet of 60,000 rows takes a second or more). An .xls
// workbook is read by a child process that the window's thread watches with its progress window.
bool zipPackage(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArrayLiteral("PK\x03\x04");
}

bool readBlock(const ExcelImportSpec &spec, SheetBlock &block, ExcelImportResult &res)
{
    int c0 = 0, h = 0;
    if (!startCell(spec.topLeft, c0, h)) {
        res.errorNumber = 1004;
        res.errorDescription = u("La cellule de départ « ") + spec.topLeft + u(" » n'est pas une référence de cellule.");
        return false;
    }
    ReadBlock read = zipPackage(spec.path) ? runAside([spec, c0, h] { return readBlockOf(spec, c0, h); }, windowTurn)
                                           : readBlockOf(spec, c0, h);
    if (!read.ok) {
        res.errorNumber = read.errorNumber;
        res.errorDescription = read.errorDescription;
        return false;
    }
    block = std::move(read.block);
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

// True when a row gives a name or a first name: a text left once the fold has dropped what cannot
// be seen (format characters, no-break spaces). A row without one is no data row.
bool hasKey(const QStringList &cells)
{
    return !looseText(cells.value(0)).trimmed().isEmpty() || !looseText(cells.value(1)).trimmed().isEmpty();
}

QString cellOf(const SheetBlock &b, int mappingRow, int blockRow)
{
    return b.columns.value(mappingRow - 1).value(blockRow);
}

// The sheet's header of the column that feeds board column r, as a board may hold it.
QString headerOf(const SheetBlock &b, int r)
{
    return persons::trimSpaces(storableText(cellOf(b, r, 0)));
}

// The title each board column 1 .. n takes from the import (entry r - 1): the header of the sheet's
// column that feeds it, or its label when none feeds it.
QStringList importedTitles(const ExcelImportSpec &spec, const SheetBlock &b, int n)
{
    QStringList titles;
    for (int r = 1; r <= n; ++r)
        titles << (spec.mapping.value(r - 1) > 0 ? headerOf(b, r) : spec.labels.value(r - 1, defaultColumnName(r)));
    return titles;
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

// One pass of the import on the progress window: the bar from 1 to `last` and the text
// "<info>  i/last", shown when the pass has two rows or more and updated at the pacer's rate (the
// window redrawn for each of 60,000 rows took longer than the rows).
class Pass {
public:
    Pass(ProgressWindow &wait, const QString &info, int last)
        : m_wait(wait), m_info(info), m_last(last), m_pace(std::max(last, 1), wait)
    {
        if (last < 2)
            return;
        wait.setRange(1, last);
        wait.setInfo(info);
        wait.show();
    }
    // Row `i` (from 1) is reached.
    void step(int i)
    {
        if (m_last < 2 || !m_pace.step(i - 1))
            return;
        m_wait.setValue(i);
        m_wait.setInfo(m_info + u("  ") + QString::number(i) + QLatin1Char('/') + QString::number(m_last));
        m_wait.show();
        windowTurn();
    }

private:
    ProgressWindow &m_wait;
    QString m_info;
    int m_last;
    ProgressPacer m_pace;
};

// The window's turn every 40 ms through a long step of many small ones that shows no count of its
// own (the board copied, its persons read, their names set apart), so that the window answers while
// the update works on a board of tens of thousands of persons.
class Slices {
public:
    Slices() { m_clock.start(); }
    void step()
    {
        if (m_clock.elapsed() < kTurnMs)
            return;
        windowTurn();
        m_clock.restart();
    }

private:
    static constexpr qint64 kTurnMs = 40;
    QElapsedTimer m_clock;
};

// A copy of the board that the update changes (the open board stays as it was until the user
// agrees), made a person at a time, the window taking its turns between them.
QDomDocument copyOf(const QDomDocument &board, Slices &slices)
{
    QDomDocument doc = board.cloneNode(false).toDocument();
    for (QDomNode n = board.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement()) {
            doc.appendChild(doc.importNode(n, true));
            continue;
        }
        QDomNode root = doc.appendChild(doc.importNode(n, false)); // the element and its attributes
        for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling()) {
            root.appendChild(doc.importNode(c, true));
            slices.step();
        }
    }
    return doc;
}

// A person as the update's end names her: name and first name.
QString shownName(const QString &name, const QString &firstName)
{
    return persons::trimSpaces(persons::trimSpaces(name) + QLatin1Char(' ') + persons::trimSpaces(firstName));
}

// Each person to delete whose other values are all those of a person added (UpdatePlan.h,
// sameValues), named beside her with what she carries that the new one will not get: her photo,
// the values of the columns the sheet does not feed. `deletions` in the grid's order, `titled(k)`
// the title of board column k (from 0), `fed(k)` whether a sheet column feeds it.
void sameAsAdded(ExcelImportResult &res, const QVector<int> &deletions, const QVector<QDomElement> &people,
                 const QStringList &boardNames, const QVector<QStringList> &addedCells,
                 const std::function<QString(int)> &titled, const std::function<bool(int)> &fed, int boardCols)
{
    if (deletions.isEmpty() || addedCells.isEmpty())
        return;
    QVector<int> compared; // grid columns
    for (int k = 2; k < boardCols; ++k)
        if (k != 4 && fed(k)) {
            compared << gridColOfBoardCol(k + 1);
            res.comparedTitles << titled(k);
        }
    if (compared.isEmpty())
        return;
    const int width = addedCells.first().size();
    QVector<QStringList> deletedCells;
    for (int d : deletions) {
        QStringList cells;
        for (int g = 0; g < width; ++g)
            cells << persons::personCell(people[d], g);
        deletedCells << cells;
    }
    const QVector<QVector<int>> same = sameValues(deletedCells, addedCells, compared);
    // A long value (a note) is cut: the question stays readable.
    const auto shortened = [](const QString &t) { return t.size() > 40 ? t.left(40) + QChar(0x2026) : t; };
    constexpr int kCandidatesShown = 3;
    for (int i = 0; i < deletions.size(); ++i) {
        if (same[i].isEmpty())
            continue;
        const QStringList &cells = deletedCells[i];
        QStringList carried;
        const int photo = gridColOfBoardCol(5);
        if (!cells.value(photo).isEmpty()
            && (!fed(4) || std::all_of(same[i].cbegin(), same[i].cend(),
                                       [&](int a) { return addedCells[a].value(photo).isEmpty(); })))
            carried << u("la photo");
        for (int k = 2; k < boardCols; ++k) {
            const QString value = cells.value(gridColOfBoardCol(k + 1));
            if (k != 4 && !fed(k) && !value.isEmpty())
                carried << titled(k) + u(" « ") + shortened(value) + u(" »");
        }
        QStringList newOnes;
        for (int a : same[i].mid(0, kCandidatesShown))
            newOnes << res.addedNames.value(a);
        QString line = boardNames[deletions[i]] + u(" → ") + newOnes.join(u(" ou "));
        if (same[i].size() > kCandidatesShown)
            line += u(" ou ") + QString::number(same[i].size() - kCandidatesShown) + u(" autres");
        res.sameAsAdded << line + u(" : ") + (carried.isEmpty() ? u("rien") : carried.join(u(", ")));
    }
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

QVector<int> titleMapping(const QStringList &titles, const QStringList &headers, int rows)
{
    // Titles compared with case, accents and every blank set aside.
    const auto bare = [](const QString &t) {
        QString f = looseText(t);
        f.removeIf([](QChar c) { return c.isSpace(); });
        return f;
    };
    const int columns = int(headers.size());
    if (rows < 0)
        rows = columns;
    QVector<int> mapping;
    QVector<bool> taken(columns, false);
    QVector<int> byTitle(rows, -1);
    for (int r = 0; r < rows; ++r) {
        const QString title = bare(titles.value(r));
        if (title.isEmpty())
            continue;
        for (int c = 0; c < columns; ++c)
            if (!taken[c] && bare(headers.value(c)) == title) {
                byTitle[r] = c;
                taken[c] = true;
                break;
            }
    }
    // A board column without a title of its own: none, or the name a new board gives it ("Colonne n°3").
    const auto untitled = [&](int r) {
        const QString title = bare(titles.value(r));
        return title.isEmpty() || title == bare(u("Colonne n°") + QString::number(r + 1));
    };
    const bool titled = std::any_of(byTitle.cbegin(), byTitle.cend(), [](int c) { return c >= 0; });
    for (int r = 0; r < rows; ++r) {
        if (byTitle[r] >= 0)
            mapping.append(byTitle[r]);
        else if (titled && !untitled(r))
            mapping.append(-1);
        else if (r < columns && !taken[r])
            mapping.append(r);
        else
            mapping.append(-1);
    }
    return mapping;
}

void Ajout_Colonnes_Import_XLS(QDomDocument &doc, int old, int now, const QStringList &titles)
{
    if (now <= old)
        return;
    for (int k = 1; k <= now - old; ++k) {
        const int r = old + 3 + k;
        addColumnDefinition(doc, titles.value(r - 1, defaultColumnName(r)));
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
        const QStringList imported = importedTitles(spec, block, n);
        for (int r = 1; r <= n; ++r)
            titles[gridColOfBoardCol(r)] = imported[r - 1];
        titles[0] = u("Nom");
        titles[1] = u("Prénom");
        titles[4] = u("Répertoire photographie");
        newBoard.gridTitles = titles;
        newBoard.freeColumnCount = gridCols - 4;
        res.document = buildBoardDocument(newBoard);
    } else {
        Slices slices;
        res.document = copyOf(openBoard, slices);
        const int old = freeColumns(res.document);
        gridCols = std::max({old + 4, n + 1, 6});
        Ajout_Colonnes_Import_XLS(res.document, old, gridCols - 4, importedTitles(spec, block, n));
        lists.seed(res.document);
    }

    const int last = block.rows - 1;
    Pass cleaning(wait, u("Mise en forme des données du fichier Excel ..."), last);
    for (int i = 1; i <= last; ++i) {
        cleaning.step(i);
        const QStringList cells = rowCells(block, n, i, gridCols, names, false);
        if (!hasKey(cells))
            res.keylessRows.append(block.headerRow + i);
        else if (addPersonRow(res.document, cells, lists))
            ++res.added;
    }
    wait.unload();
    if (res.added == 0) {
        // Rows without a name or first name are no data rows: nothing is made of them.
        res.document = QDomDocument();
        res.end = ExcelImportEnd::SansDonnees;
        return res;
    }
    lists.store(res.document);
    res.end = ExcelImportEnd::Termine;
    return res;
}

ExcelImportResult Import_Excel_MAJ(const ExcelImportSpec &spec, const QDomDocument &openBoard, ProgressWindow &wait,
                                   const persons::NameFormatOptions &names, const QVector<int> &gridRows)
{
    ExcelImportResult res;
    SheetBlock block;
    if (!readDataRows(spec, block, res))
        return res;
    const int n = std::max(spec.columnCount, 5);
    const int old = freeColumns(openBoard);
    const int gridCols = std::max(old, n - 3) + 4;

    // The sheet's rows by key; a row without a name or first name is no data row, and a sheet
    // without a keyed row changes nothing.
    const int last = block.rows - 1;
    QVector<PlanRow> sheetRows;
    QStringList spellings; // each row's name and first name as the sheet writes them
    QVector<QStringList> given; // each row's name and first name cells as the sheet gives them
    QVector<int> sheetRowNumbers;
    Pass cleaning(wait, u("Mise en forme des données du fichier Excel ..."), last);
    for (int t = 1; t <= last; ++t) {
        cleaning.step(t);
        QStringList cells = rowCells(block, n, t, gridCols, names, true);
        if (!hasKey(cells)) {
            res.keylessRows.append(block.headerRow + t);
            continue;
        }
        const QString key = composedText(rowKey(cells)).toLower();
        sheetRows.append({key, shownName(cells.value(0), cells.value(1)), cells});
        const QString name = cleanExcelCell(cellOf(block, 1, t)), firstName = cleanExcelCell(cellOf(block, 2, t));
        spellings.append(shownName(name, firstName));
        given.append({name, firstName});
        sheetRowNumbers.append(block.headerRow + t);
    }
    if (sheetRows.isEmpty()) {
        wait.unload();
        res.end = ExcelImportEnd::SansDonnees;
        return res;
    }

    Slices slices;
    res.document = copyOf(openBoard, slices);
    QDomDocument &doc = res.document;
    // Every board column stays: columns are only added, never taken away.
    Ajout_Colonnes_Import_XLS(doc, old, std::max(old, n - 3), importedTitles(spec, block, n));
    AssistedInputBatch lists;
    lists.seed(doc);

    // The board's persons by key (in composed form: a name typed with combining accents is the
    // sheet's name); what becomes of each is decided for every key before the board changes.
    QVector<QDomElement> people;
    QVector<PlanPerson> planPersons;
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(persons::personTag()); !e.isNull();
         e = e.nextSiblingElement(persons::personTag())) {
        const QString name = persons::personCell(e, 0), firstName = persons::personCell(e, 1);
        people.append(e);
        planPersons.append({composedText(rowKey({name, firstName})).toLower(), shownName(name, firstName)});
        slices.step();
    }
    res.boardPersons = int(people.size());
    // The plan (a second for 60,000 rows on a busy machine) is made on a worker while the window
    // answers: it reads only these lists.
    const UpdatePlan plan =
        runAside([&planPersons, &sheetRows] { return planUpdate(planPersons, sheetRows); }, windowTurn);

    // The columns that may tell persons of one name apart: the free columns (the class, the
    // notes ...), as the board titles them.
    const QVector<QDomElement> columns = persons::colElements(doc);
    const auto titleOf = [&](int k) {
        return persons::trimSpaces(columns.value(k).attribute(QStringLiteral("NameCOL")));
    };
    QVector<int> apartCols; // grid columns
    QStringList apartTitles;
    for (int k = 2; k < gridCols - 1; ++k)
        if (k != 4) {
            apartCols << gridColOfBoardCol(k + 1);
            apartTitles << titleOf(k);
        }
    // Each board person as the question and the end name her, before anything changes.
    QStringList boardNames;
    {
        QVector<persons::NamedPerson> named;
        for (int i = 0; i < people.size(); ++i) {
            persons::NamedPerson p{planPersons[i].name, {}, gridRows.value(i)};
            for (int g : apartCols)
                p.values << persons::personCell(people[i], g);
            named << p;
            slices.step();
        }
        boardNames = persons::namesApart(named, apartTitles);
        slices.step();
    }

    // A board column that no sheet column feeds keeps each updated person's value: the sheet says
    // nothing of it (a school's notes, allergies or PAI are in no office list).
    QVector<bool> fed(n, false);
    for (int k = 2; k <= n - 1; ++k)
        fed[k] = spec.mapping.value(k) > 0;
    QVector<int> overwritten(n, 0), held(n, 0);
    QVector<QString> before(n), after(n);
    const int steps = int(plan.updates.size() + plan.additions.size());
    Pass merging(wait, u("Mise à jour du fichier Ombrix ..."), steps);
    int step = 0;
    for (const UpdatePlan::Update &change : plan.updates) {
        merging.step(++step);
        QDomElement person = people[change.person];
        const QStringList &cells = sheetRows[change.row].cells;
        for (int k = 2; k <= n - 1; ++k) {
            if (!fed[k])
                continue;
            const int g = gridColOfBoardCol(k + 1);
            const QString text = cells.value(g);
            const QString was = persons::personCell(person, g);
            if (!was.isEmpty())
                ++held[k];
            if (k == 4 && text.isEmpty() && !was.isEmpty())
                continue; // a photo path stays when the sheet gives none
            if (!was.isEmpty()) {
                if (was != text && ++overwritten[k] == 1) {
                    before[k] = was;
                    after[k] = text;
                }
            }
            persons::setElementText(persons::personChild(person, g), text);
            lists.add(g, text);
        }
        if (change.loose) {
            // An invisible character is said, as the reader cannot see it in the sheet's spelling.
            const QString &spelling = spellings[change.row];
            res.looseMatches.append(planPersons[change.person].name + u(" : « ") + spelling + u(" »")
                                    + (plainBlanks(spelling) != composedText(spelling)
                                           ? u(" (avec des caractères invisibles)")
                                           : QString()));
        }
        ++res.updated;
    }
    // Asked about: a column whose values, among the persons updated, would mostly be replaced or
    // erased, counted against the values it holds (12 notes among 450 pupils count 12).
    for (int k = 2; k <= n - 1; ++k)
        if (overwritten[k] * 2 > held[k]) {
            const QString letters = office::Lettre_Colonne_XLS(spec.mapping.value(k));
            const QString header = headerOf(block, k + 1);
            res.overwrittenColumns.append({titleOf(k), overwritten[k], held[k],
                                           u("Colonne ") + letters + (header.isEmpty() ? QString() : u(" « ") + header + u(" »")),
                                           before[k], after[k]});
        }

    QVector<persons::NamedPerson> newcomers;
    QVector<QStringList> addedCells; // the cells of each person added, in the order of `newcomers`
    for (int r : plan.additions) {
        merging.step(++step);
        if (addPersonRow(doc, sheetRows[r].cells, lists)) {
            addedCells << sheetRows[r].cells;
            persons::NamedPerson p{sheetRows[r].name, {}, sheetRowNumbers[r]};
            for (int g : apartCols)
                p.values << sheetRows[r].cells.value(g);
            newcomers << p;
            if (res.addedAsGiven.size() < 5) {
                // An empty cell is said, where « » would be missed (a screen reader says nothing of it).
                const auto said = [](const QString &t) { return t.isEmpty() ? u("(vide)") : u("« ") + t + u(" »"); };
                res.addedAsGiven << u("Nom ") + said(given[r].value(0)) + u(", prénom ") + said(given[r].value(1));
            }
            ++res.added;
        }
    }
    res.addedNames = persons::namesApart(newcomers, apartTitles, u("ligne de la feuille"));
    lists.store(doc);
    const int boardCols = int(persons::colElements(doc).size());
    const auto titled = [&](int k) {
        const QString t = titleOf(k);
        return t.isEmpty() ? defaultColumnName(k + 1) : t;
    };
    const auto isFed = [&](int k) { return k < n && fed[k]; };
    if (!addedCells.isEmpty())
        for (int k = 2; k < boardCols; ++k) {
            const int g = gridColOfBoardCol(k + 1);
            if (k != 4 && std::none_of(addedCells.cbegin(), addedCells.cend(),
                                       [g](const QStringList &c) { return !c.value(g).isEmpty(); }))
                res.emptyForAdded << titled(k);
        }

    // The persons deleted, listed in the grid's order.
    QVector<int> deletions = plan.deletions;
    if (!gridRows.isEmpty())
        std::stable_sort(deletions.begin(), deletions.end(), [&](int a, int b) {
            const int ra = gridRows.value(a) > 0 ? gridRows.value(a) : INT_MAX;
            const int rb = gridRows.value(b) > 0 ? gridRows.value(b) : INT_MAX;
            return ra < rb;
        });
    // The persons indexed once, so that each deletion learns who else holds its values without a
    // walk through every person.
    persons::PersonIndex index;
    if (!deletions.isEmpty())
        index.ensure(doc, 0, gridCols - 1);
    slices.step();
    sameAsAdded(res, deletions, people, boardNames, addedCells, [&](int k) { return titled(k); }, isFed, boardCols);
    Pass deleting(wait, u("Mise à jour des personnes supprimées ..."), int(deletions.size()));
    for (int i = 0; i < deletions.size(); ++i) {
        deleting.step(i + 1);
        res.deletedNames.append(boardNames[deletions[i]]);
        table::removePersonRecord(doc, people[deletions[i]], gridCols - 4, &index);
        ++res.deleted;
    }

    // The names left as they were, each with the rows and persons it concerns.
    QSet<QString> keptShown;
    for (const UpdatePlan::Unsettled &left : plan.unsettled) {
        slices.step();
        QStringList who;
        for (int p : left.persons) {
            who << boardNames[p];
            if (!keptShown.contains(planPersons[p].name)) {
                keptShown.insert(planPersons[p].name);
                res.keptNames << planPersons[p].name;
            }
        }
        QVector<int> rowNumbers;
        for (int r : left.rows)
            rowNumbers << sheetRowNumbers[r];
        if (left.reason == UpdatePlan::Unsettled::SeveralPersons)
            res.severalPersons << u("« ") + spellings[left.rows.first()] + u(" » (") + sheetRowsInWords(rowNumbers)
                                      + u(") : ") + who.join(u(", "));
        else
            res.severalRows << who.first() + u(" : ") + sheetRowsInWords(rowNumbers);
    }
    wait.unload();
    res.end = ExcelImportEnd::Termine;
    return res;
}

} // namespace ombrix::import
