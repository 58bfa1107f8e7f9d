/*
 * Finds settings elements in a board document by tag and position, and builds the absent ones with
 * new-board values. A lookup goes through element(), which calls create() for each missing
 * position; create() in turn asks element() for the parent, so a whole missing branch is built
 * from the top down. child() does the same for one named child, and the text helpers rest on it.
 * Even a plain read can therefore change the document, and a shared counter tells the caller
 * whether there is something to save.
 */
#include "outputs/web/dialog/WebFamily.h"

#include <QHash>

namespace ombrix::web {

namespace {

// The font records: title, names, labels.
struct FontDefaults {
    const char *name, *size, *bold, *italic, *color;
};
// Indexed by font position, 0 to 2. The values stay text because they go into the document as they
// stand.
const FontDefaults kFonts[3] = {{"MS Sans Serif", "24", "0", "0", "&H000000FF&"},
                                {"Tahoma", "10", "1", "0", "&H00000000&"},
                                {"Tahoma", "8", "0", "0", "&H00000000&"}};

// Maps an element tag to its parent tag. Each chain climbs to PARAMETRES, which has no entry, so
// the recursion between element() and create() ends there: HTMLTri, HTMLTris, HTML, PARAMETRES. A
// tag without an entry is attached to the root element.
const QHash<QString, QString> &parents()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("HTML"), QStringLiteral("PARAMETRES")},
        {QStringLiteral("HTMLDisposition"), QStringLiteral("HTML")},
        {QStringLiteral("HTMLFiltre"), QStringLiteral("HTML")},
        {QStringLiteral("HTMLConditions"), QStringLiteral("HTML")},
        {QStringLiteral("HTMLTris"), QStringLiteral("HTML")},
        {QStringLiteral("HTMLApparence"), QStringLiteral("HTML")},
        {QStringLiteral("HTMLHypertexte"), QStringLiteral("HTML")},
        {QStringLiteral("HTMLTitre_Texte"), QStringLiteral("HTMLDisposition")},
        {QStringLiteral("HTMLPics_X"), QStringLiteral("HTMLDisposition")},
        {QStringLiteral("HTMLTaux_Agrandissement"), QStringLiteral("HTMLDisposition")},
        {QStringLiteral("HTMLViewLabel"), QStringLiteral("HTMLFiltre")},
        {QStringLiteral("HTMLViewText"), QStringLiteral("HTMLFiltre")},
        {QStringLiteral("HTMLCOL"), QStringLiteral("HTMLFiltre")},
        {QStringLiteral("HTMLConditions_Equation"), QStringLiteral("HTMLConditions")},
        {QStringLiteral("HTMLTri"), QStringLiteral("HTMLTris")},
        {QStringLiteral("HTMLTri_ChangePage"), QStringLiteral("HTMLTris")},
        {QStringLiteral("HTMLTri_SautLigne"), QStringLiteral("HTMLTris")},
        {QStringLiteral("HTMLFont"), QStringLiteral("HTMLApparence")},
        {QStringLiteral("HTMLPicsColor"), QStringLiteral("HTMLApparence")},
        {QStringLiteral("HTMLFrame"), QStringLiteral("HTMLApparence")},
        {QStringLiteral("HTMLBackGround"), QStringLiteral("HTMLApparence")},
        {QStringLiteral("HTMLwww"), QStringLiteral("HTMLHypertexte")},
        {QStringLiteral("HTMLOption"), QStringLiteral("HTMLHypertexte")},
    };
    return map;
}

} // namespace

// Only the font tags depend on `n`: HTMLFontSize gives 24, 10 and 8 for positions 0, 1 and 2, and
// an empty string from 3 on, since the map holds no font tags. An unlisted tag gives an empty
// string too.
QString WebFamily::newBoardValue(const QString &tag, int n)
{
    static const QHash<QString, QString> values{
        {QStringLiteral("HTMLPics_X"), QStringLiteral("3")},
        {QStringLiteral("HTMLTaux_Agrandissement"), QStringLiteral("1")},
        {QStringLiteral("HTMLViewLabel"), QStringLiteral("1")},
        {QStringLiteral("HTMLViewText"), QStringLiteral("1")},
        {QStringLiteral("HTMLCheckedCOL"), QStringLiteral("þ")},
        {QStringLiteral("HTMLTriValue"), QStringLiteral("0")},
        {QStringLiteral("HTMLTriOrdre"), QStringLiteral("0")},
        {QStringLiteral("HTMLTriValue_ChangePage"), QStringLiteral("1")},
        {QStringLiteral("HTMLTriValue_SautLigne"), QStringLiteral("1")},
        {QStringLiteral("HTMLPicsColor_Value"), QStringLiteral("0")},
        {QStringLiteral("HTMLFrame_Value"), QStringLiteral("0")},
        {QStringLiteral("HTMLBackGround_Color"), QStringLiteral("&H00FFFFFF&")},
        {QStringLiteral("HTMLwwwTypeLink"), QStringLiteral("0")},
        {QStringLiteral("HTMLwwwAdresseHTTP"), QStringLiteral("0")},
        {QStringLiteral("HTMLwwwAdresseMAILTO"), QStringLiteral("0")},
        {QStringLiteral("HTMLOptionValue"), QStringLiteral("0")},
    };
    if (n >= 0 && n < 3) {
        const FontDefaults &f = kFonts[n];
        if (tag == QLatin1String("HTMLFontName"))
            return QString::fromLatin1(f.name);
        if (tag == QLatin1String("HTMLFontSize"))
            return QString::fromLatin1(f.size);
        if (tag == QLatin1String("HTMLFontBold"))
            return QString::fromLatin1(f.bold);
        if (tag == QLatin1String("HTMLFontItalic"))
            return QString::fromLatin1(f.italic);
        if (tag == QLatin1String("HTMLFontColor"))
            return QString::fromLatin1(f.color);
    }
    return values.value(tag);
}

