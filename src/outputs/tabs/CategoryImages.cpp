/*
 * Reads and edits the lists that link a column's values to pictures in a settings document, and
 * shows them in a dialog grid. To fill the grid, the values and paths are first gathered from the
 * document, then each path is turned into a thumbnail as high as its row, and last the two columns
 * are sized from the measured texts. Storing and removing a picture change the document alone: the
 * caller saves it and fills the grid again. Reading matches category names without regard to case,
 * while both edits want the exact name.
 */
#include "outputs/tabs/CategoryImages.h"

#include "core/routines/PathRoutines.h"
#include "outputs/tabs/StoredElements.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "platform/pictures/UprightPhoto.h"
#include "platform/xml/Win1252.h"

#include <QImage>

namespace ombrix::outputtabs {

using stored::setText;

bool holdsListSeparator(const QString &text)
{
    return text.contains(Win1252::sepList()) || text.contains(Win1252::sepCondition());
}


ImageGrid categoryImageGrid(const QDomDocument &doc, int index)
{
    ImageGrid grid;
    if (index < 0)
        return grid;
    // Index 1 reads COL element 3 and index 2 reads element 5, counted from 0: element 4, the
    // photo path, is stepped over.
    const int column = index < 2 ? index + 2 : index + 3;
    const QDomElement col = doc.elementsByTagName(QStringLiteral("COL")).item(column).toElement();
    // An index past the last column ends here, as item() then gives a null node; the grid returned
    // has no category and no rows.
    if (col.isNull())
        return grid;
    grid.category = col.attribute(QStringLiteral("NameCOL"));
    const QString saisie = col.firstChildElement(QStringLiteral("SaisieCOL")).text();
    // Splitting an empty text would still give one empty piece, hence one blank row.
    // PRINT_Remplir_flgImages needs the rows to stay empty to tell that the column has no value
    // list.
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
            // An entry is a value, chr(160) and a path; without the separator it names no picture
            // and must not wipe out the path an earlier entry gave the value.
            const int cut = entry.indexOf(Win1252::sepCondition());
            if (cut < 0)
                continue;
            const QString value = entry.left(cut).trimmed();
            const QString path = entry.mid(cut + 1).trimmed();
            for (ImageRow &row : grid.rows)
                if (row.value == value) {
                    row.path = path;
                    break;
                }
        }
    }
    return grid;
}

// With 15 twips per pixel, a grid of 8000 and a button of 300, a text of 100 pixels gives 1650, so
// 1950 for the values and 5690 for the pictures. A text of 300 pixels gives 4950 and would leave
// 2690, less than half, so both columns get 4000.
ImageGridWidths imageGridWidths(int widestPixels, int twipsPerPixel, int gridWidth, int buttonWidth)
{
    int w = widestPixels > 0 ? (widestPixels + 10) * twipsPerPixel : 0;
    if (w > 12000)
        w = 12000;
    // The 1000 twips stand in only when nothing was measured. A measured width below that is kept:
    // 10 pixels at 15 twips give 300.
    if (w <= 0)
        w = 1000;
    ImageGridWidths r;
    r.values = w + buttonWidth;
    const int rest = gridWidth - r.values - 360;
    if (gridWidth / 2 > rest) {
        r.pictures = gridWidth / 2;
        // The value column gives way here, even if its widest text no longer fits, and the 360
        // twips are no longer held back.
        r.values = gridWidth - r.pictures;
    } else {
        r.pictures = rest;
    }
    return r;
}

QImage imageThumbnail(const QString &path, int height)
{
    if (height <= 0 || !FileExists(path))
        return QImage();
    // Upright, as the outputs place it: the row's height, the width in the upright proportions,
    // decoded at that size (a large photo is never decoded whole).
    PhotoReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return QImage();
    // A photo of 4000 x 3000 at height 60 is read as 80 x 60. The width is held at 1 or more
    // because a very narrow picture would round to 0.
    return reader.read(QSize(qMax(1, qRound(double(size.width()) * height / size.height())), height));
}

