#pragma once
// The little page pictures of the layouts, as the print and PDF dialogs preview them, in mm of the
// page: the PORTRAIT and PAYSAGE cells (label area in grey, the sample photo in the photo area, the
// frames, the PAYSAGE header blocks), the rows of cells with their guide lines, and the COLONNES and
// RANGEES tables (a white band of field boxes, then grey text boxes and the photo's column or row).
// Each dialog hands its own surface (`LayoutPictureSink`) and its own choices (`LayoutLook`).
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <limits>

namespace ombrix::layoutpictures {

// What a picture is drawn onto.
class LayoutPictureSink {
public:
    virtual ~LayoutPictureSink() = default;
    virtual void line(QPointF from, QPointF to, const QColor &pen, bool dotted) = 0;
    // A box filled with `fill` and outlined with `pen`; an invalid colour leaves that part out.
    virtual void box(const QRectF &rect, const QColor &fill, const QColor &pen) = 0;
    // The sample photo in `rect`, already fitted to its zone.
    virtual void photo(const QRectF &rect) = 0;
};

// The colours of the pictures: the guides (dotted), the PAYSAGE label area, the table text boxes.
inline const QColor kGuide{200, 200, 200};
inline const QColor kPaysageLabel{200, 200, 200};
inline const QColor kTableCell{230, 230, 230};
inline const QColor kLogoBlock{0, 0, 255};

struct LayoutLook {
    QSizeF photoAspect{3, 4}; // width and height of the sample photo
    int photoAlign = 0;       // 1 top, 2 bottom, else centred in its zone
    double photoShare = 0.5;  // the photo's share of a cell (0..1)
    bool framed = false;      // the cells' frames
    QColor portraitLabel = kPaysageLabel;
};

// The sample photo as wide as the zone, no higher than `limit`, centred across and placed down by
// the alignment.
QRectF fittedPhoto(const LayoutLook &look, const QRectF &zone, double limit);

// A dotted guide across the page at height y.
void pageGuide(LayoutPictureSink &sink, double pageWidth, double y);

// The rows of cells of the cell layouts: the guides above and below each row, then each cell drawn
// by `cell` (top-left corner, width, height) row by row, left to right; the rows whose top lies
// below `lastTop` are left out.
struct CellRows {
    double left = 0, top = 0;
    double cellWidth = 0, cellHeight = 0;
    double hSpacing = 0, vSpacing = 0;
    int across = 1, down = 1;
    double pageWidth = 0;
    double lastTop = std::numeric_limits<double>::infinity();
};
void drawCellRows(LayoutPictureSink &sink, const CellRows &rows,
                  const std::function<void(double x, double y, double w, double h)> &cell);

// A PORTRAIT cell: the label area in `look.portraitLabel` and the photo area, the photo above the
// label or below it.
void drawPortraitCell(LayoutPictureSink &sink, const LayoutLook &look, const QRectF &cell, bool photoBelow);

// The header band of a PAYSAGE cell: `height` 0 for none; the logo block and the address block.
struct PaysageHeader {
    double height = 0;
    bool logo = false;
    bool address = false;
    QColor addressColor;
};
// A PAYSAGE cell (and a business card): the label area and the photo side by side under the header.
void drawLandscapeCell(LayoutPictureSink &sink, const LayoutLook &look, const QRectF &cell, bool photoRight,
                     const PaysageHeader &header);

// A table page. COLONNES (`fieldsAcross`): the band of field boxes along the top, `band` high,
// then a row for each entry, the second field's column holding the photo. RANGEES: the band down
// the left, `band` wide, then a column for each entry, the second field's row holding the photo.
struct FieldTable {
    QPointF origin;     // top-left corner of the band
    bool fieldsAcross = true;
    int fields = 2;
    double fieldSize = 0;  // width (COLONNES) or height (RANGEES) of a field
    double band = 10;
    int entries = 0;
    double entrySize = 0;  // height (COLONNES) or width (RANGEES) of an entry
};
void drawFieldTable(LayoutPictureSink &sink, const LayoutLook &look, const FieldTable &table);

} // namespace ombrix::layoutpictures
