/*
 * Reads and writes the persons, column definitions and value orders of a board document, and ties
 * grid rows to person elements. A person's cells are found by the tag that colTag builds, their
 * text is read through elementText, and setChildText writes through setElementText. The elements
 * handed around are shared QDom handles, so a change made through one, even one passed by value,
 * lands in the document itself. linkRow stores such a handle in a row, recordOfRow and rowOfRecord
 * read it back, and gridFromBoard combines the readers to fill and link a whole grid.
 */
#include "persons/BoardPersons.h"

#include "persons/NameText.h"
#include "platform/grid/FlexGrid.h"

#include <QDomNodeList>
#include <algorithm>
#include <QDomText>

namespace ombrix::persons {

QString cleanKeyPart(QString t)
{
    Minuscule_Initiale_Accentuee(t);
    t.remove(QLatin1Char('\t'));
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    // Non-breaking spaces become plain ones before the trim, so that those at the ends are cut off
    // too.
    t.replace(nbsp(), QLatin1Char(' '));
    return trimSpaces(t);
}

QString colTag(int gridCol) { return QStringLiteral("Col") + QString::number(gridCol); }

QVector<QDomElement> personElements(const QDomDocument &doc)
{
    QVector<QDomElement> out;
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(personTag()); !e.isNull(); e = e.nextSiblingElement(personTag()))
        out.append(e);
    return out;
}

int personCount(const QDomDocument &doc)
{
    int n = 0;
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(personTag()); !e.isNull(); e = e.nextSiblingElement(personTag()))
        ++n;
    return n;
}

namespace {
QVector<QDomElement> byTag(const QDomDocument &doc, const QString &tag)
{
    QVector<QDomElement> out;
    const QDomNodeList list = doc.elementsByTagName(tag);
    out.reserve(list.count());
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i).toElement());
    return out;
}

// The column definitions stand in DONNEES/PARAMETRES/COLONNES and the value orders in
// DONNEES/PARAMETRES/HIERARCHIE; reading them there spares a walk through every person of a large
// board. A document shaped otherwise is searched whole.
QVector<QDomElement> underGroup(const QDomDocument &doc, const QString &group, const QString &tag)
{
    // firstChildElement on a null element gives null again, so a missing PARAMETRES ends in the
    // whole search just like a missing group. A group that is there but holds no such tag gives an
    // empty list without that search.
    const QDomElement groupElement =
        doc.documentElement().firstChildElement(QStringLiteral("PARAMETRES")).firstChildElement(group);
    if (groupElement.isNull())
        return byTag(doc, tag);
    QVector<QDomElement> out;
    for (QDomElement e = groupElement.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        out.append(e);
    return out;
}
} // namespace

QVector<QDomElement> colElements(const QDomDocument &doc) { return underGroup(doc, QStringLiteral("COLONNES"), QStringLiteral("COL")); }
QVector<QDomElement> hierarElements(const QDomDocument &doc)
{
    return underGroup(doc, QStringLiteral("HIERARCHIE"), QStringLiteral("HIERARCol"));
}

QString elementText(const QDomElement &e)
{
    if (e.isNull())
        return QString();
    // The common case, one text node, without building a copy of the subtree.
    const QDomNode first = e.firstChild();
    if (first.isNull())
        return QString();
    if (first.isText() && first.nextSibling().isNull())
        return first.nodeValue();
    return e.text();
}

void setElementText(QDomElement e, const QString &text)
{
    if (e.isNull())
        return;
    const QDomNode first = e.firstChild();
    // A sole text node is overwritten in place. Otherwise all children are removed first, child
    // elements included, and an empty text leaves the element without a text node, which
    // elementText reads back as empty.
    if (!first.isNull() && first.isText() && first.nextSibling().isNull() && !text.isEmpty()) {
        first.toText().setData(text);
        return;
    }
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!text.isEmpty())
        e.appendChild(e.ownerDocument().createTextNode(text));
}

QString personCell(const QDomElement &person, int gridCol) { return elementText(person.firstChildElement(colTag(gridCol))); }

void linkRow(FlexGridModel &grid, int row, const QDomElement &person)
{
    // A null person is stored as an invalid QVariant, the same state unlinkRow leaves.
    grid.setRowData(row, person.isNull() ? QVariant() : QVariant::fromValue(person));
}

void unlinkRow(FlexGridModel &grid, int row) { grid.setRowData(row, QVariant()); }

