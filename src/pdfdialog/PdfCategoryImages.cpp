/*
 * Reads and edits the pictures attached to a column's values in the settings document. The grid is
 * built in two passes: the column's own list gives the rows, then the `IMAGECat` entries fill in
 * the paths of rows that already exist. Removal works on the stored text of one element and
 * changes only the document in memory.
 */
#include "pdfdialog/PdfCategoryImages.h"

#include "platform/Win1252.h"

namespace ombrix::pdfdialog {

PdfImageGrid PDF_Remplir_flgImages(const QDomDocument &doc, int index)
{
    PdfImageGrid grid;
    if (index < 0)
        return grid;
    // Positions 0 and 1 read `COL` items 2 and 3, position 2 reads item 5, so item 4 is never
    // offered.
    const int column = index < 2 ? index + 2 : index + 3;
    const QDomElement col = doc.elementsByTagName(QStringLiteral("COL")).item(column).toElement();
    if (col.isNull())
        return grid;
    grid.category = col.attribute(QStringLiteral("NameCOL"));
    const QString saisie = col.firstChildElement(QStringLiteral("SaisieCOL")).text();
    // Splitting an empty text would still give one empty part, hence a row for a column without
    // values.
    if (!saisie.isEmpty())
        for (const QString &v : saisie.split(Win1252::sepList()))
            grid.rows.append({v, QString()});

    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    for (int c = 0; c < cats.size(); ++c) {
        const QDomElement cat = cats.item(c).toElement();
        if (QString::compare(cat.attribute(QStringLiteral("IMAGE_NameCol")), grid.category, Qt::CaseInsensitive) != 0)
            continue;
        const QString list = cat.firstChildElement(QStringLiteral("IMAGE_List")).text();
        for (const QString &entry : list.split(Win1252::sepList(), Qt::SkipEmptyParts)) {
            const int cut = entry.indexOf(Win1252::sepCondition());
            const QString value = (cut < 0 ? entry : entry.left(cut)).trimmed();
            const QString path = cut < 0 ? QString() : entry.mid(cut + 1).trimmed();
            // An entry whose value has no row is dropped; when two entries name the same value,
            // the later path replaces the earlier one.
            for (PdfImageRow &row : grid.rows)
                if (row.value == value) {
                    row.path = path;
                    break;
                }
        }
    }
    return grid;
}

bool PDF_Retirer_Image(QDomDocument &doc, const QString &category, const QString &value, const QString &path)
{
    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    QDomElement cat;
    for (int c = 0; c < cats.size() && cat.isNull(); ++c)
        if (cats.item(c).toElement().attribute(QStringLiteral("IMAGE_NameCol")) == category)
            cat = cats.item(c).toElement();
    if (cat.isNull())
        return false;
    QDomElement list = cat.firstChildElement(QStringLiteral("IMAGE_List"));
    if (list.isNull())
        return true;
    // Whole entries are compared, so that an entry is never cut out of another one.
    const QString entry = value + Win1252::sepCondition() + path;
    // Empty parts are kept here, so joining the list again leaves the other entries and their
    // separators as they were.
    QStringList entries = list.text().split(Win1252::sepList());
    const int at = entries.indexOf(entry);
    if (at < 0)
        return true;
    entries.removeAt(at);
    QString text = entries.join(Win1252::sepList());
    if (text.trimmed() == QString(Win1252::sepList()) || text.trimmed().isEmpty())
        text.clear();
    while (!list.firstChild().isNull())
        list.removeChild(list.firstChild());
    if (!text.isEmpty())
        list.appendChild(doc.createTextNode(text));
    return true;
}

} // namespace ombrix::pdfdialog
