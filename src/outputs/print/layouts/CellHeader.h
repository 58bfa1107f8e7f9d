#pragma once
// The header band of a PAYSAGE cell ("Case avec entête ..."), one fifth of the cell high across its
// width: the logo with the address set at the largest size (by half points, not below 2) at which
// its lines fit the band, or the category image of the person's level-1 value with that value as a
// title beside it.
#include "outputs/toolkit/LabelFitting.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/print/dialog/PrintSettings.h"
#include "outputs/print/layouts/PrintPhoto.h"

#include <QDomDocument>
#include <QHash>

namespace ombrix::printlayouts {

class CellHeader {
public:
    CellHeader(const printdialog::PrintSettings &s, print::LabelFitContext &labels, const QDomDocument *doc,
               int orderedEntries);

    // Draws the header of the cell at (x, y), `width` wide and `h` high, for the level-1 value;
    // `printed` false: the size search runs but nothing is drawn.
    void draw(double x, double y, double width, double h, const QString &level1, bool printed);

    // The address size the search chose last (points).
    double lastAddressSize() const { return m_lastSize; }
    // The sizes tried by the last search, in order.
    const QList<double> &triedSizes() const { return m_tried; }

private:
    void logoAndAddress(double x, double y, double width, double h, bool printed);
    void categoryImage(double x, double y, double width, double h, const QString &level1, bool printed);
    PrintPicture &categoryPicture(const QString &value);

    const printdialog::PrintSettings &s;
    print::LabelFitContext &labels;
    const QDomDocument *doc;
    int n;
    PrintPicture logo; // decoded once, drawn in every cell
    QHash<QString, PrintPicture> images; // by value in lower case, each decoded once
    bool imagesRead = false;
    QList<QPair<QString, QString>> imageEntries; // value, path of the level-1 column's images
    double m_lastSize = 0;
    QList<double> m_tried;
};

// The category images of a column in the board document: (value, path) of each entry of the
// `IMAGECat` elements whose `IMAGE_NameCol` is the column (case ignored), in document order; an
// entry without chr(160) is skipped.
QList<QPair<QString, QString>> categoryImageEntries(const QDomDocument &doc, const QString &column);

} // namespace ombrix::printlayouts