void PRINT_Remplir_flgImages(FlexGridModel &g, const QDomDocument *doc, int index, const QString &header,
                             const ImageGridLook &look)
{
    const ImageGrid grid = doc ? categoryImageGrid(*doc, index) : ImageGrid();
    g.Clear();
    g.setCols(2);
    // One title row plus the values: 3 values make 4 rows, and no value still makes 2.
    g.setRows(int(qMax<qsizetype>(grid.rows.size(), 1)) + 1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 0, header);
    g.setTextMatrix(0, 1, QStringLiteral("Répertoires images"));
    g.setCellAlignment(0, 0, FlexGridModel::AlignCenter);
    g.setCellAlignment(0, 1, FlexGridModel::AlignCenter);
    for (int r = 0; r < grid.rows.size(); ++r) {
        const ImageRow &row = grid.rows[r];
        g.setTextMatrix(r + 1, 0, row.value);
        g.setCellAlignment(r + 1, 0, FlexGridModel::AlignLeft);
        if (row.path.isEmpty())
            continue;
        g.setTextMatrix(r + 1, 1, row.path);
        g.setCellAlignment(r + 1, 1, FlexGridModel::AlignCenter);
        // The thumbnail is made for the row's height at this moment, converted from twips to
        // pixels; a height changed later needs the grid filled again.
        g.setCellPicture(r + 1, 1, imageThumbnail(row.path, Units::twipsToPixels(g.RowHeight(r + 1))));
    }
    if (grid.rows.isEmpty())
        return; // no value list: the widths stay as they were
    int widest = 0;
    // Row 0 is measured too, so the header counts in the width. Without a measuring function the
    // loop does not run, as calling an empty std::function throws, and the width falls back to its
    // default.
    for (int r = 0; r < g.Rows() && look.textWidth; ++r)
        widest = qMax(widest, look.textWidth(g.TextMatrix(r, 0)));
    const ImageGridWidths w = imageGridWidths(widest, Units::kTwipsPerPixel, look.gridWidth, look.buttonWidth);
    g.setColWidth(0, w.values);
    g.setColWidth(1, w.pictures);
}

bool removeCategoryImage(QDomDocument &doc, const QString &category, const QString &value, const QString &path)
{
    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    QDomElement cat;
    // The loop ends as soon as an element is found, so a second element of the same category is
    // left alone.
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
    QStringList entries = list.text().split(Win1252::sepList());
    // The comparison is exact, with no trimming, so value and path must be given as they are
    // stored. If the entry stands twice, the first one goes and the other stays.
    const int at = entries.indexOf(entry);
    if (at < 0)
        return true;
    entries.removeAt(at);
    QString text = entries.join(Win1252::sepList());
    // A lone separator left over from two empty pieces counts as an empty list.
    if (text.trimmed() == QString(Win1252::sepList()) || text.trimmed().isEmpty())
        text.clear();
    // text() joins the text of all child nodes, so the old ones must go before the new text is
    // added, or the removed entry would come back. An emptied list keeps its IMAGE_List element
    // without children.
    while (!list.firstChild().isNull())
        list.removeChild(list.firstChild());
    if (!text.isEmpty())
        list.appendChild(doc.createTextNode(text));
    return true;
}

bool assignCategoryImage(QDomDocument &doc, const QString &category, const QString &value, const QString &path)
{
    // Tested before the document is touched, so a refusal leaves it as it was.
    if (holdsListSeparator(value) || holdsListSeparator(path) || holdsListSeparator(category))
        return false;
    const QChar sepList = Win1252::sepList(), sepPart = Win1252::sepCondition();
    const QString entry = value + sepPart + path;
    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    for (int c = 0; c < cats.size(); ++c) {
        QDomElement cat = cats.item(c).toElement();
        if (cat.attribute(QStringLiteral("IMAGE_NameCol")) != category)
            continue;
        QDomElement list = cat.firstChildElement(QStringLiteral("IMAGE_List"));
        if (list.isNull()) {
            list = doc.createElement(QStringLiteral("IMAGE_List"));
            cat.appendChild(list);
        }
        const QString text = list.text();
        // An empty text must give no entries: split would return one empty piece, and the stored
        // list would then begin with a separator.
        QStringList entries = text.isEmpty() ? QStringList() : text.split(sepList);
        bool replaced = false;
        for (QString &e : entries) {
            const int cut = e.indexOf(sepPart);
            // An entry without a separator counts as a bare value, so it receives the path instead
            // of gaining a second entry beside it.
            if ((cut < 0 ? e : e.left(cut)) == value) {
                e = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            entries << entry;
        setText(list, entries.join(sepList));
        return true;
    }
    // Reached only when no element bears the category's name. The new element is attached last,
    // once its list and first entry are complete.
    QDomElement images = doc.elementsByTagName(QStringLiteral("IMAGES")).item(0).toElement();
    if (images.isNull())
        return false;
    QDomElement cat = doc.createElement(QStringLiteral("IMAGECat"));
    cat.setAttribute(QStringLiteral("IMAGE_NameCol"), category);
    QDomElement list = doc.createElement(QStringLiteral("IMAGE_List"));
    list.appendChild(doc.createTextNode(entry));
    cat.appendChild(list);
    images.appendChild(cat);
    return true;
}

} // namespace ombrix::outputtabs