QString WebFamily::parentOf(const QString &tag) const
{
    return parents().value(tag);
}

QDomElement WebFamily::element(const QString &tag, int n)
{
    QDomNodeList list = m_doc.elementsByTagName(tag);
    if (n < list.size())
        return list.item(n).toElement();
    QDomElement last;
    // With three elements present and n = 5, positions 3, 4 and 5 are created in turn and the last
    // is returned. Each gets its own `k`, because a default may depend on the position.
    for (int k = int(list.size()); k <= n; ++k)
        last = create(tag, k);
    return last;
}

// Appends one element to the first element of its parent tag. `n` selects the default values, not
// the place of insertion, so the caller passes the number of elements already present.
QDomElement WebFamily::create(const QString &tag, int n)
{
    const QString parentTag = parentOf(tag);
    QDomElement parent = parentTag.isEmpty() ? QDomElement() : element(parentTag, 0);
    if (parent.isNull())
        parent = m_doc.documentElement();
    if (parent.isNull()) {
        parent = m_doc.createElement(QStringLiteral("PARAMETRES"));
        m_doc.appendChild(parent);
    }
    QDomElement e = m_doc.createElement(tag);
    parent.appendChild(e);
    // Counts the element alone, not the attributes and children added below. A parent created on
    // the way has counted itself.
    ++m_created;
    auto attr = [&](const QString &name) { e.setAttribute(name, newBoardValue(name, n)); };
    auto kid = [&](const QString &name) {
        QDomElement c = m_doc.createElement(name);
        const QString v = newBoardValue(name, n);
        // An empty default leaves the child without a text node; it still reads as an empty
        // string.
        if (!v.isEmpty())
            c.appendChild(m_doc.createTextNode(v));
        e.appendChild(c);
    };
    if (tag == QLatin1String("HTMLCOL")) {
        // The n-th HTMLCOL takes its name from the n-th COL, so the two lists must keep the same
        // order. Past the last COL the lookup gives a null element and the name is empty.
        const QDomElement col = m_doc.elementsByTagName(QStringLiteral("COL")).item(n).toElement();
        e.setAttribute(QStringLiteral("HTMLNameCOL"), col.attribute(QStringLiteral("NameCOL")));
        kid(QStringLiteral("HTMLCheckedCOL"));
        kid(QStringLiteral("HTMLTextIntro"));
    } else if (tag == QLatin1String("HTMLConditions")) {
        e.setAttribute(QStringLiteral("LIST_CONDITIONS"), QString());
    } else if (tag == QLatin1String("HTMLTri")) {
        attr(QStringLiteral("HTMLTriValue"));
        kid(QStringLiteral("HTMLTriOrdre"));
    } else if (tag == QLatin1String("HTMLTri_ChangePage")) {
        attr(QStringLiteral("HTMLTriValue_ChangePage"));
    } else if (tag == QLatin1String("HTMLTri_SautLigne")) {
        attr(QStringLiteral("HTMLTriValue_SautLigne"));
    } else if (tag == QLatin1String("HTMLFont")) {
        attr(QStringLiteral("HTMLFontName"));
        for (const char *c : {"HTMLFontSize", "HTMLFontBold", "HTMLFontItalic", "HTMLFontColor"})
            kid(QString::fromLatin1(c));
    } else if (tag == QLatin1String("HTMLPicsColor")) {
        attr(QStringLiteral("HTMLPicsColor_Value"));
    } else if (tag == QLatin1String("HTMLFrame")) {
        attr(QStringLiteral("HTMLFrame_Value"));
    } else if (tag == QLatin1String("HTMLBackGround")) {
        kid(QStringLiteral("HTMLBackGround_Color"));
        kid(QStringLiteral("HTMLBackGround_Pic"));
    } else if (tag == QLatin1String("HTMLwww")) {
        attr(QStringLiteral("HTMLwwwTypeLink"));
        for (const char *c : {"HTMLwwwAdresseHTTP", "HTMLwwwAdresseMAILTO", "HTMLwwwSujet"})
            kid(QString::fromLatin1(c));
    } else if (tag == QLatin1String("HTMLOption")) {
        attr(QStringLiteral("HTMLOptionValue"));
    } else {
        // Containers such as HTMLTris have no default and stay empty, while a leaf such as
        // HTMLPics_X gets its text, here "3".
        const QString v = newBoardValue(tag, n);
        if (!v.isEmpty())
            e.appendChild(m_doc.createTextNode(v));
    }
    return e;
}

// `text` counts only at creation: a child that exists but is empty stays empty, so the caller
// needs its own fallback for that case. A null parent gives a null element and nothing is created.
QDomElement WebFamily::child(QDomElement parent, const QString &tag, const QString &text)
{
    QDomElement c = parent.firstChildElement(tag);
    if (!c.isNull() || parent.isNull())
        return c;
    c = m_doc.createElement(tag);
    if (!text.isEmpty())
        c.appendChild(m_doc.createTextNode(text));
    parent.appendChild(c);
    ++m_created;
    return c;
}

QString WebFamily::childText(const QDomElement &parent, const QString &tag, const QString &text)
{
    return child(parent, tag, text).text();
}

// Replaces the whole content of the child, nested elements included, so it suits only children
// that hold plain text. An empty `text` leaves the child in place without content.
void WebFamily::setChildText(const QDomElement &parent, const QString &tag, const QString &text)
{
    QDomElement c = child(parent, tag);
    while (c.hasChildNodes())
        c.removeChild(c.firstChild());
    if (!text.isEmpty())
        c.appendChild(m_doc.createTextNode(text));
}

} // namespace ombrix::web
