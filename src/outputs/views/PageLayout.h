#pragma once
// One page of the page view laid out without a window (`Affiche_Page_Diapo`): X x Y cells in reading
// order, each with the person's name line, one value line and the room for the photo above them, the
// page counters of the status bar and the grid lines. Units are those of the page (pixels on
// screen); the texts are measured through a TextMeasure so that tests can fix the metrics.
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "sort/OrderedPersonList.h"

namespace ombrix {
class FlexGridModel;
class OrderedPersonList;
} // namespace ombrix

namespace ombrix::views {

// Text metrics of the page's font (Arial, bold for the name line).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double width(const QString &text, double pointSize, bool bold) const = 0;
    virtual double height(double pointSize, bool bold) const = 0;
};

// The screen's metrics of the page's font.
class FontMeasure : public TextMeasure {
public:
    double width(const QString &text, double pointSize, bool bold) const override;
    double height(double pointSize, bool bold) const override;
};
// The font the page draws with at a size.
QFont pageFont(double pointSize, bool bold);

// Smallest sizes of the two lines: the name stops shrinking at 1 point, the value at 3 points; a
// line still too wide is then cut to its longest beginning that fits.
inline constexpr double kNameFloor = 1.0;
inline constexpr double kValueFloor = 3.0;
inline constexpr double kTextSize = 8.0;

// The longest beginning of `text` no wider than `room` at that size; the text whole when not even
// its first character fits.
QString cutToFit(const QString &text, double room, double pointSize, bool bold, const TextMeasure &m);

// A fitted line: shrinks by half a point while wider than `room` and above `floor`, then cut.
struct FittedLine {
    QString text;
    double pointSize = kTextSize;
    double width = 0;
    double height = 0;
};
FittedLine fitLine(const QString &text, double room, double floor, bool bold, const TextMeasure &m);

struct PageCell {
    int position = 0;       // entry of `lstTriBeforeCreate`
    int gridRow = 1;        // the person's row in the person grid
    int column = 0, row = 0; // place on the page, from 0
    QRectF rect;
    FittedLine name;
    QPointF namePos;        // top-left of the name line
    FittedLine value;
    QPointF valuePos;
    QString photoPath;
    QRectF photoRoom;       // the room above the two lines (its height may be 0 or less)
};

struct PageLayout {
    int count = 0;          // `Nbr_Personnes_Diapo`
    int pages = 1;          // `Nbr_Pages_Diapo`
    int page = 1;           // `Page_Diapo` after the limit to the page count
    QString statusPage;     // "Page <page>/<pages>"
    QString statusCount;    // "Nombre de personnes sélectionnées : <n>"
    double cellWidth = 0, cellHeight = 0, lineHeight = 0;
    QVector<PageCell> cells;
    QVector<QLineF> lines;  // the grid lines, drawn 2 pixels wide in black
};

struct PageInput {
    const FlexGridModel *grid = nullptr;
    const OrderedPersonList *list = nullptr;
    int across = 5, down = 4;
    int page = 1;
    QSizeF size;            // the page's size
    int sortPosition = 0;   // position of the sort column among the column definitions
    bool photosOnly = false; // the cells' places and photos only, their lines not fitted (a page read ahead)
};

// Rows of the person grid for the entries of the ordered list (EntryRows: the row an entry
// carries, two persons of one name each their own).
class RowIndex {
public:
    explicit RowIndex(const FlexGridModel &grid);
    // `Index_Tri_vers_Ligne`: the row of the entry's person; -1 when none (the cell is left empty).
    int rowOf(const QString &entry) const;

private:
    EntryRows m_rows;
};

PageLayout Affiche_Page_Diapo(const PageInput &in, const TextMeasure &measure);

// The photo's place in its room: the room's width, or its height when the photo would be taller,
// centred across; an invalid size or an empty room gives an empty rectangle.
QRectF photoRectInRoom(const QSizeF &image, const QRectF &room);
// The photo of a cell upright, in true colours, smoothly scaled to the size it is drawn at
// (the platform's `PhotoReader`); a missing file, a folder or a file that is no picture gives a null image.
struct CellPhoto {
    QImage image;
    QRectF rect;
    QString tooLarge; // a picture beyond the pixel bound, refused from its header: why (drawn as text)
};
CellPhoto loadCellPhoto(const QString &path, const QRectF &room);

// The page drawn: back colour, the texts in `ink`, each photo decoded at its cell's size and placed
// pixel for pixel, and the grid lines 2 pixels wide in black.
QImage drawPage(const PageLayout &layout, const QSize &size, const QColor &back, const QColor &ink);
// The same page with the photos `photoOf` gives, decoded elsewhere: a cell's photo (its image null
// when it has none), or nothing while it is awaited; a placeholder then stands in the photo's room
// (a frame of a portrait's proportions, tinted between the back and the text colours).
using CellPhotoOf = std::function<std::optional<CellPhoto>(const PageCell &)>;
QImage drawPage(const PageLayout &layout, const QSize &size, const QColor &back, const QColor &ink,
                const CellPhotoOf &photoOf);
// The same drawn over `picture`, which is made anew only when its size is another: the view draws
// each page, and again as each photo comes, into the one picture it shows (a new picture of a
// screen's size would be fresh memory, slow to come on a busy machine). Returns the number of
// placeholders drawn.
int drawPageOn(QImage &picture, const PageLayout &layout, const QSize &size, const QColor &back, const QColor &ink,
                const CellPhotoOf &photoOf);

// The list position under a point of a page of `size` (left button), or -1 past the last entry.
int positionAt(const QPointF &point, const QSizeF &size, int across, int down, int page, int count);

} // namespace ombrix::views
