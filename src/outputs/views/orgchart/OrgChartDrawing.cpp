#include "outputs/views/orgchart/OrgChartDrawing.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/SplitRoutines.h"
#include "persons/ValueLists.h"
#include "platform/pictures/UprightPhoto.h"
#include "outputs/views/orgchart/OrgChartDocument.h"

#include <QDomNodeList>
#include <QFontMetricsF>
#include <QPainter>
#include <QSet>
#include <cmath>
#include <limits>

namespace ombrix::orgchart {

namespace {
const QString kNode = QStringLiteral("NODE");
constexpr double kDpi = 96.0;
constexpr double kTitleTop = 2, kTitleWidth = 100, kTitleHeight = 10;
constexpr double kGroupLeft = 20, kColumnPitch = 55, kBoxWidth = kPersonBoxWidth, kGroupHeight = 12, kPersonHeight = kPersonBoxHeight;
const QColor kGrid(245, 245, 255);
const QColor kTitle(255, 255, 0);
const QColor kGroup(0, 255, 0);
const QColor kPerson(115, 135, 160);
const QColor kPhotoPlaceholder(146, 163, 186);

// Half to the even whole number.
double roundEven(double v) { return std::nearbyint(v); }

// A surface drawn in its own units: `scale` pixels per unit in each direction.
struct Surface {
    QPainter &p;
    double sx;
    double sy;

    QRectF px(double x, double y, double w, double h) const { return QRectF(x * sx, y * sy, w * sx, h * sy); }
    static QFont arial(double points, bool bold)
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    double width(const QFont &f, const QString &text) const
    {
        return QFontMetricsF(f, p.device()).horizontalAdvance(text) / sx;
    }
    double height(const QFont &f) const { return QFontMetricsF(f, p.device()).height() / sy; }
    void print(const QFont &f, double x, double y, const QString &text, const QColor &colour)
    {
        p.setFont(f);
        p.setPen(colour);
        const QFontMetricsF m(f, p.device());
        p.drawText(QPointF(x * sx, y * sy + m.ascent()), text);
    }
    // Lowers the size by 1 point while the text is wider than `room` or taller than `tallest`, and
    // the size is above `floor`.
    // A text far wider than `room` even at `floor` (a pasted paragraph as a name) goes down to the
    // floor at once: only a beginning about twice the room wide is measured, whatever its length.
    double fit(double points, bool bold, double floor, const QString &text, double room,
               double tallest = std::numeric_limits<double>::infinity()) const
    {
        const QFont smallest = arial(floor, bold);
        for (qsizetype n = 64; n < text.size(); n *= 2)
            if (width(smallest, text.left(n)) > room) {
                while (points > floor)
                    points -= 1;
                return points;
            }
        while (points > floor && (width(arial(points, bold), text) > room || height(arial(points, bold)) > tallest))
            points -= 1;
        return points;
    }
};

// Fills a box and prints its text centred in the part of the box inside the chart (`chart`, in
// units), at the size where the text fits that part in width and height; hands back that size. What
// a size of 1 point still cannot fit is clipped at the box's edges, never drawn beyond them.
double textBox(Surface &s, const QRectF &chart, double x, double y, double w, double h, const QString &text,
               double points, const QColor &colour)
{
    s.p.fillRect(s.px(x, y, w, h), colour);
    const QRectF shown = QRectF(x, y, w, h).intersected(chart);
    if (shown.isEmpty())
        return points;
    points = s.fit(points, false, 1, text, shown.width(), shown.height());
    const QFont f = Surface::arial(points, false);
    s.p.save();
    s.p.setClipRect(s.px(shown.x(), shown.y(), shown.width(), shown.height()), Qt::IntersectClip);
    s.print(f, shown.x() + (shown.width() - s.width(f, text)) / 2, shown.y() + (shown.height() - s.height(f)) / 2,
            text, Qt::black);
    s.p.restore();
    return points;
}

int boxHeightPixels(int boxPixels, double W, double H) { return std::max(1, int(std::lround(boxPixels * H / W))); }

// The box's photo: kept at the size this bitmap draws it, else read now; or, with `waits`, none
// (null) until it is decoded elsewhere. A box without a photo path has none at once.
const KeptPhoto *boxPhoto(const QString &path, double W, double H, int boxPixels, PhotoCache *cache, bool *waits,
                          KeptPhoto &local)
{
    if (cache) {
        const auto it = cache->constFind(path);
        if (it != cache->cend() && it->probed
            && (!it->size.isValid() || it->shown.size() == photoPlace(it->size, W, H, boxPixels).size()))
            return &*it;
    }
    if (waits && !path.trimmed().isEmpty()) {
        *waits = true;
        return nullptr;
    }
    local = readBoxPhoto(path, W, H, boxPixels);
    if (!cache)
        return &local;
    KeptPhoto &kept = (*cache)[path];
    kept = local;
    return &kept;
}

// The distinct values of a cell, lower-cased: its parts between the cell separator, or "" for an empty cell.
QStringList cellValues(const QString &cell)
{
    if (cell.isEmpty())
        return {QString()};
    QStringList parts = Split_SansVides(cell, persons::valueSeparator()).value_or(QStringList());
    for (QString &v : parts)
        v = v.toLower();
    parts.removeDuplicates();
    return parts;
}
} // namespace

int countGroups(const QDomElement &chart)
{
    QSet<QString> keys;
    const QDomNodeList nodes = chart.elementsByTagName(kNode);
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement e = nodes.item(i).toElement();
        if (e.attribute(QStringLiteral("Tag")) != QLatin1String("2"))
            continue;
        const QString parent = e.attribute(QStringLiteral("ParentKey"));
        if (!parent.isEmpty())
            keys.insert(parent);
    }
    return int(keys.size());
}