QDomElement recordOfRow(const FlexGridModel &grid, int row, const QDomDocument &doc)
{
    const QVariant data = grid.RowData(row);
    if (!data.isValid() || data.metaType() != QMetaType::fromType<QDomElement>())
        return QDomElement();
    const QDomElement person = data.value<QDomElement>();
    // A record removed from the board, or one of a document since replaced, is no longer the row's.
    if (person.isNull() || person.parentNode().isNull() || person.parentNode() != doc.documentElement())
        return QDomElement();
    return person;
}

int rowOfRecord(const FlexGridModel &grid, const QDomElement &person)
{
    if (person.isNull())
        return -1;
    // Comparing QDomElement handles tests whether they are the same node, not whether their
    // contents match, so two persons with identical cells are told apart. Starting at FixedRows
    // leaves out the title rows.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant data = grid.RowData(r);
        if (data.metaType() == QMetaType::fromType<QDomElement>() && data.value<QDomElement>() == person)
            return r;
    }
    return -1;
}

QDomElement personChild(QDomElement person, int gridCol, bool *created)
{
    const QString tag = colTag(gridCol);
    QDomElement c = person.firstChildElement(tag);
    if (created)
        *created = c.isNull();
    if (c.isNull()) {
        c = person.ownerDocument().createElement(tag);
        person.appendChild(c);
    }
    return c;
}

bool personChildren(QDomElement person, int last, int skip, QVector<QDomElement> &children)
{
    children.fill(QDomElement(), last + 1);
    // The column of a tag "Col<number>" as colTag writes it (no leading zero), -1 for any other.
    const auto columnOf = [last](const QString &tag) {
        // "Col0" passes; "Col07" and a bare "Col" do not.
        if (tag.size() < 4 || !tag.startsWith(QLatin1String("Col")) || (tag.size() > 4 && tag.at(3) == u'0'))
            return -1;
        int g = 0;
        for (qsizetype i = 3; i < tag.size(); ++i) {
            const char16_t c = tag.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            g = g * 10 + (c - u'0');
            // Tested after each digit, so a long number is given up before it can overflow: with
            // last = 12, "Col120" goes 1, 12, 120 and stops there.
            if (g > last)
                return -1;
        }
        return g;
    };
    for (QDomElement c = person.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const int g = columnOf(c.tagName());
        // Of several children with the same tag the first is kept, as firstChildElement does in
        // personChild.
        if (g >= 0 && g != skip && children[g].isNull())
            children[g] = c;
    }
    bool created = false;
    for (int g = 0; g <= last; ++g) {
        if (g == skip || !children[g].isNull())
            continue;
        children[g] = person.ownerDocument().createElement(colTag(g));
        person.appendChild(children[g]);
        created = true;
    }
    return created;
}

QString childText(const QDomElement &parent, const QString &tag) { return elementText(parent.firstChildElement(tag)); }

void setChildText(QDomElement parent, const QString &tag, const QString &text)
{
    if (parent.isNull())
        return;
    QDomElement c = parent.firstChildElement(tag);
    // The child is created even for an empty text, so with a non-null parent it exists after the
    // call whatever was written.
    if (c.isNull()) {
        c = parent.ownerDocument().createElement(tag);
        parent.appendChild(c);
    }
    setElementText(c, text);
}

void gridFromBoard(const QDomDocument &doc, FlexGridModel &grid)
{
    const QVector<QDomElement> cols = colElements(doc);
    const QVector<QDomElement> people = personElements(doc);
    // Five or fewer definitions still give six columns, so that the hidden column 5 exists; eight
    // give nine, of which 0 to 4 and 6 to 8 are filled.
    const int nCols = std::max(6, int(cols.size()) + 1);
    grid.setCols(nCols);
    grid.setRows(int(people.size()) + 1);
    grid.setFixedRows(1);
    // Definitions 0 to 4 keep their number and later ones move up by one to step over column 5:
    // definition 5 goes to grid column 6.
    auto gridCol = [](int c) { return c < 5 ? c : c + 1; };
    for (int c = 0; c < cols.size(); ++c)
        grid.setTextMatrix(0, gridCol(c), cols[c].attribute(QStringLiteral("NameCOL")));
    for (int r = 0; r < people.size(); ++r) {
        linkRow(grid, r + 1, people[r]);
        for (int c = 0; c < cols.size(); ++c)
            grid.setTextMatrix(r + 1, gridCol(c), personCell(people[r], gridCol(c)));
    }
}

} // namespace ombrix::persons
