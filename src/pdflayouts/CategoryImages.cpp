#include "pdflayouts/CategoryImages.h"

#include "print/PrintText.h"

namespace ombrix::pdflayouts {

QString categoryImage(const QDomDocument *doc, const QString &column, const QString &value)
{
    if (!doc)
        return QString();
    const QDomNodeList cats = doc->elementsByTagName(QStringLiteral("IMAGECat"));
    for (int i = 0; i < cats.size(); ++i) {
        const QDomElement cat = cats.at(i).toElement();
        if (cat.attribute(QStringLiteral("IMAGE_NameCol")).toLower() != column.toLower())
            continue;
        const QString list = cat.firstChildElement(QStringLiteral("IMAGE_List")).text();
        if (list.isEmpty() || list == QString(print::kSepList))
            continue;
        for (const QString &item : print::splitSansVides(list, QString(print::kSepList))) {
            const qsizetype cut = item.indexOf(print::kSepLine);
            if (cut < 0)
                continue;
            if (item.left(cut).trimmed().toLower() == value.toLower())
                return item.mid(cut + 1).trimmed();
        }
    }
    return QString();
}

} // namespace ombrix::pdflayouts
