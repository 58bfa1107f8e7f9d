#pragma once
// A category's pictures in a board document as the program keeps them: an IMAGECat element naming
// the column, under IMAGES, with its IMAGE_List (entries "value U+00A0 path" joined by U+0178; an
// empty list leaves the element without text).
#include <QDomDocument>
#include <QString>

namespace ombrix::test {

inline void addImageCategory(QDomDocument &doc, const QString &column, const QString &list)
{
    QDomElement images = doc.elementsByTagName(QStringLiteral("IMAGES")).item(0).toElement();
    QDomElement category = doc.createElement(QStringLiteral("IMAGECat"));
    category.setAttribute(QStringLiteral("IMAGE_NameCol"), column);
    QDomElement entries = doc.createElement(QStringLiteral("IMAGE_List"));
    if (!list.isEmpty())
        entries.appendChild(doc.createTextNode(list));
    category.appendChild(entries);
    images.appendChild(category);
}

} // namespace ombrix::test
