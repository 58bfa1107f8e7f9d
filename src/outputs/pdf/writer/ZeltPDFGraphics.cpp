// ZeltPDF: graphics and colours.
#include "outputs/pdf/writer/ZeltPDF.h"

#include "outputs/pdf/writer/PdfFormat.h"

#include <array>
#include <cmath>

namespace ombrix {

using pdf::raise;

namespace {
// Turns drawing and colour calls into PDF content operators appended to m_pageContent. The setters
// write nothing to the page: they store ready-made operator strings for dash, draw mode and
// colours, which the shapes replay, so a setting has to come before the shape it is for. Shapes
// take user units measured down from the top of the page, which are scaled and flipped on output.
// Rectangles and ellipses can also place a link, through link members that PDFLink reads.
const QString kCrLf = QStringLiteral("\r\n");
}

// Lengths are scaled to points and rounded down: style 1 at a scale of 1 gives "[16 8 ] 0 d", and
// at 72 / 2.54 it gives "[453 226 ] 0 d".
QByteArray ZeltPDF::PDFDashPattern(qint32 style) const
{
    static const QList<int> factors[] = {{}, {16, 8}, {8, 7, 2, 7}, {8, 4, 2, 4, 2, 4}};
    if (style <= 0 || style > 3)
        return "[] 0 d";
    QByteArray text = "[";
    const QList<int> &f = factors[style];
    for (int i = 0; i < f.size(); ++i) {
        text += QByteArray::number(qint64(std::floor(m_unitScale * f[i])));
        if (i + 1 < f.size())
            text += ' ';
    }
    return text + " ] 0 d";
}

void ZeltPDF::PDFSetLineStyle(qint32 pLineStyle)
{
    if (pLineStyle < 0 || pLineStyle > 3) {
        tell(QStringLiteral("Line style set incorrectly : %1.").arg(pLineStyle) + kCrLf
                 + QStringLiteral("Line style set to solid."),
             QStringLiteral("Line Style - OMBRIX"));
        pLineStyle = 0;
    }
    // Built at the unit scale in force now, so a later PDFSetUnit leaves this pattern as it is
    // until the style is set again.
    m_dashOp = PDFDashPattern(pLineStyle);
}

void ZeltPDF::PDFSetDrawMode(qint32 pDrawMode)
{
    // The shapes test this string: empty means outline only, D fill only, DB fill and outline.
    switch (pDrawMode) {
    case 0: m_drawModeOp.clear(); break;
    case 1: m_drawModeOp = "D"; break;
    case 2: m_drawModeOp = "DB"; break;
    default:
        tell(QStringLiteral("Draw Mode set incorrectly : %1.").arg(pDrawMode) + kCrLf
                 + QStringLiteral("Draw mode set to normal"),
             QStringLiteral("Object Rectangle - OMBRIX"));
        m_drawModeOp.clear();
    }
}

QByteArray ZeltPDF::point(double x, double y) const
{
    // User y grows downwards while PDF y grows upwards from the bottom edge, hence the subtraction
    // from the page height in points. On a page 841.89 high, y = 25.4 mm is 72 points down and
    // comes out as 769.89.
    return PDFNumber(x * m_unitScale, 2) + " " + PDFNumber(pageHeight() - y * m_unitScale, 2);
}

QByteArray ZeltPDF::PDFCurveOp(double x1, double y1, double x2, double y2, double x3, double y3) const
{
    // The curve starts at the current point of the path, so a move or another segment must come
    // before it; the first two pairs are control points, the third is the end.
    return point(x1, y1) + " " + point(x2, y2) + " " + point(x3, y3) + " c";
}

QByteArray ZeltPDF::paintColourLines() const
{
    QByteArray lines;
    if (m_drawModeOp.isEmpty()) {
        PDFAppendLine(lines, m_lineColorOp);
    } else {
        PDFAppendLine(lines, m_drawColorOp);
        if (m_drawModeOp == "DB")
            PDFAppendLine(lines, m_lineColorOp);
    }
    return lines;
}

void ZeltPDF::PDFDrawLine(double X1, double Y1, double X2, double Y2)
{
    PDFAppendLine(m_pageContent, "%DEBUT_LN/%");
    PDFAppendLine(m_pageContent, m_dashOp);
    PDFAppendLine(m_pageContent, point(X1, Y1) + " m");
    PDFAppendLine(m_pageContent, point(X2, Y2) + " l");
    PDFAppendLine(m_pageContent, m_lineColorOp);
    PDFAppendLine(m_pageContent, PDFNumber(m_lineWidth * m_unitScale, 2) + " w S");
    PDFAppendLine(m_pageContent, "%FIN_LN/%");
    // The position becomes the larger x and the larger y, whichever way the line runs: from (50,
    // 10) to (20, 40) it ends at (50, 40).
    m_curX = std::max(X1, X2);
    m_curY = std::max(Y1, Y2);
}

static QByteArray nonStroking(const QByteArray &op)
{
    if (op.isEmpty())
        return op;
    // Capitals stroke and small letters fill: "1 0 0 RG" becomes "1 0 0 rg".
    if (op.endsWith("RG"))
        return op.left(op.size() - 2) + "rg";
    return op.left(op.size() - 1) + "g";
}

void ZeltPDF::PDFDrawLineHor(double x, double y, double w)
{
    // The fill colour is overwritten with the line colour and stays so, which later filled shapes
    // use until PDFSetDrawColor is called.
    m_drawColorOp = nonStroking(m_lineColorOp);
    PDFAppendLine(m_pageContent, "%DEBUT_LNH/%");
    PDFAppendLine(m_pageContent, m_dashOp);
    PDFAppendLine(m_pageContent, point(x, y) + " m");
    PDFAppendLine(m_pageContent, point(x + w, y) + " l");
    PDFAppendLine(m_pageContent, m_lineColorOp);
    PDFAppendLine(m_pageContent, PDFNumber(m_lineWidth * m_unitScale, 2) + " w S");
    PDFAppendLine(m_pageContent, "%FIN_LNH/%");
    m_curX = x + w;
    m_curY = y;
}

void ZeltPDF::PDFDrawLineVer(double x, double y, double h)
{
    m_drawColorOp = nonStroking(m_lineColorOp);
    PDFAppendLine(m_pageContent, "%DEBUT_LNV/%");
    PDFAppendLine(m_pageContent, m_dashOp);
    PDFAppendLine(m_pageContent, point(x, y) + " m");
    PDFAppendLine(m_pageContent, point(x, y + h) + " l");
    PDFAppendLine(m_pageContent, m_lineColorOp);
    PDFAppendLine(m_pageContent, PDFNumber(m_lineWidth * m_unitScale, 2) + " w S");
    PDFAppendLine(m_pageContent, "%FIN_LNV/%");
    m_curX = x;
    m_curY = y + h;
}

void ZeltPDF::PDFDrawRectangle(double x, double y, double w, double h, const QString &URLLink)
{
    const double k = m_unitScale;
    const char *op = m_drawModeOp.isEmpty() ? "s" : (m_drawModeOp == "D" ? "f" : "B");
    QByteArray &c = m_pageContent;
    c.append("%DEBUT_RECT/%\r\n");
    c.append(paintColourLines());
    PDFAppendLine(c, m_dashOp);
    pdf::appendNumber(c, x * k, 2);
    c.append(' ');
    pdf::appendNumber(c, pageHeight() - y * k, 2);
    c.append(' ');
    pdf::appendNumber(c, w * k, 2);
    c.append(' ');
    // The start corner is the top left one, so the height is negative to extend downwards: with a
    // page height of 800, y = 100 and h = 50 at scale 1, the rectangle spans 700 to 650.
    pdf::appendNumber(c, -h * k, 2);
    c.append(" re ").append(op).append("\r\n");
    pdf::appendNumber(c, m_lineWidth * k, 2);
    c.append(" w S\r\n");
    // Replaces the caller's text colour, even when there is no link, and it is not put back
    // afterwards.
    PDFSetTextColor(16777215.0);
    m_linkText = QStringLiteral("LINK");
    m_linkObjectKind = QStringLiteral("RECTANGLE");
    // PDFLink takes the link's width from here for the kind RECTANGLE, so both must be set before
    // PDFObjectLink.
    m_linkRectWidth = pdf::roundEven(w);
    PDFObjectLink(URLLink, QStringLiteral("RECTANGLE"), std::floor(x + 5), std::floor(y + h / 2));
    c.append("%FIN_RECT/%\r\n");
    // PDFObjectLink skips PDFLink when the URL is empty, and then nothing else resets the kind,
    // which would steer the next plain link.
    m_linkObjectKind.clear();
    m_curX = x;
    m_curY = y + h;
}

void ZeltPDF::PDFDrawEllipse(double x, double y, double rx, double ry, const QString &URLLink)
{
    // rx and ry are the full width and height of the bounding box at (x, y), not radii; a zero ry
    // gives a circle.
    if (ry == 0)
        ry = rx;
    // Control points sit at 0.55 of the half axis, close to the usual 0.5523 for imitating a
    // quarter circle with a Bézier curve. For x = y = 10, rx = 40 and ry = 20 the centre is (30,
    // 20) and the first control point (10, 14.5).
    const double c = 11.0 / 20.0;
    const double a = rx / 2, b = ry / 2;
    const double cx = x + a, cy = y + b;
    const QByteArray op = m_drawModeOp.isEmpty() ? "s" : (m_drawModeOp == "D" ? "h f" : "B");
    m_pageContent += paintColourLines();
    PDFAppendLine(m_pageContent, m_dashOp);
    // Four quarter curves run from the leftmost point over the top, right and bottom back to it;
    // each starts where the previous one ends.
    PDFAppendLine(m_pageContent, point(x, cy) + " m");
    PDFAppendLine(m_pageContent, PDFCurveOp(x, cy - c * b, cx - c * a, y, cx, y));
    PDFAppendLine(m_pageContent, PDFCurveOp(cx + c * a, y, x + rx, cy - c * b, x + rx, cy));
    PDFAppendLine(m_pageContent, PDFCurveOp(x + rx, cy + c * b, cx + c * a, y + ry, cx, y + ry));
    PDFAppendLine(m_pageContent, PDFCurveOp(cx - c * a, y + ry, x, cy + c * b, x, cy));
    PDFAppendLine(m_pageContent, PDFNumber(m_lineWidth * m_unitScale, 2) + " w " + op);
    PDFSetTextColor(16777215.0);
    m_linkText = QStringLiteral("LINK");
    m_linkObjectKind = QStringLiteral("ELLIPSE");
    PDFObjectLink(URLLink, QStringLiteral("ELLIPSE"), std::floor(x - a), std::floor(cy - c * b));
    m_linkObjectKind.clear();
    m_curX = x;
    m_curY = cy;
}

void ZeltPDF::PDFDrawPolygon(const QList<double> &pParam)
{
    const QByteArray op = m_drawModeOp.isEmpty() ? "s" : (m_drawModeOp == "D" ? "h f" : "B");
    m_pageContent += paintColourLines();
    PDFAppendLine(m_pageContent, "%DEBUT_POLY/%");
    PDFAppendLine(m_pageContent, m_dashOp);
    if (pParam.size() < 2)
        raise(9, QStringLiteral("polygone sans point"));
    PDFAppendLine(m_pageContent, point(pParam[0], pParam[1]) + " m"); // PDFMoveToOp
    for (qsizetype i = 2; i < pParam.size(); i += 2) {
        // Values come in x, y pairs; a list of five fails at i = 4, where the y is missing.
        if (i + 1 >= pParam.size())
            raise(9, QStringLiteral("liste de points du polygone incomplète"));
        PDFAppendLine(m_pageContent, point(pParam[i], pParam[i + 1]) + " l"); // PDFLineToOp
    }
    PDFAppendLine(m_pageContent, point(pParam[0], pParam[1]) + " l");
    PDFAppendLine(m_pageContent, PDFNumber(m_lineWidth * m_unitScale, 2) + " w " + op);
    PDFAppendLine(m_pageContent, "%FIN_POLY/%");
}

// ---- colours ------------------------------------------------------------------------------

QByteArray ZeltPDF::PDFColorOp(int r, int g, int b, bool stroke)
{
    // The 256 component forms, worked out once.
    static const std::array<QByteArray, 256> components = [] {
        std::array<QByteArray, 256> t;
        for (int v = 0; v < 256; ++v)
            t[size_t(v)] = pdf::number(double(float(v) / 255.0f), 3); // computed in single precision, so the 3-decimal values match the stored colour tables
        return t;
    }();
    auto component = [](int v) {
        // Guards the table index; a value outside 0 to 255 is worked out by the same formula and
        // not clamped, so 510 gives 2.
        if (v >= 0 && v < 256)
            return components[size_t(v)];
        return pdf::number(double(float(v) / 255.0f), 3);
    };
    QByteArray op;
    op.reserve(24);
    op.append(component(r)).append(' ').append(component(g)).append(' ').append(component(b));
    op.append(stroke ? " RG" : " rg");
    return op;
}

void ZeltPDF::colourFromNumber(QByteArray &op, double colour, bool stroke)
{
    int r = 0, g = 0, b = 0;
    LongToRGB(colour, r, g, b);
    op = PDFColorOp(r, g, b, stroke);
}

void ZeltPDF::colourFromRgb(QByteArray &op, double r, double g, double b, bool stroke)
{
    op = PDFColorOp(pdf::cint16(r), pdf::cint16(g), pdf::cint16(b), stroke);
}

void ZeltPDF::colourFromHtml(QByteArray &op, const QString &colour, bool stroke, const QString &title,
                             const QString &message)
{
    if (!colour.startsWith(u'#')) {
        tell(message, title);
        op = PDFColorOp(0, 0, 0, stroke);
        return;
    }
    // Keeps the last six characters, so "#1A2B3C" loses its hash. A short "#FFF" becomes "00#FFF",
    // whose middle pair "#F" is not hexadecimal and raises 13.
    const QString six = (QStringLiteral("000000") + colour).right(6); // HTMLColorToRGB
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QString pair = six.mid(i * 2, 2);
        rgb[i] = pair.toInt(&ok, 16);
        // toInt accepts a sign, so "+5" would pass as a number without this test.
        if (!ok || pair.startsWith(u'+') || pair.startsWith(u'-'))
            raise(13, colour);
    }
    op = PDFColorOp(rgb[0], rgb[1], rgb[2], stroke);
}

