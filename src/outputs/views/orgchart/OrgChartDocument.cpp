/*
 * Moves a column's chart between the board's XML and an OrgTree in memory. loadChart sends a
 * stored element through readChart and chartIsConsistent; without one, defaultTree derives the
 * tree from the value list and the persons' cells, and saveChart stores it. saveChart gets its
 * element from buildChartElement, puts it into the document in place of the old one and has the
 * board write its file. Nothing is kept between calls: the shared state is the board's
 * QDomDocument, whose elements are handles to the same nodes. The remaining functions tie column
 * numbers to person cells and lead from a node's text back to a person.
 */
#include "outputs/views/orgchart/OrgChartDocument.h"

#include "platform/xml/XmlDocument.h"

#include "core/GridLayout.h"
#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "core/routines/SplitRoutines.h"
#include "persons/ValueLists.h"

#include <QDomNodeList>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace ombrix::orgchart {

namespace {
const QString kNode = QStringLiteral("NODE");

QString attr(const QDomElement &e, const char *name) { return e.attribute(QString::fromLatin1(name)); }

// Whole number of a decimal text as the stored attributes hold it ("" and junk give 0).
int numberOf(const QString &text)
{
    // toInt accepts the text as a whole or not at all: " 12 " gives 12, "12a" gives 0.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The walk starts at the node itself, so a node counts as inside itself. QDomNode's == compares
// identity, not content: two charts with equal nodes are still told apart.
bool isInside(QDomNode node, const QDomNode &ancestor)
{
    for (; !node.isNull(); node = node.parentNode())
        if (node == ancestor)
            return true;
    return false;
}
} // namespace

QString chartElementName(int k) { return QStringLiteral("ORGANIGRAMME_") + QString::number(k); }

QDomElement chartElement(const QDomDocument &doc, int k) { return xmlElement(doc, chartElementName(k)); }

QString personCellTag(int k) { return QStringLiteral("Col") + QString::number(GridLayout::gridColumnOf(k)); }

QString personCol(const QDomElement &utilisateur, int n)
{
    return utilisateur.firstChildElement(QStringLiteral("Col") + QString::number(n)).text();
}

QString personCell(const QDomElement &utilisateur, int k)
{
    return utilisateur.firstChildElement(personCellTag(k)).text();
}

QString personDisplayName(const QString &col0, const QString &col1)
{
    // An empty Col1 leaves only the blank, which the trim removes. All letters after the first are
    // lowered, also behind a hyphen: "ab" and "ANNE-LISE" give "AB Anne-lise".
    QString first = col1.left(1).toUpper() + col1.mid(1).toLower();
    return (col0.toUpper() + QLatin1Char(' ') + first).trimmed();
}

QString columnValueList(const QDomDocument &doc, int k)
{
    return xmlElement(doc, QStringLiteral("COL"), k).firstChildElement(QStringLiteral("SaisieCOL")).text();
}

QString boardTitle(const QString &boardPath)
{
    const QString name = Nom_Fichier(boardPath).trimmed();
    const QString ext = Extension_Fichier(name);
    // The cut drops the character before the extension too: for "Team.xml" with the extension
    // "xml", p is 6 and left(4) leaves "Team". Without an extension p is 0 and the name stays
    // whole.
    const int p = ext.isEmpty() ? 0 : int(name.indexOf(ext)) + 1; // 1-based, 0 when absent
    return p > 1 ? name.left(p - 2) : name;
}

// A saved chart stands under DONNEES and ORGANIGRAMME_<k>, one element per level below.
static_assert(kMaxChartDepth + 3 < XmlDocument::kMaxDepth, "a saved chart must read back");

// Works in two passes: the nodes first go into a flat list linked by index, then the tree is built
// from it. Indexes stay valid while the list grows, and an OrgNode is moved into its parent only
// once its own children are complete.
OrgTree readChart(const QDomElement &chart, const ProgressFn &progress)
{
    struct Flat {
        OrgNode node;
        std::vector<int> children;
        int depth = 0;
    };
    std::vector<Flat> flat;
    std::vector<int> tops;
    QHash<QString, int> byKey;
    // Finds the NODE elements at every depth, in document order. How they are nested plays no part
    // in the result; ParentKey alone decides the parent.
    const QDomNodeList list = chart.elementsByTagName(kNode);
    const int count = list.count();
    flat.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // The maximum is count - 1, so a single node would report a maximum of 0; progress is told
        // from two nodes on.
        if (progress && count >= 2)
            progress(i, count - 1);
        const QDomElement e = list.item(i).toElement();
        Flat f;
        f.node.text = attr(e, "Caption");
        f.node.key = attr(e, "Key");
        f.node.picture = numberOf(attr(e, "Tag")) == PicturePerson ? PicturePerson : PictureGroup;
        // Must come before the insert below, which would otherwise replace the first bearer's
        // index and draw later children to this node.
        if (!f.node.key.isEmpty() && byKey.contains(f.node.key))
            f.node.key.clear();
        const int index = int(flat.size());
        if (!f.node.key.isEmpty())
            byKey.insert(f.node.key, index);
        const QString parentKey = attr(e, "ParentKey");
        auto parent = parentKey.isEmpty() ? byKey.constEnd() : byKey.constFind(parentKey);
        // The node's own key is already in byKey, so a node naming itself as parent finds its own
        // index; the tests against index send it to the top level. A parent at depth 200 takes no
        // children: the node restarts at depth 0 and its descendants count from there. This also
        // bounds the recursion of build.
        if (parent != byKey.constEnd() && *parent != index && flat[size_t(*parent)].depth >= kMaxChartDepth)
            parent = byKey.constEnd();
        f.depth = parent == byKey.constEnd() || *parent == index ? 0 : flat[size_t(*parent)].depth + 1;
        flat.push_back(std::move(f));
        if (parent == byKey.constEnd() || *parent == index)
            tops.push_back(index);
        else
            flat[size_t(*parent)].children.push_back(index);
    }
    if (progress && count >= 2)
        progress(0, count - 1);
    // Children are always read after their parent, so building from the leaves up is safe.
    std::function<OrgNode(int)> build = [&](int i) {
        // Moving the node out is possible because each index stands in exactly one list, tops or
        // one parent's children, and so is built once.
        OrgNode n = std::move(flat[size_t(i)].node);
        n.children.reserve(flat[size_t(i)].children.size());
        for (int c : flat[size_t(i)].children)
            n.children.push_back(build(c));
        return n;
    };
    OrgTree tree;
    for (int t : tops)
        tree.roots.push_back(build(t));
    return tree;
}

