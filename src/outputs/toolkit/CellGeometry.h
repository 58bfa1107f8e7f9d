#pragma once
// Cell geometry of the printed layouts, shared by the dialogs' previews and the print and PDF jobs:
// the cell size of a page (and the "63 x 45 mm" caption), the common preview page with its header
// blocks and guides, and the rectangles of the cells on a page. Everything is in mm of the paper.
#include "outputs/toolkit/PagePlanner.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintState.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace ombrix::print {

enum MarginIndex {
    MarginLeft = 0,
    MarginRight = 1,
    MarginTop = 2,
    MarginBottom = 3,
    SpacingVertical = 4,   // between two rows of cells
    SpacingHorizontal = 5, // between two cells of a row
};

// A header picture (logo or title picture): its box proportions and its enlargement list position
// (the percentage applied is 90 - 5 x position: 0 gives +90 %, 18 gives 0 %, 36 gives -90 %).
struct HeaderPicture {
    bool present = false;
    double boxWidth = 0;
    double boxHeight = 0;
    int sizePosition = 18;
};

// Enlargement percentage of a list position.
inline double enlargementPercent(int position) { return 90.0 - 5.0 * position; }

// The page settings that the cell size and the preview read.
struct PageLayoutSettings {
    double paperWidth = 0;  // paper in the chosen orientation
    double paperHeight = 0;
    bool portrait = true;
    int format = FormatPortraitPhotoAbove;
    int across = 3;
    int down = 4;
    double margins[6] = {20, 20, 20, 20, 5, 5}; // MarginIndex order
    bool logoInHeader = false; // "en entête des pages": logo and address in the page header
    HeaderPicture logo;
    QString address;            // lines separated by CR LF
    QColor addressColor = Qt::black;
    HeaderPicture titlePicture;
    int titlePosition = 1;      // 0 "A gauche", 1 "Centré", 2 "A droite"
    QString title;              // lines separated by CR LF
    QColor titleColor = Qt::red;
    bool showSortTitles = false; // "Afficher les titres de tri"
    bool showLabels = false;     // "Afficher les libellés hors ceux décochés ci-dessus"
    int printedFields = 0;       // fields marked to be printed
};

struct CellSize {
    int across = 0;
    int down = 0;
    double width = 0;
    double height = 0;
    QString caption; // "63 x 45 mm"
};

// The cell size of a page, as the preview refresh computes it. Counts below 1 are not divided by
// (the size stays that of the whole usable area). Sizes may come out zero or negative; they are
// given as they are (validatePageLayout says whether a job can use them).
CellSize computeCellSize(const PageLayoutSettings &settings);
// Stores the counts and the size into the shared print state.
void applyCellSize(PrintState &state, const CellSize &size);
// The preview refresh's computation: the cell counts and size of the settings go into the print
// state; the result carries the caption for "Taille d'une case : ". Drawing the layout preview is
// the caller's next step.
CellSize PRINT_Actualiser_Apercu(PrintState &state, const PageLayoutSettings &settings);
// "<w> x <h> mm", each rounded to the nearest whole number (halves to the even neighbour).
QString cellSizeCaption(double width, double height);

// Why a layout cannot be printed (no paper size, a cell count below 1, cells with no room left
// by the margins and spacings), or an empty text when it can.
QString validatePageLayout(const PageLayoutSettings &settings);

// Size of the preview pictures in twips: 1500 wide in portrait, 2121 in landscape, high in the
// paper's proportions.
QSizeF previewPictureSize(const PageLayoutSettings &settings);

struct PreviewPage {
    double cellTop = 0;   // y (mm from the paper's top edge) where the cell area begins
    double cellWidth = 0; // width of one cell of the portrait and landscape grids
};

// Draws the common part of a layout preview on a canvas scaled to the paper (0,0 top-left,
// paperWidth x paperHeight bottom-right): column and margin guides, and a coloured block for the
// logo, the address, the title picture and the title text. Texts are measured in Tahoma 1 point
// on the canvas. Returns where the cells begin and how wide a cell is.
PreviewPage PRINT_Apercu_Page(PrintCanvas &preview, const PageLayoutSettings &settings);

// The cell grid of a page of the portrait and landscape layouts.
struct CellGrid {
    double left = 0;
    double top = 0;
    double cellWidth = 0;
    double cellHeight = 0;
    double hSpacing = 0;
    double vSpacing = 0;
    int across = 0;
    int down = 0;
};

// The preview's grid: cells from the top of the cell area down to the bottom margin, the row
// spacings taken off, no floor.
CellGrid previewCellGrid(const PageLayoutSettings &settings, const PreviewPage &page);
// The printed cell height: the available height (paper height less the cell-area top and the
// bottom margin, less what the page's row spacings and sort-title bands take), floored at 10 mm,
// shared among the rows.
double printedCellHeight(double paperHeight, double cellTop, double bottomMargin, double titlesHeight, int down);

// The rectangle of cell (line, column), both from 1, of a grid.
QRectF gridCellRect(const CellGrid &grid, int line, int column);
// The rectangles of a page's planned cells: each line below the previous one by a cell height and
// the vertical spacing, a level-1 sort-title band (bandHeight, then the vertical spacing) standing
// above the lines that the plan marks.
QList<QRectF> plannedCellRects(const QList<PlannedCell> &pageCells, const CellGrid &grid, double bandHeight);

// A picture of pw x ph (any unit) fitted into a box w wide and h high: the box width first, then,
// when it comes out too high, the box height, the width following the picture's proportions.
QSizeF fitPicture(double pw, double ph, double w, double h);
// Top of a picture h high placed in a band from `top`, `room` high, by the vertical alignment
// position of the dialogs: 0 centred, 1 top, 2 bottom (anything else centred).
double alignedTop(int align, double top, double room, double h);

} // namespace ombrix::print
