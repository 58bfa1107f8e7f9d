#pragma once
// The org chart as one picture, in the chart's own millimetres: a grid every 10, the yellow title
// box with the root's caption, one column per group of the root (green group box, then one box per
// person of that group, with photo, name and the free columns' texts). No lines join the boxes.
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>

class QPainter;

namespace ombrix::orgchart {

constexpr int kChartHeight = 300;
// A person box, in the chart's millimetres.
constexpr double kPersonBoxWidth = 45, kPersonBoxHeight = 20;

// The groups of a chart: the distinct non-empty ParentKey of its person nodes (Tag "2").
int countGroups(const QDomElement &chart);

struct ChartSize {
    int groups = 0;              // Nbr_Groupes_Orga
    int width = 30;              // Largeur_Orga: 55 x groups + 30
    int height = kChartHeight;   // Hauteur_Orga
};
// The size of column k's chart. The count is the larger of the counted groups and the root's
// children, so that every group column fits; a missing chart keeps `previous`'s count.
ChartSize chartSize(const QDomDocument &doc, int k, const ChartSize &previous = {});

// A person's photo kept between drawings (the viewer redraws at every zoom and scroll): its upright
// size, read from the file's header, and its pixels at the one size a box draws it (the boxes keep
// their bitmap's size at every zoom), decoded reduced: a 12-megapixel photo is kept as a few
// kilobytes, and smoothed once, not at every drawing.
struct KeptPhoto {
    bool probed = false;
    QSize size;   // upright; invalid when the file is no picture
    QImage shown; // at its drawn size
};
using PhotoCache = QHash<QString, KeptPhoto>;

// Where a person box of W x H units, drawn as a bitmap `boxPixels` wide, places a photo whose
// upright size is `upright` (pixels of the box's bitmap): 0.2 of the box wide, at most 0.9 of it
// high, proportions kept. Empty for an invalid size.
QRect photoPlace(QSize upright, double W, double H, int boxPixels);
// A person's photo as such a box draws it: its upright size read from the file's header, then its
// pixels decoded at its place's size. Touches nothing shared, so it may run on any thread.
KeptPhoto readBoxPhoto(const QString &path, double W, double H, int boxPixels);

// A person box drawn before its photo was decoded: a placeholder stands where the photo goes.
struct WaitingBox {
    QRectF at; // in pixels of the whole chart
    QDomElement utilisateur;
    QString path;
};

struct DrawInputs {
    const QDomDocument *doc = nullptr;
    int k = 2;                   // the tree column
    ChartSize size;
    int personBoxPixels = 256;   // width of a person box's own bitmap: a fifth of the screen's width
    PhotoCache *photos = nullptr;
    // Given: a photo not kept in `photos` is not decoded; its box shows a placeholder and is
    // listed here, for the caller to decode the photo elsewhere and draw the box again.
    QList<WaitingBox> *waiting = nullptr;
};

// Where the boxes of a chart stand, in the chart's own units, found without drawing anything: the
// root's groups left to right, each group box on the group row, and below it one box per person of
// the group's value, in the order of the records, each showing the first record of the person's key
// (letter case ignored). A group wholly beyond the chart's right edge, and a person box that would
// start below its bottom, have no place.
struct ChartLayout {
    bool found = false; // the board has a chart for the column
    QString title;      // the root's caption
    struct Group {
        QString caption;
        QRectF box;
    };
    struct PersonBox {
        QDomElement record;
        QRectF box;
    };
    QList<Group> groups;
    QList<PersonBox> persons; // group by group, top to bottom
};
ChartLayout layoutChart(const DrawInputs &in);

// The chart as a white image of `pixels`; a null image when the board has no chart for the column.
QImage renderChart(QSize pixels, const DrawInputs &in);
// The part `part` (in pixels of the whole chart) of the chart drawn at `pixels`, as a white image of
// the part's size: what the viewer shows of a chart larger than its view, which is never drawn whole.
// The person boxes outside the part are not drawn. Null when the board has no chart for the column.
QImage renderChartPart(QSize pixels, const QRect &part, const DrawInputs &in);
// Where the person boxes of the chart drawn at `pixels` stand (pixels), in drawing order: the
// layout's boxes at that scale.
QList<QRectF> personBoxes(QSize pixels, const DrawInputs &in);

// One person box of W x H chart units as its own bitmap `boxPixels` wide (nothing but the
// background when `utilisateur` is null). With `waits` given, a photo not kept in `photos` is not
// decoded: a placeholder stands in its place and *waits becomes true.
QImage drawPersonBox(const QDomElement &utilisateur, int freeColumnCount, double W, double H, int boxPixels,
                     PhotoCache *photos = nullptr, bool *waits = nullptr);

} // namespace ombrix::orgchart
