/*
 * Turns a snapshot of the grid into a plain table, writes it in the chosen office format, and
 * supplies the file names and user messages around that step. exportTable filters and cleans the
 * cells for one target, and writeExport hands the result to the matching writer. The same target
 * has to be given to both, since the cleaning differs by format.
 */
#include "export/GridExport.h"

#include <QFileInfo>

#include "core/GridLayout.h"
#include "persons/NameText.h"
#include "platform/xml/Utf8.h"

namespace ombrix::import {

namespace {
// Character 159 of Windows-1252 is U+0178 in Unicode, hence the value 0x178.
const QChar kListSeparator(0x178); // chr(159)

bool keptColumn(int g, const QVector<bool> &ticked)
{
    if (g == GridLayout::kColSortKey)
        return false;
    // Skipping the hidden column shifts the later ones: grid column 6 is tested against tick 5,
    // while column 4 uses tick 4.
    const int entry = g <= 4 ? g : g - 1;
    return entry >= ticked.size() || ticked[entry];
}

} // namespace

office::TextTable exportTable(const GridSnapshot &grid, const QVector<bool> &ticked, ExportTarget target)
{
    office::TextTable out;
    if (target == ExportTarget::Calc)
        out.append({u("OMBRIX - ") + QFileInfo(grid.boardPath).fileName()});
    for (int r = 0; r < grid.cells.size(); ++r) {
        QStringList row;
        const QStringList &cells = grid.cells[r];
        for (int g = 0; g < cells.size(); ++g) {
            if (!keptColumn(g, ticked))
                continue;
            QString text = cells[g];
            // The separator is replaced before the trimming, so a separator at the end of a cell
            // becomes a blank that the Excel export then removes.
            text.replace(kListSeparator, QLatin1Char(' '));
            if (target == ExportTarget::Excel)
                text = persons::trimSpaces(text);
            // `g` is the grid column, not the position in `row`, which falls behind once a column
            // is skipped. A `sortedCol` of -1 matches nothing.
            if (r == 0 && g == grid.sortedCol && target != ExportTarget::Calc)
                text = GridLayout::withoutSortMark(text);
            row.append(text);
        }
        out.append(row);
    }
    return out;
}

QString suffixOf(ExportTarget target)
{
    switch (target) {
    case ExportTarget::Excel: return u(".xlsx");
    case ExportTarget::Word: return u(".docx");
    case ExportTarget::Calc: return u(".ods");
    }
    return {};
}

QString proposedExportFile(const QString &boardPath, ExportTarget target)
{
    const QFileInfo info(boardPath);
    // Only the last extension is dropped: "a.b.c" gives "a.b" plus the suffix. A name such as ".c"
    // has an empty base and takes the fallback name.
    const QString base = info.completeBaseName().isEmpty() ? u("Visagerie") : info.completeBaseName();
    return info.absolutePath() + QLatin1Char('/') + base + suffixOf(target);
}

bool writeExport(const office::TextTable &table, ExportTarget target, int wordStyle, const QString &path, QString *error)
{
    // `wordStyle` matters for Word alone; the other targets ignore it.
    switch (target) {
    case ExportTarget::Excel: return office::writeXlsx(path, table, u("Visagerie"), error);
    case ExportTarget::Word: return office::writeDocx(path, table, wordStyle, error);
    case ExportTarget::Calc: return office::writeOds(path, table, error);
    }
    return false;
}

QString exportDoneMessage(ExportTarget target, QString *title)
{
    // Each case writes through `title`, so it must not be null.
    switch (target) {
    case ExportTarget::Excel:
        *title = u("OMBRIX - Exportation vers Excel");
        return u("L'exportation de votre grille\r\n vers Excel a réussi.");
    case ExportTarget::Word:
        *title = u("OMBRIX - Exportation vers Word");
        return u("L'exportation de votre grille vers Word a réussi.");
    case ExportTarget::Calc:
        *title = u("OMBRIX - Exportation vers Calc");
        return u("L'exportation de votre grille\r\n vers Calc a réussi.");
    }
    return {};
}

QString messageExportEchoue(ExportTarget target, const QString &path, const QString &reason)
{
    const char *name = target == ExportTarget::Excel ? "Excel" : target == ExportTarget::Word ? "Word" : "Calc";
    return u("Le fichier ") + path + u(" n'a pas pu être écrit : ") + reason + u("\r\nL'exportation de la grille vers ")
           + u(name) + u(" a échoué.");
}

QString noApplicationMessage(const QString &path)
{
    return u("Le fichier ") + path + u(" a été écrit, mais aucune application n'est associée à ce type de fichier "
                                       "pour l'ouvrir.");
}

} // namespace ombrix::import
