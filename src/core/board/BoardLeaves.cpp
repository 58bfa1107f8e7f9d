// Reading and writing the leaves of a board document by tag name and position, and colour texts.
#include "core/board/BoardDocument.h"

#include <QDomNodeList>
#include <QDomText>

namespace ombrix {

namespace {

// Pre-order walk of `scope` and its descendants, the order of elementsByTagName. Returns the element
// named `tag` at `position` among those met, or a null element when the subtree holds fewer.
QDomElement findInSubtree(const QDomNode &scope, const QString &tag, int position)
{
    int seen = 0;
    QDomNode n = scope;
    while (!n.isNull()) {
        if (n.isElement() && n.nodeName() == tag && seen++ == position)
            return n.toElement();
        QDomNode next = n.firstChild();
        if (next.isNull() && n != scope) {
            next = n.nextSibling();
            while (next.isNull()) {
                n = n.parentNode();
                if (n.isNull() || n == scope)
                    break;
                next = n.nextSibling();
            }
        }
        n = next;
    }
    return {};
}

// True when no node of the list before `stop` is an element or holds anything.
bool nothingBefore(QDomNode n, const QDomNode &stop)
{
    for (; !n.isNull() && n != stop; n = n.nextSibling()) {
        if (n.isElement() || n.hasChildNodes())
            return false;
    }
    return !n.isNull();
}

// The settings group of a board, PARAMETRES, when it is the first thing under the root with
// nothing ahead of it that could hold an element: its elements then come before every element of
// the document except the root, so a match found inside it is the match in the whole document.
QDomElement leadingSettings(const QDomDocument &doc)
{
    const QDomElement root = doc.documentElement();
    if (root.isNull() || !nothingBefore(doc.firstChild(), root))
        return {};
    const QDomElement settings = root.firstChildElement();
    if (settings.isNull() || settings.tagName() != QLatin1String("PARAMETRES") || !nothingBefore(root.firstChild(), settings))
        return {};
    return settings;
}

} // namespace

QDomElement xmlElement(const QDomDocument &doc, const QString &tag, int position)
{
    if (doc.isNull() || position < 0)
        return {};
    // Settings are looked up far more often than anything else: search their group first, and the
    // whole document (the persons) only when the answer is not there.
    const QDomElement settings = leadingSettings(doc);
    if (!settings.isNull() && doc.documentElement().tagName() != tag) {
        const QDomElement found = findInSubtree(settings, tag, position);
        if (!found.isNull())
            return found;
    }
    const QDomNodeList list = doc.elementsByTagName(tag);
    if (position >= list.count())
        return {};
    return list.item(position).toElement();
}

int xmlCount(const QDomDocument &doc, const QString &tag)
{
    return doc.isNull() ? 0 : doc.elementsByTagName(tag).count();
}

bool xmlExists(const QDomDocument &doc, const QString &tag, int position)
{
    return !xmlElement(doc, tag, position).isNull();
}

QString domText(const QDomElement &element) { return element.isNull() ? QString() : element.text(); }

void setDomText(QDomElement element, const QString &value)
{
    if (element.isNull())
        return;
    while (!element.firstChild().isNull())
        element.removeChild(element.firstChild());
    if (!value.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(value));
}

QDomElement appendElement(QDomElement parent, const QString &tag, const QString &text)
{
    if (parent.isNull())
        return {};
    QDomElement e = parent.ownerDocument().createElement(tag);
    if (!text.isEmpty())
        e.appendChild(parent.ownerDocument().createTextNode(text));
    parent.appendChild(e);
    return e;
}

QDomElement appendElementWithAttribute(QDomElement parent, const QString &tag, const QString &attribute,
                                    const QString &value)
{
    QDomElement e = appendElement(parent, tag);
    if (!e.isNull())
        e.setAttribute(attribute, value);
    return e;
}

QString readXml(const QDomDocument &doc, const QString &tag, int position)
{
    return domText(xmlElement(doc, tag, position));
}

QString readXmlAttribute(const QDomDocument &doc, const QString &tag, const QString &attribute, int position)
{
    const QDomElement e = xmlElement(doc, tag, position);
    return e.isNull() ? QString() : e.attribute(attribute);
}

bool writeXml(QDomDocument &doc, const QString &tag, const QString &value, int position)
{
    QDomElement e = xmlElement(doc, tag, position);
    if (e.isNull())
        return false;
    setDomText(e, value);
    return true;
}

bool writeXmlAttribute(QDomDocument &doc, const QString &tag, const QString &attribute, const QString &value,
                         int position)
{
    QDomElement e = xmlElement(doc, tag, position);
    if (e.isNull())
        return false;
    e.setAttribute(attribute, value);
    return true;
}

quint32 colourOfText(const QString &text, quint32 defaultValue, bool *ok)
{
    QString t = text.trimmed();
    bool good = false;
    quint32 value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        // At most 8 hexadecimal digits: a 32-bit colour number.
        if (!t.isEmpty() && t.size() <= 8)
            value = t.toUInt(&good, 16);
    } else if (!t.isEmpty()) {
        // Decimal text; negative numbers (system colours) keep their 32-bit pattern.
        const qlonglong v = t.toLongLong(&good, 10);
        if (good && (v < -2147483648LL || v > 4294967295LL))
            good = false;
        value = quint32(v);
    }
    if (ok)
        *ok = good;
    return good ? value : defaultValue;
}

} // namespace ombrix