void ZeltPDF::PDFSetTextColor(double gColor) { colourFromNumber(m_textColorOp, gColor, false); }
void ZeltPDF::PDFSetTextColor(double r, double g, double b) { colourFromRgb(m_textColorOp, r, g, b, false); }
void ZeltPDF::PDFSetTextColor(const QString &gColor)
{
    colourFromHtml(m_textColorOp, gColor, false, QStringLiteral("Text Color OMBRIX"),
                   QStringLiteral("Invalid HTMl color set") + gColor + QStringLiteral(".") + kCrLf
                       + QStringLiteral("Set color to  black."));
}

// Of the three stored colours only this one is in stroking form, for lines and outlines.
void ZeltPDF::PDFSetLineColor(double gColor) { colourFromNumber(m_lineColorOp, gColor, true); }
void ZeltPDF::PDFSetLineColor(double r, double g, double b) { colourFromRgb(m_lineColorOp, r, g, b, true); }
void ZeltPDF::PDFSetLineColor(const QString &gColor)
{
    colourFromHtml(m_lineColorOp, gColor, true, QStringLiteral("Line Color - OMBRIX"),
                   QStringLiteral("Invalid line color set ") + gColor + QStringLiteral(".") + kCrLf
                       + QStringLiteral("Setting line color to black."));
}

void ZeltPDF::PDFSetDrawColor(double gColor) { colourFromNumber(m_drawColorOp, gColor, false); }
void ZeltPDF::PDFSetDrawColor(double r, double g, double b) { colourFromRgb(m_drawColorOp, r, g, b, false); }
void ZeltPDF::PDFSetDrawColor(const QString &gColor)
{
    colourFromHtml(m_drawColorOp, gColor, false, QStringLiteral("Draw Color - OMBRIX"),
                   QStringLiteral("Invalid Draw Color set ") + gColor + QStringLiteral(".") + kCrLf
                       + QStringLiteral("Using black."));
}

} // namespace ombrix
