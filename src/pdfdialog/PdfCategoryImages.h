#pragma once
// The category images of the PDF dialog's tab "9- Images": the values of the chosen column with the
// picture kept for each (`IMAGECat` elements under `IMAGES`, whose `IMAGE_List` holds entries made
// of a value, chr(160) and a picture path, joined by chr(159)), and the removal of one of them.
#include <QDomDocument>
#include <QString>
#include <QVector>

namespace ombrix::pdfdialog {

struct PdfImageRow {
    QString value;
    QString path;   // "" when the value has no picture
};

struct PdfImageGrid {
    QString category;             // the column's name (header of the value column)
    QVector<PdfImageRow> rows;
};

// The rows for position `index` of the category list (the free columns but the photo path):
// column index + 2, or index + 3 from index 2 on. Values are the column's assisted-input list,
// empty values kept; each takes the path of its entry in the category's `IMAGECat` elements
// (category names compared without regard to case).
PdfImageGrid PDF_Remplir_flgImages(const QDomDocument &doc, int index);

// Removes the entry `value` chr(160) `path` from the list of the first `IMAGECat` whose
// `IMAGE_NameCol` is exactly `category`, with one separator. Returns false when there is no such
// element (nothing to save); true otherwise, whether or not the entry was there.
bool PDF_Retirer_Image(QDomDocument &doc, const QString &category, const QString &value, const QString &path);

} // namespace ombrix::pdfdialog
