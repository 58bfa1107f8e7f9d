#pragma once
// The category images of the output dialogs' images tab (print, PDF): the values of the chosen column with the
// picture kept for each (`IMAGECat` elements under `IMAGES`, whose `IMAGE_List` holds entries made
// of a value, chr(160) and a picture path, joined by chr(159)), and the removal of one of them.
#include <QDomDocument>
#include <QImage>
#include <QString>
#include <QVector>
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

struct ImageRow {
    QString value;
    QString path;   // "" when the value has no picture
};

struct ImageGrid {
    QString category;             // the column's name (header of the value column)
    QVector<ImageRow> rows;
};

// The rows for position `index` of the category list (the free columns but the photo path):
// column index + 2, or index + 3 from index 2 on. Values are the column's assisted-input list,
// empty values kept; each takes the path of its entry in the category's `IMAGECat` elements
// (category names compared without regard to case; the first row of an equal value, value and path
// trimmed; a later entry wins). An entry without chr(160) between value and path is skipped.
ImageGrid categoryImageGrid(const QDomDocument &doc, int index);

// Widths of the category-images grid (twips): the value column as wide as its widest text
// (`widestPixels`, header included) plus 10 pixels, between 1000 and 12000 twips, plus the removal
// button's width; the picture column the rest less 360 twips, or half the grid when the value
// column would leave it less than half.
struct ImageGridWidths {
    int values = 0;
    int pictures = 0;
};
ImageGridWidths imageGridWidths(int widestPixels, int twipsPerPixel, int gridWidth, int buttonWidth);

// What the images grid is measured with: the pixel width of a text in the dialog's font, the
// grid's width and the removal button's width (twips).
struct ImageGridLook {
    std::function<int(const QString &)> textWidth;
    int gridWidth = 0;
    int buttonWidth = 0;
};

// `PRINT_Remplir_flgImages`: the images grid of the print and PDF dialogs for position `index` of
// their category list. Row 0: `header` (the list's text) and "Répertoires images", centred; then
// one row per value of the column (one empty row when the column has no value list), the value
// aligned left, the path of its picture centred with a thumbnail of the picture as the cell's
// picture, as high as the row, its proportions kept (none when the path names no readable picture).
// Column widths as imageGridWidths gives them; the widths are left as they were when the column
// has no value list. `doc` may be null (an empty grid).
void PRINT_Remplir_flgImages(FlexGridModel &g, const QDomDocument *doc, int index, const QString &header,
                             const ImageGridLook &look);

// The thumbnail of a picture file `height` pixels high, its proportions kept; a null image when the
// path names no readable picture.
QImage imageThumbnail(const QString &path, int height);

// Removes the entry `value` chr(160) `path` from the list of the first `IMAGECat` whose
// `IMAGE_NameCol` is exactly `category`, with one separator. Returns false when there is no such
// element (nothing to save); true otherwise, whether or not the entry was there.
bool removeCategoryImage(QDomDocument &doc, const QString &category, const QString &value, const QString &path);

// True when a text holds a separator of the stored lists (chr(159) or chr(160)): such a value or
// path could not be read back.
bool holdsListSeparator(const QString &text);

// Stores the picture of `value` in the category `category`'s list: the entry whose value part
// equals `value` exactly takes the new path in place; otherwise an entry is appended; without an
// `IMAGECat` element for the category (compared exactly) one is created under `IMAGES`. Returns
// false when nothing could be stored (no `IMAGES` element, or a value or path holding a
// separator of the list).
bool assignCategoryImage(QDomDocument &doc, const QString &category, const QString &value, const QString &path);

} // namespace ombrix::outputtabs
