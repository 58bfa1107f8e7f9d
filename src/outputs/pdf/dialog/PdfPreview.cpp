/*
 * Turns the settings into shapes placed on a page measured in millimetres, and later scales those
 * shapes into a widget area. PDF_Actualiser_Apercu picks a Painter method from optFormat; the
 * method first fixes the page extent, then draws guides and page header, then the cells or the
 * table. The header step leaves the top of the cell area in hb and the cell width in cw, which the
 * cell step reads, so it has to run first. The card layouts skip the page header and fill the
 * margins with a single cell. Cell contents are drawn by the layoutpictures functions, all into
 * one shape list.
 */
#include "outputs/pdf/dialog/PdfPreview.h"

#include "outputs/pdf/dialog/PdfText.h"

#include <QPainter>

#include <algorithm>
#include <functional>

namespace ombrix::pdfdialog {

namespace {

// Stands for the bottom of a block that is not drawn. It lies far above the page, so qMax ignores
// it and a "lower than" test against an absent block succeeds.
constexpr double kUnset = -1e9;

QSizeF mesureDefaut(const QString &line, double pageWidthMm)
{
    // One pixel of a box 100 pixels wide; a one-point font takes about one pixel per character
    // and two pixels per line.
    const double px = pageWidthMm / 100.0;
    // On an A4 page 210 mm wide, a line of 10 characters measures 21 mm by 4.2 mm.
    return QSizeF(line.size() * px, 2 * px);
}

class Painter {
public:
    // Keeps references to the input, its settings and the output, and writes straight into
    // out.shapes, so all of them must outlive the Painter and in.settings must not be null.
    Painter(const PdfPreviewInput &in, PdfPreview &out) : m_in(in), s(*in.settings), m_out(out), m_sink(out.shapes) {}

    void ligne(double x1, double y1, double x2, double y2, bool dotted, const QColor &c = layoutpictures::kGuide)
    {
        m_sink.line({x1, y1}, {x2, y2}, c, dotted);
    }
    void rect(double x, double y, double w, double h, const QColor &fill, const QColor &pen = QColor())
    {
        m_sink.box(QRectF(x, y, w, h), fill, pen);
    }
    QSizeF mesure(const QString &line) const
    {
        return m_in.mesure ? m_in.mesure(line, m_out.W) : mesureDefaut(line, m_out.W);
    }
    QStringList lignes(const QString &text) const
    {
        return toCrLf(text).split(QStringLiteral("\r\n"));
    }

    void formatPage();
    void grille(int n);
    void page();
    void portrait();
    void paysage();
    void carte();
    // The COLONNES page (`fieldsAcross`) or the RANGEES page.
    void tableau(bool fieldsAcross);

private:
    // Lays out the page's rows of cells (row rules included) and draws each cell with `cellule`.
    void grilleDeCellules(const std::function<void(double, double, double, double)> &cellule);
    void cellulePaysage(double x, double y, double cw, double ch, bool photoRight);
    layoutpictures::LayoutLook look() const;
    int champsAffiches() const;
    double marge(int i) const { return s.vsbMarge[size_t(i)]; }