OrgTree defaultTree(const QDomDocument &doc, const QString &boardPath, int k, const ProgressFn &progress)
{
    OrgTree tree;
    OrgNode root;
    root.key = QStringLiteral("K0");
    root.text = boardTitle(boardPath);
    root.picture = PictureGroup;
    const QString valueList = columnValueList(doc, k);
    if (valueList.isEmpty()) {
        tree.roots.push_back(std::move(root));
        return tree;
    }
    // A split without a result counts as an empty list: the loops below do nothing and the root
    // stays alone.
    const QStringList values = Split_AvecVides(valueList, persons::assistedInputSeparator()).value_or(QStringList());
    // A value listed twice makes two groups, and a matching person goes under both. The match is
    // exact, letter case included, unlike the check in chartIsConsistent.
    QHash<QString, std::vector<int>> groupsOf; // value -> groups bearing it
    for (int i = 0; i < values.size(); ++i)
        groupsOf[values[i]].push_back(i);

    // One pass over the persons: each name goes to the groups its cell values name, once per person
    // (a cell naming a group twice); two persons of one name are two leaves.
    std::vector<QStringList> names(size_t(values.size()));
    // Holds person positions, not names, so namesakes are kept apart while a repeated value in one
    // cell adds nothing.
    std::vector<QSet<int>> seen(size_t(values.size()));
    const QDomNodeList persons = doc.elementsByTagName(QStringLiteral("UTILISATEUR"));
    for (int p = 0; p < persons.count(); ++p) {
        const QDomElement u = persons.item(p).toElement();
        const QString cell = personCell(u, k);
        // An empty cell becomes one empty part, which places the person under a group whose value
        // is empty, if the list has one.
        QStringList parts;
        if (cell.isEmpty())
            parts << QString();
        else
            parts = Split_SansVides(cell, persons::valueSeparator()).value_or(QStringList());
        QString name;
        for (const QString &part : std::as_const(parts)) {
            const auto it = groupsOf.constFind(part);
            if (it == groupsOf.constEnd())
                continue;
            // The name is put together at the first matching part, so persons who belong to no
            // group cost no name lookup.
            if (name.isNull())
                name = personDisplayName(personCol(u, 0), personCol(u, 1));
            for (int g : *it)
                if (!seen[size_t(g)].contains(p)) {
                    seen[size_t(g)].insert(p);
                    names[size_t(g)] << name;
                }
        }
    }
    const int m = int(values.size()) - 1;
    for (int i = 0; i <= m; ++i) {
        if (progress && m > 0)
            progress(i, m);
        OrgNode group;
        group.key = QStringLiteral("K") + QString::number(i + 1);
        group.text = values[i];
        group.picture = PictureGroup;
        QStringList &list = names[size_t(i)];
        // Names that differ only in letter case keep their document order, so the same board gives
        // the same keys again.
        std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        // Keys count from 1 after sorting: the first person of the second group is "K2-1".
        for (int j = 0; j < list.size(); ++j)
            group.children.push_back(OrgNode{list[j], group.key + QLatin1Char('-') + QString::number(j + 1),
                                             PicturePerson, {}});
        root.children.push_back(std::move(group));
    }
    if (progress && m > 0)
        progress(0, m);
    tree.roots.push_back(std::move(root));
    return tree;
}

