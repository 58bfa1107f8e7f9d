/*
 * Finds settings elements in a board document by tag name and rank, reads their text or
 * attributes, and writes new values back. The plain readers locate their element with item and
 * throw when it or its attribute is absent. Writer sends its lookups through found, which either
 * throws or notes the missing tag, and it gathers the mirrored values until its destructor hands
 * them over in one call. The two closing functions drive a Writer through whole groups of
 * settings. Apart from the callback of textOrCreate, nothing here saves the board, so that stays
 * with the caller.
 */
#include "outputs/tabs/StoredElements.h"

#include "platform/files/IniFile.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/Win1252.h"

#include <QDomNodeList>

#include <algorithm>

namespace ombrix::outputtabs::stored {

const QString kObjectNotSet = QStringLiteral("Variable objet ou variable de bloc With non définie");
const QString kInvalidNull = QStringLiteral("Utilisation incorrecte de Null");
const QString kInvalidValue = QStringLiteral("Valeur de propriété non valide");

QDomElement item(const QDomDocument &doc, const QString &tag, int position)
{
    // Walked in document order and left at the element sought: a board's settings come before its
    // persons, and listing every element of the name (`elementsByTagName`) would walk the persons
    // of a large board at each of the hundreds of reads a dialog makes.
    if (position < 0)
        return {};
    QDomNode n = doc.firstChild();
    while (!n.isNull()) {
        // The rank is counted down on matching elements only, because the decrement comes last in
        // the condition: with position 2, two matches are passed over and the third is returned.
        if (n.isElement() && n.nodeName() == tag && position-- == 0)
            return n.toElement();
        QDomNode next = n.firstChild();
        if (next.isNull()) {
            // A node without children leads to the nearest following sibling, its own or an
            // ancestor's. Climbing past the document gives a null node, next stays null and the
            // walk ends.
            while (!n.isNull() && n.nextSibling().isNull())
                n = n.parentNode();
            if (!n.isNull())
                next = n.nextSibling();
        }
        n = next;
    }
    return {};
}

QString leafText(const QDomDocument &doc, const QString &tag, int position)
{
    const QDomElement e = item(doc, tag, position);
    if (e.isNull())
        throw VbError(91, kObjectNotSet);
    return e.text();
}

QString leafAttribute(const QDomDocument &doc, const QString &tag, const QString &attr, int position)
{
    const QDomElement e = item(doc, tag, position);
    if (e.isNull())
        throw VbError(91, kObjectNotSet);
    // Only an absent attribute throws. One that is present but empty comes back as an empty
    // string, which callers can replace through orIfEmpty.
    if (!e.hasAttribute(attr))
        throw VbError(94, kInvalidNull);
    return e.attribute(attr);
}

QString childLeafText(const QDomElement &parent, const QString &tag)
{
    // Only direct children of parent are looked at, whereas item searches the whole document.
    const QDomElement e = parent.firstChildElement(tag);
    if (e.isNull())
        throw VbError(91, kObjectNotSet);
    return e.text();
}

QString textOrCreate(QDomDocument &doc, const QString &tag, const QString &parent, const QString &text,
                  const QString &withoutParent, const std::function<void()> &saved)
{
    const QDomElement e = item(doc, tag);
    // An existing element wins even when it is empty: its empty text is returned, not the default.
    if (!e.isNull())
        return e.text();
    QDomElement p = item(doc, parent);
    if (p.isNull())
        return withoutParent;
    QDomElement created = doc.createElement(tag);
    if (!text.isEmpty())
        created.appendChild(doc.createTextNode(text));
    p.appendChild(created);
    // Runs after the element is attached, so a callback that writes the document includes it.
    saved();
    return created.text();
}

// The element is passed by value but refers to the same node, so the change reaches the document.
void setText(QDomElement e, const QString &value)
{
    // Every child node goes, nested elements included, so this suits leaf elements only;
    // attributes are kept.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!value.isEmpty())
        e.appendChild(e.ownerDocument().createTextNode(value));
}

bool mirrorWanted(const QString &iniPath)
{
    return LireINI(iniPath, QStringLiteral("Options"), QStringLiteral("Configuration identique")) == QLatin1String("1");
}

QDomElement Writer::found(const QDomElement &e, const QString &tag)
{
    // When this throws, the calling writer method never reaches its mirror call. When the tag is
    // only noted, the value is still mirrored although the document did not receive it.
    if (e.isNull()) {
        if (m_onMissing == Missing::Stop)
            throw VbError(91, kObjectNotSet);
        m_missing << tag;
    }
    return e;
}

QDomElement Writer::element(const QString &tag, int position) { return found(item(m_doc, tag, position), tag); }

Writer::~Writer()
{
    // One write of the settings file for the whole save; a failure is told by the settings layer.
    if (!m_mirrored.isEmpty())
        EcrireINIValeurs(m_ini, QStringLiteral("OPTIONSDefaults"), m_mirrored);
}

void Writer::mirror(const QString &key, const QString &value)
{
    if (!m_ini.isEmpty() && !key.isEmpty())
        m_mirrored.append({key, value});
}

void Writer::text(const QString &tag, const QString &value, const QString &key, int position)
{
    const QDomElement e = element(tag, position);
    if (!e.isNull())
        setText(e, value);
    mirror(key, value);
}

void Writer::child(const QDomElement &parent, const QString &tag, const QString &value, const QString &key)
{
    // A null parent has no children, so it is handled exactly like a missing child.
    const QDomElement e = found(parent.firstChildElement(tag), tag);
    if (!e.isNull())
        setText(e, value);
    mirror(key, value);
}

void Writer::attr(const QString &tag, const QString &attribute, const QString &value, const QString &key, int position)
{
    QDomElement e = element(tag, position);
    if (!e.isNull())
        e.setAttribute(attribute, value);
    mirror(key, value);
}

void writeTitleMarginsAndSort(Writer &w, const QString &prefix, const TitleMarginsAndSort &v)
{
    const auto n = [](int i) { return QString::number(i); };
    const auto tag = [&prefix](const char *name) { return prefix + QLatin1String(name); };
    w.text(tag("Titre_Position"), n(v.titlePosition), QStringLiteral("Titre_Position"));
    // The six margins share one tag and differ by rank, while their settings keys need the index
    // to stay distinct: MargeValue0 to MargeValue5.
    for (int i = 0; i < 6; ++i)
        w.attr(tag("Marge"), tag("MargeValue"), n(v.margins[size_t(i)]), QStringLiteral("MargeValue") + n(i), i);
    w.attr(tag("Tri_ChangePage"), tag("TriValue_ChangePage"), flag(v.breaks[0]), QStringLiteral("TriValue_ChangePage"));
    // Break 0 has its own element, so the others shift down by one: breaks[2] goes to the second
    // Tri_SautLigne, under key TriValue_SautLigne1.
    for (int i = 0; i < 3; ++i)
        w.attr(tag("Tri_SautLigne"), tag("TriValue_SautLigne"), flag(v.breaks[size_t(i + 1)]),
               QStringLiteral("TriValue_SautLigne") + n(i), i);
    for (int l = 0; l < 4; ++l) {
        w.attr(tag("Tri"), tag("TriValue"), n(v.columns[size_t(l)]), QStringLiteral("TriValue") + n(l), l);
        // A level's element missing was met just above (the writing stopped or it was noted): its
        // order is then noted as missing too, not the level again.
        w.child(item(w.document(), tag("Tri"), l), tag("TriOrdre"),
                v.orders[size_t(l)] == 0 ? QStringLiteral("0") : QStringLiteral("1"), QStringLiteral("TriOrdre") + n(l));
    }
}

void writeValueOrders(Writer &w, const TitleMarginsAndSort &v, const std::array<QStringList, 4> &grids,
                      ValueOrderKey key)
{
    for (int l = 0; l < 4; ++l) {
        // Positions start at 1 and ranks at 0: position 3 on level 0 writes the HIERARCol of rank
        // 2, under key HIERARValue0 by level or HIERARValue2 by column.
        const int p = v.columns[size_t(l)];
        if (p < 3)
            continue;
        // A copy, so the caller's grid keeps its displayed order. An empty grid is written as an
        // empty attribute. When two levels use the same column, the later level's order remains.
        QStringList values = grids[size_t(l)];
        if (v.orders[size_t(l)] != 0)
            std::reverse(values.begin(), values.end());
        w.attr(QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), values.join(Win1252::sepList()),
               QStringLiteral("HIERARValue") + QString::number(key == ValueOrderKey::Level ? l : p - 1), p - 1);
    }
}

} // namespace ombrix::outputtabs::stored