ChartSize chartSize(const QDomDocument &doc, int k, const ChartSize &previous)
{
    ChartSize size = previous;
    const QDomElement chart = chartElement(doc, k);
    if (!chart.isNull()) {
        int rootChildren = 0;
        const QDomElement root = chart.elementsByTagName(kNode).item(0).toElement();
        for (QDomElement c = root.firstChildElement(kNode); !c.isNull(); c = c.nextSiblingElement(kNode))
            ++rootChildren;
        size.groups = std::max(countGroups(chart), rootChildren);
    }
    size.width = 55 * size.groups + 30;
    size.height = kChartHeight;
    return size;
}

QRect photoPlace(QSize upright, double W, double H, int boxPixels)
{
    if (upright.isEmpty())
        return {};
    const double sx = std::max(1, boxPixels) / W, sy = boxHeightPixels(boxPixels, W, H) / H;
    const double a = double(upright.width()) / upright.height();
    double pw = 0.2 * W, ph = pw / a;
    if (ph > 0.9 * H) {
        ph = 0.9 * H;
        pw = ph * a;
    }
    return QRectF((0.025 * W + (0.2 * W - pw) / 2) * sx, H / 20 * sy, pw * sx, ph * sy).toRect();
}

KeptPhoto readBoxPhoto(const QString &path, double W, double H, int boxPixels)
{
    KeptPhoto kept;
    kept.probed = true;
    // A file that is no picture has no size: the box has no photo.
    if (!FileExists(path))
        return kept;
    PhotoReader reader(path);
    kept.size = reader.size();
    const QRect at = photoPlace(kept.size, W, H, boxPixels);
    if (at.isEmpty())
        return kept;
    // Decoded at its drawn size (once: the boxes keep their bitmap size at every zoom), then placed
    // pixel for pixel.
    kept.shown = reader.read(at.size());
    if (kept.shown.isNull())
        kept.size = QSize(); // the header promised a picture the data does not hold
    return kept;
}

QImage drawPersonBox(const QDomElement &u, int freeColumnCount, double W, double H, int boxPixels,
                     PhotoCache *photos, bool *waits)
{
    QImage box(std::max(1, boxPixels), boxHeightPixels(boxPixels, W, H), QImage::Format_RGB32);
    box.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    box.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    box.fill(kPerson);
    if (u.isNull())
        return box;
    QPainter p(&box);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    Surface s{p, box.width() / W, box.height() / H};

    KeptPhoto local;
    if (const KeptPhoto *photo = boxPhoto(personCol(u, 4), W, H, box.width(), photos, waits, local)) {
        const QRect at = photoPlace(photo->size, W, H, box.width());
        if (!photo->shown.isNull() && photo->shown.size() == at.size())
            p.drawImage(at.topLeft(), photo->shown);
    } else {
        // Until the photo comes: a lighter frame of a portrait's proportions where it will stand.
        p.fillRect(photoPlace(QSize(3, 4), W, H, box.width()), kPhotoPlaceholder);
    }
    const double t = roundEven(0.25 * W);
    const QString name = (personCol(u, 1) + QLatin1Char(' ') + personCol(u, 0)).trimmed();
    const QFont nameFont = Surface::arial(s.fit(12, true, 2, name, W - t, H), true);
    const double xn = t + (W - t - s.width(nameFont, name)) / 2;
    s.print(nameFont, xn + 0.005 * W, 0.005 * W, name, Qt::black);
    s.print(nameFont, xn, 0, name, Qt::white);

    double y = roundEven(s.height(nameFont));
    QList<int> cols{2, 3};
    for (int i = 6; i <= freeColumnCount + 3; ++i)
        cols << i;
    for (int c : std::as_const(cols)) {
        const QString text = personCol(u, c);
        const QFont f = Surface::arial(s.fit(8, true, 2, text, 0.75 * W), true);
        if (y + s.height(f) > H)
            break; // the lines that would run below the box are left out, never printed half
        s.print(f, t, y, text, Qt::white);
        y += roundEven(s.height(f));
    }
    return box;
}