// For a default tree on a board with no other chart, the root gets Level 0, groups 1 and persons
// 2. If another chart already has a NODE "Sales" with Level 3, the group "Sales" here still gets
// 1, from its own parent, but its persons get 4.
QDomElement buildChartElement(QDomDocument &doc, int k, const OrgTree &tree, const ProgressFn &progress)
{
    // Level: one more than the Level of the first NODE, in document order, whose Caption is the
    // parent's text. Every other chart stands before the new one, then its own nodes in tree order.
    QHash<QString, int> levelOf;
    const QDomElement old = chartElement(doc, k);
    const QDomNodeList all = doc.elementsByTagName(kNode);
    for (int i = 0; i < all.count(); ++i) {
        const QDomElement e = all.item(i).toElement();
        // saveChart removes the old chart, so its levels must not influence the new ones.
        if (!old.isNull() && isInside(e, old))
            continue;
        const QString caption = attr(e, "Caption");
        if (!levelOf.contains(caption))
            levelOf.insert(caption, numberOf(attr(e, "Level")));
    }
    QDomElement chart = doc.createElement(chartElementName(k));
    const auto makeNode = [&](const OrgNode &n, const OrgNode *parent) {
        QDomElement e = doc.createElement(kNode);
        // The parent's text is always in levelOf here, since makeNode ran for the parent first and
        // entered it if it was absent.
        const int level = parent ? levelOf.value(parent->text, 0) + 1 : 0;
        e.setAttribute(QStringLiteral("Caption"), n.text);
        e.setAttribute(QStringLiteral("Key"), n.key);
        e.setAttribute(QStringLiteral("Tag"), QString::number(n.picture));
        e.setAttribute(QStringLiteral("ParentKey"), parent ? parent->key : QString());
        e.setAttribute(QStringLiteral("Level"), QString::number(level));
        // The first level entered for a caption stays; a later node of the same text must not
        // replace it. The order of the makeNode calls therefore affects the result.
        if (!levelOf.contains(n.text))
            levelOf.insert(n.text, level);
        return e;
    };
    // Goes depth first, each node before its children. Appending e before filling it works because
    // QDomElement is a handle: children added later land in the chart. Progress restarts for each
    // list of siblings.
    std::function<void(QDomElement &, const OrgNode &)> writeChildren = [&](QDomElement &into, const OrgNode &n) {
        const int count = int(n.children.size());
        for (int i = 0; i < count; ++i) {
            if (progress && count > 1)
                progress(i, count - 1);
            const OrgNode &c = n.children[size_t(i)];
            QDomElement e = makeNode(c, &n);
            into.appendChild(e);
            if (!c.children.empty())
                writeChildren(e, c);
        }
        if (progress && count > 1)
            progress(0, count - 1);
    };
    for (const OrgNode &top : tree.roots) {
        QDomElement e = makeNode(top, nullptr);
        chart.appendChild(e);
        if (!top.children.empty())
            writeChildren(e, top);
    }
    return chart;
}

