#pragma once
// The live preview of the PDF dialog: a schematic first page of the board in the chosen paper
// format and orientation, with the guide lines, the page header (logo, address, title picture and
// title text as blocks) and the cells of the layout, each with a silhouette for the photo.
// Computed here as a list of shapes in millimetres of the page; the dialog paints them.
#include "outputs/pictures/LayoutShapes.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"

#include <QSizeF>

#include <functional>

class QPainter;

namespace ombrix::pdfdialog {

// One shape of the preview (a guide or rule, a box, the sample photo).
using PdfPreviewShape = layoutpictures::LayoutShape;

struct PdfPreviewInput {
    const PdfExportSettings *settings = nullptr;
    QSizeF logo;       // size of the logo picture (any unit); empty when there is none
    QSizeF titre;      // size of the title picture; empty when there is none
    QSizeF silhouette{3, 4};
    // Width and height in mm of one line of text in the preview's tiny measuring font; the
    // default stands for a one-point screen font in a box of 100 pixels for the page width.
    std::function<QSizeF(const QString &line, double pageWidthMm)> mesure;
};

struct PdfPreview {
    bool drawn = false;     // false for a layout index outside 0..7
    double W = 0, H = 0;    // page extent in mm, after orientation
    int boxWidth = 0;       // preview box in twips
    int boxHeight = 0;
    double hb = 0;          // top of the first row of cells
    double cw = 0;          // cell width of the cell layouts
    QString cellLabel;      // "062 mm x 085 mm" ("" when the layout shows none)
    QVector<PdfPreviewShape> shapes;
};

// Page size in points of the writer's page formats 0..8 (8 the business card).
QSizeF formatSizeInPoints(int format);
// Page extent in mm for the settings: the business card for formats 6 and 7, else the paper
// format (A4 outside 0..7); swapped in landscape.
QSizeF PDF_Apercu_FormatPage(const PdfExportSettings &s);

// The whole preview of the settings' layout.
PdfPreview PDF_Actualiser_Apercu(const PdfPreviewInput &in);

// Paints the preview as its box shows it in an area of that size (pixels): the page box of the
// preview's size in twips, shrunk to fit, centred, with its grey shadow 4 pixels off, and the
// shapes scaled from the page's mm into it. Nothing for a preview not drawn.
void paintPdfPreview(QPainter &painter, const PdfPreview &preview, const QSizeF &area);

// "<w> mm x <h> mm", each rounded to whole millimetres and written with at least three digits.
QString dimensionsText(double w, double h);

} // namespace ombrix::pdfdialog