    const PdfPreviewInput &m_in;
    const PdfExportSettings &s;
    PdfPreview &m_out;
    layoutpictures::ShapeList m_sink;
};

layoutpictures::LayoutLook Painter::look() const
{
    layoutpictures::LayoutLook l;
    l.photoAspect = m_in.silhouette.isEmpty() ? QSizeF(3, 4) : m_in.silhouette;
    l.photoAlign = s.cboAlign[0];
    l.photoShare = s.tauxPhoto() / 100.0;
    // Only the ticked state frames the cell; a greyed box (2) counts as unframed.
    l.framed = s.chkOption[4] == 1;
    l.portraitLabel = layoutpictures::kTableCell;
    return l;
}

void Painter::formatPage()
{
    const QSizeF page = PDF_Apercu_FormatPage(s);
    m_out.W = page.width();
    m_out.H = page.height();
    // The width is fixed for each orientation and the height follows the page's proportions: A4
    // portrait gives 1500 by 2121 twips, which is 100 pixels wide at 15 twips a pixel.
    m_out.boxWidth = s.portrait() ? 1500 : 2121;
    m_out.boxHeight = int(std::lround(m_out.boxWidth * m_out.H / m_out.W));
    m_out.shapes.clear();
}

// Draws the dotted margin and column guides. The cell layouts get both edges of each of the n
// columns, the two table layouts just the left and right margins, and all get the top margin.
void Painter::grille(int n)
{
    const double W = m_out.W, H = m_out.H, L = marge(0), R = marge(1), T = marge(2), Sh = marge(5);
    if (n < 1)
        n = 1;
    // Same formula and 5 mm floor as cw in page(); the two must agree or the guides leave the cell
    // edges. A4 portrait with 20 mm margins, 5 mm spacing and 3 columns gives (210 - 40 - 10) / 3
    // = 53.3 mm.
    double t = (W - L - R - (n - 1) * Sh) / n;
    if (t < 5)
        t = 5;
    const int layout = s.optFormat;
    if (layout <= 3 || layout == 6 || layout == 7) {
        double x = L;
        for (int i = 0; i < n; ++i) {
            ligne(x, 0, x, H, true);
            ligne(x + t, 0, x + t, H, true);
            x += t + Sh;
        }
    } else if (layout == 4 || layout == 5) {
        ligne(L, 0, L, H, true);
        ligne(W - R, 0, W - R, H, true);
    }
    ligne(0, T, W, T, true);
}

// Lays out the page header from left to right and top to bottom: logo, address beside it, title
// picture, title text. Each block records its bottom, and the lowest one decides where the cells
// start.
void Painter::page()
{
    formatPage();
    const double W = m_out.W, H = m_out.H, L = marge(0), R = marge(1), T = marge(2), Sv = marge(4), Sh = marge(5);
    const int nA = qMax(1, s.vsbNbrPicPDF[0]);
    double cw = (W - L - R - (nA - 1) * Sh) / nA;
    if (cw < 5)
        cw = 5;
    double logoBottom = kUnset, addressBottom = kUnset, pictureBottom = kUnset, textBottom = kUnset;
    // Width already taken at the left by the logo and the address, gaps included; the title blocks
    // start after it.
    double o = 0;
    grille(nA);

    const bool logoShown = s.chkLogo[1] == 1 && !m_in.logo.isEmpty();
    double lw = 0, lh = 0;
    if (logoShown) {
        const double sc = s.logoScale();
        // Scale 0 gives a logo 50 mm wide, 90 gives 95 mm and -90 gives 5 mm. The height is then
        // held to a tenth of the page, and the width is recomputed to keep the proportions.
        lw = (1 + sc / 100) * 50;
        lh = lw * m_in.logo.height() / m_in.logo.width();
        if (lh > H / 10) {
            lh = H / 10;
            lw = lh * m_in.logo.width() / m_in.logo.height();
        }
        o = lw + 5;
        logoBottom = 5 + lh;
    }

    const QString adresse = s.txtAdresse.trimmed();
    if (!adresse.isEmpty() && s.chkLogo[1] == 1) {
        double aw = 0, ah = 0;
        for (const QString &l : lignes(adresse)) {
            const QSizeF sz = mesure(l);
            aw = qMax(aw, sz.width());
            ah += sz.height();
        }
        // The colours hold red in the low byte, then green, then blue, so they are unpacked byte
        // by byte: 255 is pure red.
        rect(L + o, 5, aw / 2, ah, QColor::fromRgb(qRgb(int(s.picColor[3] & 0xFF), int((s.picColor[3] >> 8) & 0xFF),
                                                        int((s.picColor[3] >> 16) & 0xFF))));
        addressBottom = 5 + ah;
        o += aw / 2 + 5;
    }

    bool offsetCleared = false;
    // Drops the left offset once a title block starts below the logo, where the full width is free
    // again. With a logo ending at 25 mm, a block at 20 mm stays beside it and one at 30 mm
    // returns to the left margin. The change is final, so blocks must be tested in order from the
    // top.
    auto regleDecalage = [&](double y) {
        if (offsetCleared)
            return;
        if (!(logoShown && y <= 5 + lh)) {
            o = 0;
            offsetCleared = true;
        }
    };

    if (!m_in.titre.isEmpty()) {
        const double sc = s.titleScale();
        double tw = (1 + sc / 100) * W / 2;
        double th = tw * m_in.titre.height() / m_in.titre.width();
        // The picture may take 80 % of the width left beside the header blocks. A4 portrait at
        // scale 0 with nothing beside it asks for 105 mm out of 136 mm and is left as it is.
        const double room = 0.8 * (W - o - L - R);
        if (tw > room) {
            tw = room;
            th = tw * m_in.titre.height() / m_in.titre.width();
        }
        if (th > H / 5) {
            th = H / 5;
            tw = th * m_in.titre.width() / m_in.titre.height();
        }
        const double ty = T;
        regleDecalage(ty);
        double x = L + o;
        // Position 1 centres between the end of the offset and the right margin, 2 sets the
        // picture against the right margin, and anything else keeps it at the left.
        if (s.optPosTitre == 1)
            x = (W - tw + L + o - R) / 2;
        else if (s.optPosTitre == 2)
            x = W - R - tw;
        rect(x, ty, tw, th, QColor(100, 170, 80));
        pictureBottom = T + th;
    }

    QString txt = s.txtTitre.trimmed();
    // A sample line is added under the title when this box is ticked, so the text band takes up
    // height even with an empty title.
    if (s.chkTitre[1] == 1)
        txt = txt.isEmpty() ? QStringLiteral("Colonne n°") : txt + QStringLiteral("\r\nColonne n°");
    if (!txt.isEmpty()) {
        // Without a title picture pictureBottom is kUnset and the text starts at the top margin.
        const double y = qMax(T, pictureBottom);
        regleDecalage(y);
        double bandHeight = 0;
        for (const QString &l : lignes(txt))
            bandHeight += mesure(l).height();
        const quint32 c = s.picColor[0];
        rect(L + o, y, W - o - L - R, bandHeight, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        textBottom = y + bandHeight;
        if (textBottom > logoBottom && textBottom > addressBottom)
            ligne(0, textBottom, W, textBottom, true);
    }

    double hb = T;
    for (double b : {logoBottom, addressBottom, textBottom, pictureBottom})
        hb = qMax(hb, b);
    // The vertical spacing is added only below a title picture or text; under a logo or address
    // alone the cells start right at its bottom.
    if (!m_in.titre.isEmpty() || !txt.isEmpty()) {
        ligne(0, hb, W, hb, true);
        hb += Sv;
    }
    if (logoShown)
        rect(L, 5, lw, lh, QColor(0, 0, 255));
    m_out.hb = hb;
    m_out.cw = cw;
}

void Painter::grilleDeCellules(const std::function<void(double, double, double, double)> &cellule)
{
    page();
    const double W = m_out.W, H = m_out.H, B = marge(3), L = marge(0), Sv = marge(4), Sh = marge(5);
    const int nA = s.vsbNbrPicPDF[0], nD = s.vsbNbrPicPDF[1];
    // With no cell across or down, the page header stays drawn and the cell label stays empty.
    if (nA < 1 || nD < 1)
        return;
    const double cw = m_out.cw, hb = m_out.hb;
    // Default settings on A4 portrait, with the default measuring and no pictures or address, give
    // hb = 20 + 4.2 + 5 = 29.2 and ch = (297 - 29.2 - 20 - 15) / 4 = 58.2, labelled "053 mm x 058
    // mm".
    double ch = (H - hb - B - (nD - 1) * Sv) / nD;
    if (ch < 5)
        ch = 5;
    m_out.cellLabel = dimensionsText(cw, ch);
    layoutpictures::drawCellRows(m_sink, {L, hb, cw, ch, Sh, Sv, nA, nD, W}, cellule);
}

void Painter::portrait()
{
    const layoutpictures::LayoutLook l = look();
    grilleDeCellules([this, &l](double x, double y, double cw, double ch) {
        layoutpictures::drawPortraitCell(m_sink, l, QRectF(x, y, cw, ch), s.optFormat == 1);
    });
}

void Painter::cellulePaysage(double x, double y, double cw, double ch, bool photoRight)
{
    const quint32 ac = s.picColor[3];
    layoutpictures::PaysageHeader header;
    // The header strip takes a fifth of the cell when ticked; a height of 0 stands for no strip.
    header.height = s.chkEntete == 1 ? 0.2 * ch : 0;
    header.logo = !m_in.logo.isEmpty();
    header.address = !s.txtAdresse.isEmpty();
    header.addressColor = QColor(int(ac & 0xFF), int((ac >> 8) & 0xFF), int((ac >> 16) & 0xFF));
    layoutpictures::drawLandscapeCell(m_sink, look(), QRectF(x, y, cw, ch), photoRight, header);
}

void Painter::paysage()
{
    grilleDeCellules([this](double x, double y, double cw, double ch) {
        cellulePaysage(x, y, cw, ch, s.optFormat == 2);
    });
}

void Painter::carte()
{
    formatPage();
    const double W = m_out.W, H = m_out.H, T = marge(2), B = marge(3), L = marge(0), R = marge(1);
    // The single card takes all the room inside the margins: 85 by 55 mm in landscape with 20 mm
    // margins leaves 45 by 15 mm.
    const double cw = W - L - R;
    double ch = H - T - B;
    if (ch < 5)
        ch = 5;
    m_out.cellLabel = dimensionsText(cw, ch);
    grille(1);
    ligne(0, T, W, T, true);
    ligne(0, T + ch, W, T + ch, true);
    cellulePaysage(L, T, cw, ch, s.optFormat == 6);
    m_out.hb = T;
    m_out.cw = cw;
}

int Painter::champsAffiches() const
{
    // When sub-labels are cleared or greyed, no row counts, whatever its own mark says.
    if (s.chkSousLabel != 1)
        return 0;
    int n = 0;
    for (const PdfFieldRow &row : s.flgNameCol)
        n += row.shown == QStringLiteral("þ");
    return n;
}

void Painter::tableau(bool fieldsAcross)
{
    page();
    const double W = m_out.W, H = m_out.H, B = marge(3), L = marge(0), R = marge(1), hb = m_out.hb;
    const double band = fieldsAcross ? 10 : 20;
    const double width = W - L - R, height = H - B - hb;
    // Two fields are always present, and the ticked ones follow. Fields divide one axis evenly;
    // entries divide the other after the band is taken off. On A4 portrait with three shown
    // fields, COLONNES gives 170 / 5 = 34 mm a field.
    const int fields = 2 + champsAffiches();
    const int entries = s.vsbNbrPicPDF[fieldsAcross ? 1 : 0];
    const double fieldSize = (fieldsAcross ? width : height) / fields;
    // Guards the division: without entries their size is 0.
    const double entrySize = entries != 0 ? ((fieldsAcross ? height : width) - band) / entries : 0;
    m_out.cellLabel = fieldsAcross ? dimensionsText(fieldSize, entrySize) : dimensionsText(entrySize, fieldSize);
    layoutpictures::pageGuide(m_sink, W, hb);
    layoutpictures::pageGuide(m_sink, W, H - B);
    layoutpictures::drawFieldTable(m_sink, look(), {QPointF(L, hb), fieldsAcross, fields, fieldSize, band, entries, entrySize});
}

} // namespace

QSizeF formatSizeInPoints(int format)
{
    // Rows 0 to 7 follow the order of paperFormatList(), so a list position indexes them directly.
    static const double sizes[9][2] = {{2383.95, 3370.42}, {1683.78, 2383.95}, {1190.55, 1683.78},
                                       {841.89, 1190.55},  {595.28, 841.89},   {420.94, 595.28},
                                       {612, 792},         {612, 1008},        {155.91, 240.94}};
    if (format < 0 || format > 8)
        format = 4;
    return QSizeF(sizes[format][0], sizes[format][1]);
}

QSizeF PDF_Apercu_FormatPage(const PdfExportSettings &s)
{
    int format = 4;
    // The card layouts override the chosen paper format.
    if (s.optFormat == 6 || s.optFormat == 7)
        format = 8;
    else if (s.cboFormat >= 0 && s.cboFormat <= 7)
        format = s.cboFormat;
    const QSizeF pt = formatSizeInPoints(format);
    const double w = pt.width() * 25.4 / 72, h = pt.height() * 25.4 / 72;
    return s.portrait() ? QSizeF(w, h) : QSizeF(h, w);
}

QString dimensionsText(double w, double h)
{
    auto trois = [](double v) {
        const int n = ArrondiPair(v);
        // The sign is written apart so that the padding applies to the digits: 7 gives "007" and
        // -5 gives "-005".
        return (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(qAbs(n), 3, 10, QLatin1Char('0'));
    };
    return trois(w) + QStringLiteral(" mm x ") + trois(h) + QStringLiteral(" mm");
}

void paintPdfPreview(QPainter &p, const PdfPreview &preview, const QSizeF &area)
{
    if (!preview.drawn || preview.W <= 0 || preview.H <= 0)
        return;
    // The box in pixels (15 twips a pixel), centred, with its shadow 4 pixels off.
    const double bw = preview.boxWidth / 15.0, bh = preview.boxHeight / 15.0;
    // Leaves 4 pixels on each side, which is where the shadow falls. The box shrinks to fit but is
    // not enlarged: a box 100 pixels wide in an area 60 wide gets a scale of at most 0.52.
    const double scale = qMin(1.0, qMin((area.width() - 8) / bw, (area.height() - 8) / bh));
    const QRectF box((area.width() - bw * scale) / 2, (area.height() - bh * scale) / 2, bw * scale, bh * scale);
    p.fillRect(box.translated(4, 4), QColor(128, 128, 128));
    p.fillRect(box, Qt::white);
    p.save();
    // Cells held at their 5 mm minimum can run past the page edge, so drawing is cut at the box.
    // From here on the painter works in page millimetres, until restore() undoes both.
    p.setClipRect(box);
    p.translate(box.topLeft());
    p.scale(box.width() / preview.W, box.height() / preview.H);
    layoutpictures::paintShapes(p, preview.shapes);
    p.restore();
}

PdfPreview PDF_Actualiser_Apercu(const PdfPreviewInput &in)
{
    PdfPreview out;
    // A result returned here or just below keeps drawn false, which makes paintPdfPreview paint
    // nothing.
    if (!in.settings)
        return out;
    const int layout = in.settings->optFormat;
    if (layout < 0 || layout > 7)
        return out;
    out.drawn = true;
    Painter p(in, out);
    switch (layout) {
    case 0:
    case 1:
        p.portrait();
        break;
    case 2:
    case 3:
        p.paysage();
        break;
    case 4:
    case 5:
        p.tableau(layout == 4);
        break;
    default:
        p.carte();
        break;
    }
    return out;
}

} // namespace ombrix::pdfdialog