// Only the first top-level node's children are compared; other roots are ignored. Lists of equal
// length take the value list as the longer one. Repeats in the longer list pass: groups a, b, b
// against values a, b give true. Two empty lists also agree, as for a root without groups and a
// column without values.
bool chartIsConsistent(const QDomElement &chart, const QString &valueList)
{
    QStringList groups;
    const QDomElement first = chart.elementsByTagName(kNode).item(0).toElement();
    for (QDomElement c = first.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        groups << attr(c, "Caption").toLower();
    QStringList values;
    if (!valueList.isEmpty())
        for (const QString &v : Split_AvecVides(valueList, persons::assistedInputSeparator()).value_or(QStringList()))
            values << v.toLower();
    const QStringList &longer = groups.size() > values.size() ? groups : values;
    const QStringList &other = groups.size() > values.size() ? values : groups;
    return std::all_of(longer.begin(), longer.end(), [&](const QString &s) { return other.contains(s); });
}

bool saveChart(Board &board, int k, const OrgTree &tree, const ProgressFn &progress, QString *errorText)
{
    QDomDocument &doc = board.DocXML();
    QDomElement root = doc.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("DONNEES")) {
        if (errorText)
            *errorText = QStringLiteral("Le document du visagerie n'a pas d'élément DONNEES.");
        return false;
    }
    // The new element is complete before the old one is taken out, so building it never leaves the
    // document without a chart.
    QDomElement chart = buildChartElement(doc, k, tree, progress);
    QDomElement old = chartElement(doc, k);
    if (!old.isNull())
        old.parentNode().removeChild(old);
    root.appendChild(chart);
    return board.saveFile(errorText);
}

// The default tree is returned whatever its save gave. Once a chart is stored, a changed value
// list does not rebuild it; the difference shows only in consistent.
LoadedChart loadChart(Board &board, int k, const ProgressFn &progress)
{
    LoadedChart result;
    const QDomElement chart = chartElement(board.DocXML(), k);
    if (chart.isNull()) {
        result.tree = defaultTree(board.DocXML(), board.Fichier_Courant(), k, progress);
        saveChart(board, k, result.tree, progress);
        return result;
    }
    result.stored = true;
    result.tree = readChart(chart, progress);
    result.consistent = chartIsConsistent(chart, columnValueList(board.DocXML(), k));
    return result;
}

int freeColumnCount(const QDomDocument &doc)
{
    return GridLayout::freeColumnCount(xmlCount(doc, QStringLiteral("COL")));
}

std::vector<ChartColumn> chartColumns(const QDomDocument &doc)
{
    std::vector<ChartColumn> cols;
    // The 2 covers the start at k = 2 and the skipped photo column: with 4 free columns k runs
    // from 2 to 6, and 2, 3, 5 and 6 remain.
    const int last = freeColumnCount(doc) + 2;
    for (int k = 2; k <= last; ++k) {
        if (k == GridLayout::kColPhoto)
            continue;
        cols.push_back({k, readXmlAttribute(doc, QStringLiteral("COL"), QStringLiteral("NameCOL"), k)});
    }
    return cols;
}

} // namespace ombrix::orgchart

namespace ombrix::orgchart {

QDomElement personOfNodeText(const QDomDocument &doc, const QString &text)
{
    if (text.isEmpty())
        return {};
    const QString wanted = text.toLower();
    const QDomNodeList persons = doc.elementsByTagName(QStringLiteral("UTILISATEUR"));
    for (int i = 0; i < persons.count(); ++i) {
        const QDomElement u = persons.item(i).toElement();
        // Both sides are lowered because personDisplayName changes letter case: Col0 "ab" and Col1
        // "cD" are shown as "AB Cd" and meet again as "ab cd". Of several namesakes the first in
        // the document is returned.
        if ((personCol(u, 0) + QLatin1Char(' ') + personCol(u, 1)).trimmed().toLower() == wanted)
            return u;
    }
    return {};
}

QStringList freeColumnTitles(const QDomDocument &doc)
{
    QStringList titles;
    for (const ChartColumn &c : chartColumns(doc))
        titles << c.title;
    return titles;
}

QStringList freeColumnValues(const QDomElement &utilisateur, int freeColumnCount)
{
    QStringList values;
    // Has to follow the order of chartColumns, so that title i and value i belong together: i = 1
    // is COL 3 with cell Col3, i = 2 is COL 5 with cell Col6, the same shift personCellTag
    // applies.
    for (int i = 0; i < freeColumnCount; ++i)
        values << personCol(utilisateur, i < 2 ? i + 2 : i + 4);
    return values;
}

} // namespace ombrix::orgchart
