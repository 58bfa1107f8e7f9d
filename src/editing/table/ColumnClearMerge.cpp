/*
 * Empties one grid column, or joins several into one, for the whole board. Both operations walk
 * the grid from row 1, since row 0 holds the titles, change the cells and the person records in
 * memory, then write the board file through one shared helper. The change comes before the write,
 * so a failed save is reported in the result but not undone. The merge receives list entries and
 * turns them into grid columns before it touches anything.
 */
#include "editing/table/ColumnClearMerge.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/settings/IniKeys.h"
#include "editing/table/TableColumns.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "persons/ValueLists.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"

namespace ombrix::table {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// A failure fills saved and message but leaves done alone: both callers still set done, as the
// change stands in memory.
bool save(persons::PersonGrid &pg, ColumnOpResult &res)
{
    QString why;
    res.saved = pg.board().saveFile(&why);
    if (!res.saved)
        res.message = u("Le fichier ") + pg.board().Fichier_Courant() + u(" n'a pas pu être enregistré.")
                      + (why.isEmpty() ? QString() : u("\r\n") + why);
    return res.saved;
}
} // namespace

ColumnOpResult Efface_Colonne(persons::PersonGrid &pg, int n, ProgressWindow &wait,
                              const std::function<void()> &photoCleared)
{
    ColumnOpResult res;
    if (n < 2 || n == 5 || n > pg.lastCol()) {
        res.message = u("Veuillez choisir une colonne de la liste.");
        return res;
    }
    FlexGridModel &g = pg.HfgdOmbrix();
    QDomDocument &doc = pg.board().DocXML();
    const int p = g.Rows() - 1;
    if (p >= 2) {
        wait.setRange(0, p);
        wait.setValue(0);
        wait.setBarVisible(true);
        wait.setInfo(u("Suppression des données en cours ..."));
        wait.show();
    }
    const bool thumbnails = n == 4 && readIni(IniKeys::PhotosReduites).trimmed() == QLatin1String("1");
    for (int r = 1; r <= p; ++r) {
        if (p >= 2) {
            wait.setValue(r);
            windowTurn();
        }
        g.setTextMatrix(r, n, QString());
        if (thumbnails)
            g.setCellPicture(r, n, QImage());
    }
    // The records are reached through the document, not through the rows, so a person without a
    // row is emptied too.
    for (const QDomElement &person : persons::personElements(doc))
        persons::setChildText(person, persons::colTag(n), QString());
    setAssistedList(doc, n, QString());
    save(pg, res);
    if (n == 4 && photoCleared)
        photoCleared();
    if (p >= 2)
        wait.unload();
    res.done = true;
    return res;
}

ColumnOpResult Fusion_Colonnes(persons::PersonGrid &pg, const QVector<int> &selected, const QString &targetTitle,
                               const QString &separator, ProgressWindow &wait)
{
    ColumnOpResult res;
    FlexGridModel &g = pg.HfgdOmbrix();
    QDomDocument &doc = pg.board().DocXML();
    const QString s = separator.isEmpty() ? QStringLiteral(" ") : separator;
    const QStringList titles = columnEntryTitles(doc, pg.Nbr_Colonnes_Libres());
    const int targetEntry = titles.indexOf(targetTitle);
    // The caller gets done false and no message; nothing has been touched yet.
    if (targetEntry < 0 || !selected.contains(targetEntry))
        return res;
    const int t = gridColOfEntry(targetEntry);
    QVector<int> cols;
    for (int e : selected)
        if (e >= 0 && e < titles.size())
            cols << gridColOfEntry(e);

    const int p = g.Rows() - 1;
    if (p >= 2) {
        wait.setRange(0, p);
        wait.setValue(0);
        wait.setBarVisible(true);
        wait.setInfo(u("Fusion des données en cours ..."));
        wait.show();
    }
    // The target's list is emptied as well: the row loop builds it again from the merged values,
    // so entries from before the merge do not linger.
    for (int c : cols)
        setAssistedList(doc, c, QString());

    for (int r = 1; r <= p; ++r) {
        if (p >= 2) {
            wait.setValue(r);
            windowTurn();
        }
        QDomElement person = persons::recordOfRow(g, r, doc);
        // A row without a record is left whole, cells included.
        if (person.isNull())
            continue;
        for (int gc : cols) {
            if (gc != t) {
                const QString target = g.TextMatrix(r, t).trimmed();
                const QString source = g.TextMatrix(r, gc).trimmed();
                // With target Paris, sources Lyon and Nice and a dash as separator, the cell grows
                // to Paris-Lyon, then Paris-Lyon-Nice. A blank target takes the source alone, with
                // no separator before it.
                g.setTextMatrix(r, t, target.isEmpty() ? source : target + s + source);
                g.setTextMatrix(r, gc, QString());
            }
            // This blanks the target's own record too, so the merged text has to be written after
            // this loop.
            persons::setChildText(person, persons::colTag(gc), QString());
        }
        const QString v = g.TextMatrix(r, t);
        persons::setChildText(person, persons::colTag(t), v);
        const QString list = assistedListOf(doc, t);
        if (list.isEmpty()) {
            setAssistedList(doc, t, v);
        } else {
            bool present = false;
            // Letter case is ignored, so of two spellings the first one met down the grid is kept.
            for (const QString &entry : list.split(persons::assistedInputSeparator()))
                if (entry.compare(v, Qt::CaseInsensitive) == 0) {
                    present = true;
                    break;
                }
            if (!present)
                setAssistedList(doc, t, list + persons::assistedInputSeparator() + v);
        }
    }
    persons::Tri_SaisieAssistee(doc);
    save(pg, res);
    if (p >= 2)
        wait.unload();
    res.done = true;
    return res;
}

} // namespace ombrix::table
