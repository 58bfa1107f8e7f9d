/*
 * Rebuilds the assisted-input lists of a range of grid columns from the values in the grid, then
 * sorts the lists and saves the board. For each column the list is emptied and refilled row by
 * row, and followOrder then adapts the column's custom order to it. Save failures and caught
 * exceptions come back in the result, not as exceptions.
 */
#include "editing/table/AssistedInputRebuild.h"

#include "core/board/BoardDocument.h"
#include "editing/table/TableColumns.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "persons/ValueLists.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/VbError.h"

#include <exception>

namespace ombrix::table {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The custom order `old` brought in step with the new list: values still listed keep their
// order, new values follow in list order. An empty order stays empty.
QString followOrder(const QString &old, const QString &list)
{
    if (old.isEmpty())
        return old;
    const QChar sep = persons::assistedInputSeparator();
    const QStringList entries = list.isEmpty() ? QStringList() : list.split(sep);
    QStringList lowered;
    for (const QString &e : entries)
        lowered << e.toLower();
    QStringList result, seen;
    // Comparison ignores case, but the old spelling is kept and duplicates are dropped: old order
    // b, a, z with list A, b, c gives b, a, c.
    for (const QString &v : old.split(sep)) {
        if (lowered.contains(v.toLower()) && !seen.contains(v.toLower())) {
            result << v;
            seen << v.toLower();
        }
    }
    for (const QString &e : entries) {
        if (!seen.contains(e.toLower())) {
            result << e;
            seen << e.toLower();
        }
    }
    return result.join(sep);
}
} // namespace

RebuildResult XMLMaj_SaisieAssistee(persons::PersonGrid &pg, int first, int last, ProgressWindow &wait)
{
    RebuildResult res;
    const FlexGridModel &g = pg.HfgdOmbrix();
    QDomDocument &doc = pg.board().DocXML();
    // Row 0 holds the titles. With fewer than two persons the progress window is left alone
    // throughout.
    const int n = g.Rows() - 1;
    if (pg.hooks().setBusyCursor)
        pg.hooks().setBusyCursor(true);
    try {
        if (n >= 2) {
            wait.setRange(0, n);
            wait.setValue(0);
            wait.setBarVisible(true);
        }
        // The range is cut to the columns that exist: 0 to 99 becomes 2 to lastCol. An empty range
        // rebuilds nothing but still sorts and saves.
        first = qMax(first, 2);
        last = qMin(last, pg.lastCol());
        for (int c = first; c <= last; ++c) {
            if (c == 5)
                continue;
            const int k = colPosition(c);
            if (n >= 2) {
                wait.setValue(0);
                wait.setInfo(u("Mise à jour de la saisie assistée de la colonne n°") + QString::number(k + 1));
                wait.show();
            }
            const QVector<QDomElement> hierars = persons::hierarElements(doc);
            // A column without a HIERAR element has no custom order to keep, and none is created
            // for it.
            QDomElement h = k < hierars.size() ? hierars[k] : QDomElement();
            // Read before the attribute is emptied below, or the user's order would be lost.
            const QString oldOrder = h.isNull() ? QString() : h.attribute(QStringLiteral("HIERARValue"));
            setAssistedList(doc, c, QString());
            if (!h.isNull())
                h.setAttribute(QStringLiteral("HIERARValue"), QString());
            for (int j = 1; j <= n; ++j) {
                if (n >= 2) {
                    wait.setValue(j);
                    // Lets the window repaint between rows.
                    windowTurn();
                }
                persons::Ajout_SaisieAssistee(doc, c, g.TextMatrix(j, c));
            }
            // Runs after the last row, because followOrder needs the complete new list to know
            // which values remain.
            if (!h.isNull())
                h.setAttribute(QStringLiteral("HIERARValue"), followOrder(oldOrder, assistedListOf(doc, c)));
        }
        persons::Tri_SaisieAssistee(doc);
        QString why;
        // An exception above skips this save; a save that fails is reported with its reason when
        // one is given.
        if (!pg.board().saveFile(&why)) {
            res.ok = false;
            res.message = u("Le fichier ") + pg.board().Fichier_Courant() + u(" n'a pas pu être enregistré.")
                          + (why.isEmpty() ? QString() : u("\r\n") + why);
        }
    } catch (const VbError &e) {
        res.ok = false;
        res.message = u("Erreur d'exécution n°") + QString::number(e.number())
                      + u("dans le module XMLMaj_SaisieAssistee :\r\n") + e.description();
    } catch (const std::exception &e) {
        res.ok = false;
        res.message = u("Erreur d'exécution n°0dans le module XMLMaj_SaisieAssistee :\r\n") + errorDescription(e);
    }
    // Placed after the handlers, so the cursor is restored and the progress window unloaded
    // whether the rebuild succeeded or one of them caught an error.
    if (pg.hooks().setBusyCursor)
        pg.hooks().setBusyCursor(false);
    if (n >= 2)
        wait.unload();
    return res;
}

} // namespace ombrix::table
