/*
 * Turns a new list of column names into a plan of index moves, then replays that plan on each part
 * of the document that depends on column order. The plan maps both ways between old and new free
 * columns, and the persons, org charts, column definitions and output settings are all rebuilt
 * from it. Free columns are counted without the fixed ones, so each part converts the index to its
 * own numbering. The work is done on a deep copy, which replaces the board's document only once it
 * is written to the file.
 */
#include "editing/table/ColumnRemap.h"

#include "core/board/BoardDocument.h"
#include "core/routines/StringRoutines.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>

namespace ombrix::table {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// Direct children of `parent` named `tag`, in order.
QVector<QDomElement> children(const QDomElement &parent, const QString &tag)
{
    QVector<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        list << e;
    return list;
}

// The leading whole number of a text (0 when it has none).
int leadingNumber(const QString &text)
{
    // A number too large for an int also gives 0, as toInt does on overflow.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The COL positions of the new column list, in COL order, each with the old position it copies
// (-1 for a new column) and its new free index (-1 for the fixed columns).
struct Slot {
    int oldPosition;
    int freeIndex;
};
// The fixed positions 0, 1 and 4 keep their places and the free columns are laid around them. With
// D = {1, -1, 0} the old positions come out as 0, 1, 3, -1, 4, 2: the first new column copies
// position 3, the second is new, and the third copies position 2.
QVector<Slot> columnSlots(const RemapPlan &plan)
{
    QVector<Slot> s{{0, -1}, {1, -1}};
    const int n = int(plan.newNames.size());
    for (int f = 0; f < n; ++f) {
        if (f == 2)
            s.append({4, -1});
        s.append({plan.D[f] < 0 ? -1 : freeColPosition(plan.D[f]), f});
    }
    // With two names or fewer the loop never reaches index 2, so fixed position 4 is added here.
    if (n <= 2)
        s.append({4, -1});
    return s;
}

// The fresh elements go to the end of the parent, after its other children. Callers get the parent
// from an old element before the call, because a removed element no longer has one.
void replaceChildren(QDomElement parent, const QVector<QDomElement> &old, const QVector<QDomElement> &fresh)
{
    for (const QDomElement &e : old)
        e.parentNode().removeChild(e);
    for (const QDomElement &e : fresh)
        parent.appendChild(e);
}

void remapPersons(QDomDocument &doc, const RemapPlan &plan, ProgressWindow *wait)
{
    const int c = int(plan.oldNames.size()), n = int(plan.newNames.size());
    const QVector<QDomElement> people = persons::personElements(doc);
    const bool show = wait && people.size() > 2;
    if (show) {
        wait->setRange(0, int(people.size()));
        wait->setValue(0);
        wait->setBarVisible(true);
        wait->setInfo(u("Traitement des données sur les colonnes ..."));
        wait->show();
    }
    int k = 0;
    for (QDomElement p : people) {
        if (show) {
            wait->setValue(++k);
            windowTurn();
        }
        // All old values are read before the first write, because columns can trade places. With D
        // = {1, 0}, values A and B become B and A; copying in place would give B and B.
        QStringList oldValues;
        for (int o = 0; o < c; ++o)
            oldValues << persons::personCell(p, freeGridCol(o));
        for (int f = 0; f < n; ++f) {
            QDomElement cell = persons::personChild(p, freeGridCol(f));
            persons::setElementText(cell, plan.D[f] < 0 ? QString() : oldValues[plan.D[f]]);
        }
        // Going from four free columns to three leaves index 3 over, and its element, grid column
        // 7, is removed from the person.
        for (int f = n; f < c; ++f) {
            const QDomElement gone = p.firstChildElement(persons::colTag(freeGridCol(f)));
            if (!gone.isNull())
                p.removeChild(gone);
        }
    }
    if (show)
        wait->unload();
    QDomElement root = doc.documentElement();
    // The search restarts from the root each time, since a removed element has no next sibling to
    // go on from.
    for (QDomElement t = root.firstChildElement(QStringLiteral("UTILISATEUR_Temp")); !t.isNull();
         t = root.firstChildElement(QStringLiteral("UTILISATEUR_Temp")))
        root.removeChild(t);
}

// A column's org chart goes with it: renamed after its new place, removed with a deleted column
// (so that no chart is left to stand for another column).
void remapOrgCharts(QDomDocument &doc, const RemapPlan &plan)
{
    const int c = int(plan.oldNames.size());
    // Every chart is looked up under its old name before any is renamed. If the column at position
    // 2 moves to 3 and the one at 3 moves to 2, a lookup made after the first rename could find
    // the wrong chart.
    QVector<QDomElement> charts(c);
    for (int o = 0; o < c; ++o)
        charts[o] = xmlElement(doc, QStringLiteral("ORGANIGRAMME_%1").arg(freeColPosition(o)));
    for (int o = 0; o < c; ++o) {
        QDomElement chart = charts[o];
        if (chart.isNull())
            continue;
        const int f = plan.M[o];
        if (f < 0 || plan.D[f] != o)
            chart.parentNode().removeChild(chart);
        else
            chart.setTagName(QStringLiteral("ORGANIGRAMME_%1").arg(freeColPosition(f)));
    }
}

void remapColumns(QDomDocument &doc, const RemapPlan &plan)
{
    const QVector<QDomElement> oldCols = persons::colElements(doc);
    const QVector<QDomElement> oldHier = persons::hierarElements(doc);
    if (oldCols.isEmpty())
        return;
    QVector<QDomElement> cols, hier;
    for (const Slot &s : columnSlots(plan)) {
        const QString name = s.freeIndex >= 0 ? plan.newNames[s.freeIndex] : QString();
        if (s.oldPosition >= 0 && s.oldPosition < oldCols.size()) {
            QDomElement col = oldCols[s.oldPosition].cloneNode(true).toElement();
            // The clone brings its width, lists and other settings along; the name is set again so
            // that the spelling of the new list wins. Fixed columns keep theirs.
            if (s.freeIndex >= 0)
                col.setAttribute(QStringLiteral("NameCOL"), name);
            cols << col;
        } else {
            QDomElement col = doc.createElement(QStringLiteral("COL"));
            col.setAttribute(QStringLiteral("NameCOL"), name);
            appendElement(col, QStringLiteral("CheckedCOL"), u("þ"));
            appendElement(col, QStringLiteral("WidthCOL"), QStringLiteral("1500"));
            appendElement(col, QStringLiteral("SaisieCOL"));
            cols << col;
        }
        // The HIERARCol elements are matched by position on their own count: where the old set is
        // shorter than the columns, an empty one fills the gap.
        if (s.oldPosition >= 0 && s.oldPosition < oldHier.size()) {
            hier << oldHier[s.oldPosition].cloneNode(true).toElement();
        } else {
            QDomElement h = doc.createElement(QStringLiteral("HIERARCol"));
            h.setAttribute(QStringLiteral("HIERARValue"), QString());
            hier << h;
        }
    }
    replaceChildren(oldCols.first().parentNode().toElement(), oldCols, cols);
    // A document without any HIERARCol gets none.
    if (!oldHier.isEmpty())
        replaceChildren(oldHier.first().parentNode().toElement(), oldHier, hier);
}

void remapOutputFamily(QDomDocument &doc, const RemapPlan &plan, const QString &prefix)
{
    const QDomElement filtre = xmlElement(doc, prefix + QStringLiteral("Filtre"));
    if (!filtre.isNull()) {
        const QString colTag = prefix + QStringLiteral("COL");
        const QVector<QDomElement> old = children(filtre, colTag);
        QVector<QDomElement> fresh;
        for (const Slot &s : columnSlots(plan)) {
            if (s.oldPosition >= 0 && s.oldPosition < old.size()) {
                fresh << old[s.oldPosition].cloneNode(true).toElement();
                continue;
            }
            QDomElement e = doc.createElement(colTag);
            e.setAttribute(prefix + QStringLiteral("NameCOL"), s.freeIndex >= 0 ? plan.newNames[s.freeIndex] : QString());
            appendElement(e, prefix + QStringLiteral("CheckedCOL"), u("þ"));
            appendElement(e, prefix + QStringLiteral("TextIntro"));
            fresh << e;
        }
        replaceChildren(filtre, old, fresh);
    }
    // Sort levels on a free column follow it; a level on a deleted column no longer sorts.
    const int c = int(plan.oldNames.size());
    const QString attr = prefix + QStringLiteral("TriValue");
    for (int level = 0; level < 4; ++level) {
        QDomElement tri = xmlElement(doc, prefix + QStringLiteral("Tri"), level);
        if (tri.isNull())
            break;
        int v = leadingNumber(tri.attribute(attr));
        // Free columns sort as 3, 4, then 6 and up; other values, 5 among them, stay as they are.
        // A level of 6 is free column 2: if that column moves to index 0 the level becomes 3, and
        // if it is deleted the level becomes 0.
        const int oldFree = (v == 3 || v == 4) ? v - 3 : (v >= 6 ? v - 4 : -1);
        if (oldFree >= 0 && oldFree < c)
            v = plan.M[oldFree] < 0 ? 0 : freeSortValue(plan.M[oldFree]);
        tri.setAttribute(attr, QString::number(v));
    }
}
} // namespace

QStringList readColumnList(const QString &text) { return columnNameLines(text); }

QString duplicateName(const QStringList &names, const QStringList &oldNames)
{
    auto count = [](const QStringList &list, const QString &name) {
        int n = 0;
        for (const QString &s : list)
            if (s.compare(name, Qt::CaseInsensitive) == 0)
                ++n;
        return n;
    };
    // Two current columns named Note allow two lines of Note, and a third line is reported. A name
    // not in use yet is allowed once.
    for (const QString &name : names)
        if (count(names, name) > qMax(1, count(oldNames, name)))
            return name;
    return QString();
}

bool RemapPlan::unchanged() const
{
    if (newNames.size() != oldNames.size())
        return false;
    for (int i = 0; i < newNames.size(); ++i)
        if (newNames[i].compare(oldNames[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The name is the only link between old and new, so a renamed column counts as one deleted and one
// new. Old names City, Note, Note and new names Note, Age, City give D = {1, -1, 0} and M = {2, 0,
// -1}: the second Note is deleted.
RemapPlan planRemap(const QDomDocument &doc, const QStringList &newNames)
{
    RemapPlan plan;
    const QVector<QDomElement> cols = persons::colElements(doc);
    for (int k = 2; k < cols.size(); ++k)
        if (k != 4)
            plan.oldNames << cols[k].attribute(QStringLiteral("NameCOL"));
    plan.newNames = newNames;
    plan.M.fill(-1, plan.oldNames.size());
    for (int f = 0; f < plan.newNames.size(); ++f) {
        int o = -1;
        // A column with M still at -1 has not been taken, which is how a repeated name moves on to
        // the next column of that name.
        for (int k = 0; k < plan.oldNames.size() && o < 0; ++k)
            if (plan.M[k] < 0 && plan.oldNames[k].compare(plan.newNames[f], Qt::CaseInsensitive) == 0)
                o = k;
        plan.D << o;
        if (o >= 0)
            plan.M[o] = f;
    }
    return plan;
}

// The plan must come from the columns this document holds now: its indexes refer to their old
// order, so applying it a second time would move the data again.
void applyRemap(QDomDocument &doc, const RemapPlan &plan, ProgressWindow *wait)
{
    remapPersons(doc, plan, wait);
    remapOrgCharts(doc, plan);
    remapColumns(doc, plan);
    for (const char *prefix : {"PRINT", "PDF", "HTML"})
        remapOutputFamily(doc, plan, QString::fromLatin1(prefix));
}

RemapResult Deplace_Colonnes(persons::PersonGrid &pg, const QStringList &newNames, ProgressWindow &wait,
                             const std::function<void()> &rebuildGrid)
{
    RemapResult res;
    Board &b = pg.board();
    const RemapPlan plan = planRemap(b.DocXML(), newNames);
    // All three cases return with changed false, saved true and no message.
    if (plan.unchanged() || newNames.size() < 2 || !duplicateName(newNames, plan.oldNames).isEmpty())
        return res;
    // QDomDocument copies share one tree, so a plain assignment would let the remap change the
    // open board.
    QDomDocument work = b.DocXML().cloneNode(true).toDocument();
    applyRemap(work, plan, &wait);
    // Written first, then made the board's document: a file that cannot be written (or that another
    // program changed, and that the user keeps) leaves the columns as they were.
    const SaveOutcome saved = b.installDocument(work, b.Fichier_Courant());
    if (!saved.written()) {
        res.saved = false;
        res.message = u("Le fichier ") + b.Fichier_Courant()
                      + u(" n'a pas pu être enregistré : les colonnes sont restées telles qu'elles étaient.")
                      + u("\r\n") + saved.reason;
        return res;
    }
    res.changed = true;
    if (rebuildGrid)
        rebuildGrid();
    else
        pg.Init_Grille();
    return res;
}

} // namespace ombrix::table