ChartLayout layoutChart(const DrawInputs &in)
{
    ChartLayout layout;
    const QDomElement chart = in.doc ? chartElement(*in.doc, in.k) : QDomElement();
    if (chart.isNull())
        return layout;
    layout.found = true;
    const double L = in.size.width, Hc = in.size.height;
    const QDomElement root = chart.elementsByTagName(kNode).item(0).toElement();
    layout.title = root.attribute(QStringLiteral("Caption"));
    // The group row starts below the title box, one tenth of its height lower (the pitch of the
    // boxes below one another).
    const double yTop = kTitleTop + kTitleHeight * 1.1;

    // The persons of each group value, in the order of the records; each box shows its own record,
    // so two persons of one name are two boxes, each with its own photo.
    const QDomNodeList persons = in.doc->elementsByTagName(QStringLiteral("UTILISATEUR"));
    QHash<QString, QList<int>> byValue;
    for (int i = 0; i < persons.count(); ++i) {
        const QDomElement u = persons.item(i).toElement();
        for (const QString &v : cellValues(personCell(u, in.k)))
            byValue[v] << i;
    }

    int g = 0;
    for (QDomElement c = root.firstChildElement(kNode); !c.isNull(); c = c.nextSiblingElement(kNode), ++g) {
        const double xg = kGroupLeft + kColumnPitch * g;
        if (xg >= L)
            break; // wholly outside the chart
        const QString caption = c.attribute(QStringLiteral("Caption"));
        layout.groups.append({caption, QRectF(xg, yTop, kBoxWidth, kGroupHeight)});
        double y = yTop + kGroupHeight * 1.1;
        for (int i : byValue.value(caption.toLower())) {
            if (y >= Hc)
                break;
            layout.persons.append({persons.item(i).toElement(), QRectF(xg, y, kBoxWidth, kPersonHeight)});
            y += kPersonHeight * 1.1;
        }
    }
    return layout;
}

namespace {
bool drawChartOn(QPainter &painter, QSize pixels, const DrawInputs &in)
{
    const double L = in.size.width, Hc = in.size.height;
    Surface s{painter, pixels.width() / L, pixels.height() / Hc};
    painter.save();
    painter.setPen(QPen(kGrid, 0));
    for (int x = 0; x <= L; x += 10)
        painter.drawLine(QPointF(x * s.sx, 0), QPointF(x * s.sx, Hc * s.sy));
    for (int y = 0; y <= kChartHeight; y += 10)
        painter.drawLine(QPointF(0, y * s.sy), QPointF(L * s.sx, y * s.sy));

    const ChartLayout layout = layoutChart(in);
    if (!layout.found) {
        painter.restore();
        return false;
    }
    const QString title = QLatin1Char(' ') + layout.title + QLatin1Char(' ');
    // Centred on its text at 48 points; a text wider than the chart would push the box off its left
    // edge, so the box starts at 0 at the least.
    const double titleX = std::max(0.0, (L - s.width(Surface::arial(48, false), title)) / 2);
    const QRectF whole(0, 0, L, Hc);
    textBox(s, whole, titleX, kTitleTop, kTitleWidth, kTitleHeight, title, 48, kTitle);

    double common = 14;
    for (const ChartLayout::Group &g : layout.groups)
        common = std::min(common, s.fit(14, false, 1, g.caption, kBoxWidth, kGroupHeight));
    for (const ChartLayout::Group &g : layout.groups)
        textBox(s, whole, g.box.x(), g.box.y(), g.box.width(), g.box.height(), g.caption, common, kGroup);

    const int nbr = freeColumnCount(*in.doc);
    for (const ChartLayout::PersonBox &p : layout.persons) {
        const QRectF at = s.px(p.box.x(), p.box.y(), p.box.width(), p.box.height());
        // A box outside the part being drawn costs nothing.
        if (!painter.hasClipping() || painter.clipBoundingRect().intersects(at)) {
            bool waits = false;
            painter.drawImage(at, drawPersonBox(p.record, nbr, p.box.width(), p.box.height(), in.personBoxPixels,
                                                in.photos, in.waiting ? &waits : nullptr));
            if (waits)
                in.waiting->append(WaitingBox{at, p.record, personCol(p.record, 4)});
        }
    }
    painter.restore();
    return true;
}

} // namespace

QImage renderChart(QSize pixels, const DrawInputs &in)
{
    return renderChartPart(pixels, QRect(QPoint(0, 0), pixels), in);
}

QImage renderChartPart(QSize pixels, const QRect &part, const DrawInputs &in)
{
    if (pixels.width() < 1 || pixels.height() < 1 || part.isEmpty())
        return {};
    QImage img(part.size(), QImage::Format_RGB32);
    if (img.isNull())
        return {};
    img.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(-part.topLeft());
    p.setClipRect(part);
    const bool drawn = drawChartOn(p, pixels, in);
    p.end();
    return drawn ? img : QImage();
}

QList<QRectF> personBoxes(QSize pixels, const DrawInputs &in)
{
    const double sx = pixels.width() / double(in.size.width), sy = pixels.height() / double(in.size.height);
    QList<QRectF> boxes;
    for (const ChartLayout::PersonBox &p : layoutChart(in).persons)
        boxes.append(QRectF(p.box.x() * sx, p.box.y() * sy, p.box.width() * sx, p.box.height() * sy));
    return boxes;
}

} // namespace ombrix::orgchart
