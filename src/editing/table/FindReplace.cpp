/*
 * Replaces a text in one column of the person grid and keeps three things in step: the grid cells,
 * the person records in the board document and the column's assisted-input list.
 * Rechercher_Remplacer checks the request, turns the direction into a row range, and passes each
 * value of each visited cell through replaceInValue, which adds its hits to a shared count. After
 * the loop it prunes the list against the updated records, sorts it and saves. The records must be
 * written before the pruning, because that step reads them and not the grid.
 */
#include "editing/table/FindReplace.h"

#include "core/board/BoardDocument.h"
#include "editing/table/TableColumns.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "persons/ValueLists.h"
#include "platform/grid/FlexGrid.h"

namespace ombrix::table {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

QString replaceInValue(const QString &value, const QString &search, const QString &replacement, bool matchCase,
                       int &count)
{
    // An empty search can only fill a blank: a value with text comes back unchanged and uncounted,
    // while an empty one becomes the replacement and counts as one hit.
    if (search.isEmpty()) {
        if (!value.isEmpty())
            return value;
        ++count;
        return replacement;
    }
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString v = value;
    qsizetype from = 0;
    // With value "aa", search "a" and replacement "aa", the first hit at 0 gives "aaa" and resumes
    // at 2, the second gives "aaaa" and resumes at 4, where nothing is found: two hits, and the
    // inserted text is never matched.
    while (from <= v.size()) {
        const qsizetype at = v.indexOf(search, from, cs);
        if (at < 0)
            break;
        ++count;
        v = v.left(at) + replacement + v.mid(at + search.size());
        // Only the text after the inserted replacement is searched again.
        from = at + replacement.size();
    }
    return v;
}

QString replaceCountMessage(int count)
{
    if (count == 0)
        return u("Le texte recherché est intouvable.");
    if (count == 1)
        return u("La zone de recherche spécifiée a été parcourue. 1 remplacement effectué.");
    return u("La zone de recherche spécifiée a été parcourue. ") + QString::number(count)
           + u(" remplacements effectués.");
}

FindReplaceResult Rechercher_Remplacer(persons::PersonGrid &pg, const FindReplaceRequest &req,
                                       const FindReplaceHooks &hooks)
{
    FindReplaceResult res;
    res.title = u("OMBRIX - Rechercher/Remplacer");
    FlexGridModel &g = pg.HfgdOmbrix();
    QDomDocument &doc = pg.board().DocXML();
    const int c = req.gridCol;
    // Column 5 must stay out: it has no `COL` position, so assistedListOf could not find a list
    // for it.
    if (c < 2 || c == 5 || c > pg.lastCol()) {
        res.refused = true;
        res.message = u("Veuillez choisir une colonne de la liste.");
        return res;
    }
    if (req.search.isEmpty() && req.replacement.isEmpty()) {
        res.refused = true;
        res.message = u("Veuillez saisir le texte à rechercher ou le texte de remplacement.");
        return res;
    }
    const int lastRow = g.Rows() - 1;
    // With only the title row there is nothing to visit; `saved` keeps its default of true
    // although no file is written.
    if (lastRow < 1) {
        res.message = replaceCountMessage(0);
        return res;
    }
    // The grid's current row may be the title row, so it is clamped to the person rows before it
    // serves as a starting point.
    const int current = qBound(1, g.Row(), lastRow);
    int from = 1, to = lastRow, step = 1, barMin = 1, barMax = lastRow;
    if (req.sens == Sens::VersLeBas) {
        from = current;
        barMin = current;
    } else if (req.sens == Sens::VersLeHaut) {
        from = current;
        to = 1;
        step = -1;
        barMax = current;
    }
    if (hooks.setRange)
        hooks.setRange(barMin, barMax);

    persons::Ajout_SaisieAssistee(doc, c, req.replacement);
    persons::Tri_SaisieAssistee(doc);

    const QChar sep = persons::valueSeparator();
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
        // Going up, the bar still has to grow: from current row 7, row 7 gives 1 and row 1 gives
        // 7, matching the range 1 to 7 set above.
        if (hooks.setValue)
            hooks.setValue(req.sens == Sens::VersLeHaut ? current - i + 1 : i);
        if (pg.hooks().turn)
            pg.hooks().turn();
        const QString cell = g.TextMatrix(i, c).trimmed();
        QStringList values;
        for (const QString &part : cell.split(sep))
            if (!part.isEmpty())
                values << part;
        // A blank cell yields no parts, so one empty value is put in; without it the loop below
        // would not run and an empty search could not fill the cell.
        if (values.isEmpty())
            values << QString();
        QString rebuilt;
        for (const QString &v : values) {
            const QString nv = replaceInValue(v, req.search, req.replacement, req.matchCase, res.count);
            if (!rebuilt.isEmpty())
                rebuilt += sep;
            rebuilt += nv;
        }
        g.setTextMatrix(i, c, rebuilt);
        // The new values enter the column's list, so that it follows the cells.
        if (rebuilt != cell)
            persons::Ajout_SaisieAssistee(doc, c, rebuilt);
        // A row without a record changes in the grid only, so its new value does not count as used
        // in the pruning below.
        QDomElement person = persons::recordOfRow(g, i, doc);
        if (!person.isNull())
            persons::setChildText(person, persons::colTag(c), rebuilt);
    }

    // The list keeps only the values that some person's cell still holds.
    const QString list = assistedListOf(doc, c);
    if (!list.isEmpty()) {
        // The values come from all persons, not just the visited rows, so a downward search does
        // not drop entries still held higher up. Both sides are lowercased, so an entry "Paris"
        // stays when a cell holds "PARIS", in the entry's own spelling.
        QSet<QString> used;
        for (const QDomElement &p : persons::personElements(doc))
            for (const QString &v : persons::cellValues(persons::personCell(p, c)))
                used.insert(v.toLower());
        QStringList kept;
        for (const QString &entry : list.split(persons::assistedInputSeparator()))
            if (!entry.isEmpty() && used.contains(persons::listForm(entry).toLower()))
                kept << entry;
        setAssistedList(doc, c, kept.join(persons::assistedInputSeparator()));
    }
    persons::Tri_SaisieAssistee(doc);
    if (hooks.autoSize)
        hooks.autoSize();
    QString why;
    // The save comes after the list is pruned and sorted so that the file holds the final list. It
    // runs even with no hit, and a failure leaves the changes in memory and the count in the
    // result.
    res.saved = pg.board().saveFile(&why);
    if (!res.saved) {
        res.message = u("Le fichier ") + pg.board().Fichier_Courant() + u(" n'a pas pu être enregistré.")
                      + (why.isEmpty() ? QString() : u("\r\n") + why);
        return res;
    }
    res.message = replaceCountMessage(res.count);
    return res;
}

} // namespace ombrix::table
