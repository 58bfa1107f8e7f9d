#pragma once
// The category images of the output dialogs' images tab (print, PDF): the values of the chosen column with the
// picture kept for each (`IMAGECat` elements under `IMAGES`, whose `IMAGE_List` holds entries made
// of a value, chr(160) and a picture path, joined by chr(159)), and the removal of one of them.
#include <QDomDocument>
#include <QString>
#include <QVector>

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
// (category names compared without regard to case).
ImageGrid Remplir_flgImages(const QDomDocument &doc, int index);

// Removes the entry `value` chr(160) `path` from the list of the first `IMAGECat` whose
// `IMAGE_NameCol` is exactly `category`, with one separator. Returns false when there is no such
// element (nothing to save); true otherwise, whether or not the entry was there.
bool Retirer_Image(QDomDocument &doc, const QString &category, const QString &value, const QString &path);

// True when a text holds a separator of the stored lists (chr(159) or chr(160)): such a value or
// path could not be read back.
bool holdsListSeparator(const QString &text);

// Stores the picture of `value` in the category `category`'s list: the entry whose value part
// equals `value` exactly takes the new path in place; otherwise an entry is appended; without an
// `IMAGECat` element for the category (compared exactly) one is created under `IMAGES`. Returns
// false when nothing could be stored (no `IMAGES` element, or a value or path holding a
// separator of the list).
bool Affecter_Image(QDomDocument &doc, const QString &category, const QString &value, const QString &path);

} // namespace ombrix::outputtabs
