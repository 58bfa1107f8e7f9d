/*
 * Finds elements of a stored XML document by tag name and position, and reads, creates or rewrites
 * their text. The plain readers throw a VbError when the element or attribute is absent, whereas
 * texteCree adds the missing element and has the document saved.
 */
#include "outputtabs/StoredElements.h"

#include "platform/VbError.h"

#include <QDomNodeList>

namespace ombrix::outputtabs::stored {

const QString kObjectNotSet = QStringLiteral("Variable objet ou variable de bloc With non définie");
const QString kInvalidNull = QStringLiteral("Utilisation incorrecte de Null");
const QString kInvalidValue = QStringLiteral("Valeur de propriété non valide");

// A position past the last match gives a null element, not an error; callers test isNull().
QDomElement item(const QDomDocument &doc, const QString &tag, int position)
{
    return doc.elementsByTagName(tag).item(position).toElement();
}

QString texte(const QDomDocument &doc, const QString &tag, int position)
{
    const QDomElement e = item(doc, tag, position);
    if (e.isNull())
        throw VbError(91, kObjectNotSet);
    return e.text();
}

QString attribut(const QDomDocument &doc, const QString &tag, const QString &attr, int position)
{
    const QDomElement e = item(doc, tag, position);
    if (e.isNull())
        throw VbError(91, kObjectNotSet);
    // Tested first because attribute() returns an empty text for a missing attribute, just as for
    // an empty one.
    if (!e.hasAttribute(attr))
        throw VbError(94, kInvalidNull);
    return e.attribute(attr);
}

QString enfant(const QDomElement &parent, const QString &tag)
{
    const QDomElement e = parent.firstChildElement(tag);
    if (e.isNull())
        throw VbError(91, kObjectNotSet);
    return e.text();
}

QString texteCree(QDomDocument &doc, const QString &tag, const QString &parent, const QString &text,
                  const QString &withoutParent, const std::function<void()> &saved)
{
    const QDomElement e = item(doc, tag);
    if (!e.isNull())
        return e.text();
    // Without the parent nothing is created or saved, and the caller's substitute text is
    // returned.
    QDomElement p = item(doc, parent);
    if (p.isNull())
        return withoutParent;
    QDomElement created = doc.createElement(tag);
    if (!text.isEmpty())
        created.appendChild(doc.createTextNode(text));
    p.appendChild(created);
    saved();
    return created.text();
}

// A QDomElement is a handle on shared data, so the document changes despite the copy. Nested
// elements are removed along with the text.
void setText(QDomElement e, const QString &value)
{
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!value.isEmpty())
        e.appendChild(e.ownerDocument().createTextNode(value));
}

} // namespace ombrix::outputtabs::stored
