/*
 * Turns the export settings into a list of simple shapes, in millimetres, that sketches one page
 * of the chosen layout. `PDF_Actualiser_Apercu` picks the layout method of a `Painter`, which
 * appends to the result it was given. The page size is set first, because all positions derive
 * from it. For layouts 0 to 5 `page` then places the heading and leaves `hb`, where the cells
 * start, and `cw`, the cell width, for the later steps; the card layouts do without that heading.
 */
#include "pdfdialog/PdfPreview.h"

#include "pdfdialog/PdfText.h"

#include <algorithm>
#include <functional>

namespace ombrix::pdfdialog {

namespace {

const QColor kGuide(200, 200, 200);
// Stands for the bottom edge of a heading part that is not drawn; it is far below any page
// coordinate, so `qMax` passes over it.
constexpr double kUnset = -1e9;

QSizeF mesureDefaut(const QString &line, double pageWidthMm)
{
    // One pixel of a box 100 pixels wide; a one-point font takes about one pixel per character
    // and two pixels per line.
    const double px = pageWidthMm / 100.0;
    // On a page 210 mm wide a pixel is 2.1 mm, so a line of 10 characters measures 21 by 4.2 mm.
    return QSizeF(line.size() * px, 2 * px);
}

class Painter {
public:
    Painter(const PdfPreviewInput &in, PdfPreview &out) : m_in(in), s(*in.settings), m_out(out) {}

    void ligne(double x1, double y1, double x2, double y2, bool dotted, const QColor &c = kGuide)
    {
        PdfPreviewShape sh;
        sh.kind = PdfPreviewShape::Line;
        sh.line = QLineF(x1, y1, x2, y2);
        sh.dotted = dotted;
        sh.pen = c;
        m_out.shapes.append(sh);
    }
    void rect(double x, double y, double w, double h, const QColor &fill, const QColor &pen = QColor())
    {
        PdfPreviewShape sh;
        sh.kind = PdfPreviewShape::Rect;
        sh.rect = QRectF(x, y, w, h);
        sh.fill = fill;
        sh.pen = pen;
        m_out.shapes.append(sh);
    }
    // Fits the silhouette to the zone's width first, then shrinks it if it is taller than `limit`,
    // keeping its proportions. With the default 3:4 shape, a zone 60 wide and a limit of 40, the
    // height of 80 becomes 40 and the width 30, centred with 15 on each side. `cboAlign[0]` puts
    // it at the top (1), at the bottom (2) or in the middle.
    void silhouette(double zx, double zy, double zw, double zh, double limit)
    {
        const QSizeF sil = m_in.silhouette.isEmpty() ? QSizeF(3, 4) : m_in.silhouette;
        double sw = zw;
        double sh = sw * sil.height() / sil.width();
        if (sh > limit) {
            sh = limit;
            sw = sh * sil.width() / sil.height();
        }
        double top = zy + (zh - sh) / 2;
        if (s.cboAlign[0] == 1)
            top = zy;
        else if (s.cboAlign[0] == 2)
            top = zy + zh - sh;
        PdfPreviewShape shape;
        shape.kind = PdfPreviewShape::Silhouette;
        shape.rect = QRectF(zx + (zw - sw) / 2, top, sw, sh);
        m_out.shapes.append(shape);
    }
    QSizeF mesure(const QString &line) const
    {
        return m_in.mesure ? m_in.mesure(line, m_out.W) : mesureDefaut(line, m_out.W);
    }
    QStringList lignes(const QString &text) const
    {
        // The split looks for CR LF only, so the line ends are brought to that form first.
        return Normalise_CRLF(text).split(QStringLiteral("\r\n"));
    }

    void formatPage();
    void grille(int n);
    void page();
    void portrait();
    void paysage();
    void carte();
    void colonnes();
    void rangees();

private:
    // Lays out the page's rows of cells (row rules included) and draws each cell with `cellule`.
    void grilleDeCellules(const std::function<void(double, double, double, double)> &cellule);
    void cellulePortrait(double x, double y, double cw, double ch, bool photoBelow);
    void cellulePaysage(double x, double y, double cw, double ch, bool photoRight);
    // One framed cell of a table page: the photo silhouette, or a grey text box.
    void celluleTableau(double x, double y, double w, double h, bool photo);
    int champsAffiches() const;
    double marge(int i) const { return s.vsbMarge[size_t(i)]; }

    const PdfPreviewInput &m_in;
    const PdfExportSettings &s;
    PdfPreview &m_out;
};

void Painter::formatPage()
{
    const QSizeF page = PDF_Apercu_FormatPage(s);
    m_out.W = page.width();
    m_out.H = page.height();
    // The box width is fixed by orientation and the height follows the page's proportions: A4
    // portrait gives 1500 by 2121.
    m_out.boxWidth = s.portrait() ? 1500 : 2121;
    m_out.boxHeight = int(std::lround(m_out.boxWidth * m_out.H / m_out.W));
    m_out.shapes.clear();
}

// Draws the vertical guides and the top margin line. It works out the column width by the same
// formula as `page`, so a change to one must be made in the other or the guides leave the cells.
void Painter::grille(int n)
{
    const double W = m_out.W, H = m_out.H, L = marge(0), R = marge(1), T = marge(2), Sh = marge(5);
    if (n < 1)
        n = 1;
    // The gaps lie between columns only: a 210 mm page with margins of 10, three columns and gaps
    // of 5 gives (210 - 20 - 10) / 3 = 60.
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
        // The table layouts divide the width by their own rules, so only the side margins are
        // marked here.
        ligne(L, 0, L, H, true);
        ligne(W - R, 0, W - R, H, true);
    }
    ligne(0, T, W, T, true);
}

// Places the heading in a fixed order: logo, address, title picture, title text. Each part records
// its bottom edge, and the later parts use these edges to find their own place. Layout methods
// must call this before they read `hb` or `cw`.
void Painter::page()
{
    formatPage();
    const double W = m_out.W, H = m_out.H, L = marge(0), R = marge(1), T = marge(2), Sv = marge(4), Sh = marge(5);
    const int nA = qMax(1, s.vsbNbrPicPDF[0]);
    double cw = (W - L - R - (nA - 1) * Sh) / nA;
    if (cw < 5)
        cw = 5;
    double logoBottom = kUnset, addressBottom = kUnset, pictureBottom = kUnset, textBottom = kUnset;
    // Distance from the left margin already taken by the logo and the address; titles beside them
    // start after it.
    double o = 0;
    grille(nA);

    const bool logoShown = s.chkLogo[1] == 1 && !m_in.logo.isEmpty();
    double lw = 0, lh = 0;
    if (logoShown) {
        const double sc = s.echelleLogo();
        // The scale adds to a base width of 50 mm: 0 gives 50, 100 gives 100. The height is then
        // held to a tenth of the page, with the width reduced in proportion.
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
        // Colours are stored with red in the lowest byte: 0xFF8040 means red 0x40, green 0x80,
        // blue 0xFF. The box takes half the measured text width, and the offset below advances by
        // the same half.
        rect(L + o, 5, aw / 2, ah, QColor::fromRgb(qRgb(int(s.picColor[3] & 0xFF), int((s.picColor[3] >> 8) & 0xFF),
                                                        int((s.picColor[3] >> 16) & 0xFF))));
        addressBottom = 5 + ah;
        o += aw / 2 + 5;
    }

    bool offsetCleared = false;
    // Drops the left offset once a title part starts below the logo, and for good, since parts are
    // placed from top to bottom. With a logo 20 mm high, a start at 10 keeps the offset (10 <= 25)
    // and a start at 30 clears it. When no logo is shown the first call clears it, even if an
    // address was drawn.
    auto regleDecalage = [&](double y) {
        if (offsetCleared)
            return;
        if (!(logoShown && y <= 5 + lh)) {
            o = 0;
            offsetCleared = true;
        }
    };

    if (!m_in.titre.isEmpty()) {
        const double sc = s.echelleTitre();
        double tw = (1 + sc / 100) * W / 2;
        double th = tw * m_in.titre.height() / m_in.titre.width();
        const double room = 0.8 * (W - o - L - R);
        if (tw > room) {
            tw = room;
            th = tw * m_in.titre.height() / m_in.titre.width();
        }
        // The height limit comes after the width limit and can only shrink the picture further, so
        // the width stays within `room`.
        if (th > H / 5) {
            th = H / 5;
            tw = th * m_in.titre.width() / m_in.titre.height();
        }
        const double ty = T;
        regleDecalage(ty);
        double x = L + o;
        // Centres between the offset start and the right margin: for W = 210, margins of 10, no
        // offset and a width of 100, x is 55.
        if (s.optPosTitre == 1)
            x = (W - tw + L + o - R) / 2;
        else if (s.optPosTitre == 2)
            x = W - R - tw;
        rect(x, ty, tw, th, QColor(100, 170, 80));
        pictureBottom = T + th;
    }

    QString txt = s.txtTitre.trimmed();
    if (s.chkTitre[1] == 1)
        txt = txt.isEmpty() ? QStringLiteral("Colonne n°") : txt + QStringLiteral("\r\nColonne n°");
    if (!txt.isEmpty()) {
        // Without a title picture its bottom edge is `kUnset`, so the text starts at the top
        // margin.
        const double y = qMax(T, pictureBottom);
        regleDecalage(y);
        double bandHeight = 0;
        for (const QString &l : lignes(txt))
            bandHeight += mesure(l).height();
        const quint32 c = s.picColor[0];
        rect(L + o, y, W - o - L - R, bandHeight, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        textBottom = y + bandHeight;
        // The rule under the text is drawn only when the text ends lower than both logo and
        // address; otherwise it would cross them.
        if (textBottom > logoBottom && textBottom > addressBottom)
            ligne(0, textBottom, W, textBottom, true);
    }

    // The cells start under the lowest heading part, and never above the top margin. The vertical
    // gap is added only when there is a title picture or text; a logo or address alone adds none.
    double hb = T;
    for (double b : {logoBottom, addressBottom, textBottom, pictureBottom})
        hb = qMax(hb, b);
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
    if (nA < 1 || nD < 1)
        return;
    const double cw = m_out.cw, hb = m_out.hb;
    // Bottom margin and gaps are taken off before dividing: a height of 297, `hb` 30, margin 10,
    // four rows and gaps of 5 give (297 - 30 - 10 - 15) / 4 = 60.5. The minimum of 5 keeps the
    // cell from vanishing or turning negative, at the price of running past the margin.
    double ch = (H - hb - B - (nD - 1) * Sv) / nD;
    if (ch < 5)
        ch = 5;
    m_out.cellLabel = PDF_Texte_Dimensions(cw, ch);
    double y = hb;
    // The guides of all the rows are appended before the first cell, so they precede the cells in
    // the shape list.
    for (int r = 0; r < nD; ++r) {
        ligne(0, y, W, y, true);
        ligne(0, y + ch, W, y + ch, true);
        y += ch + Sv;
    }
    y = hb;
    for (int r = 0; r < nD; ++r) {
        double x = L;
        for (int c = 0; c < nA; ++c) {
            cellule(x, y, cw, ch);
            x += cw + Sh;
        }
        y += ch + Sv;
    }
}

void Painter::cellulePortrait(double x, double y, double cw, double ch, bool photoBelow)
{
    const double share = s.tauxPhoto() / 100.0;
    // The photo takes its percentage of the height and the label the rest: 70 % of a 60 mm cell
    // gives 42 and 18.
    const double lh = (1 - share) * ch, fh = ch - lh;
    const QColor black(0, 0, 0);
    const double labelY = photoBelow ? y : y + fh;
    const double photoY = photoBelow ? y + lh : y;
    rect(x, labelY, cw, lh, QColor(230, 230, 230));
    silhouette(x, photoY, cw, fh, fh);
    // The frames are separate outlines without a fill, appended after the contents they surround.
    if (s.chkOption[4] == 1) {
        rect(x, labelY, cw, lh, QColor(), black);
        rect(x, photoY, cw, fh, QColor(), black);
    }
}

void Painter::portrait()
{
    grilleDeCellules([this](double x, double y, double cw, double ch) {
        cellulePortrait(x, y, cw, ch, s.optFormat == 1);
    });
}

// Sets label and photo side by side, under an optional header band that takes a fifth of the cell
// height. Both zones start at `y + hh`, so without a header they fill the whole cell. The card
// layouts use this too, with a single cell for the page.
void Painter::cellulePaysage(double x, double y, double cw, double ch, bool photoRight)
{
    const double share = s.tauxPhoto() / 100.0;
    const double lw = (1 - share) * cw, fw = cw - lw;
    const double hh = s.chkEntete == 1 ? 0.2 * ch : 0;
    const QColor black(0, 0, 0);
    const quint32 ac = s.picColor[3];
    const double labelX = photoRight ? x : x + fw;
    const double photoX = photoRight ? x + lw : x;
    rect(labelX, y + hh, lw, ch - hh, QColor(200, 200, 200));
    // The silhouette may fill at most 80 % of its zone's height, unlike in the portrait cell,
    // where it may fill all of it.
    silhouette(photoX, y + hh, fw, ch - hh, 0.8 * (ch - hh));
    if (hh > 0) {
        double g = 0;
        if (!m_in.logo.isEmpty()) {
            // The logo is a square as high as the band but no wider than a quarter of the cell.
            // For a cell of 80 by 55 the band and the logo are 11, and the address starts at 13.2;
            // without a logo `g` stays 0 and the address starts at the cell's edge.
            g = qMin(hh, cw / 4);
            rect(x, y, g, hh, QColor(0, 0, 255), QColor(0, 0, 255));
        }
        if (!s.txtAdresse.isEmpty())
            rect(x + 1.2 * g, y, (cw - 1.2 * g) / 2, hh / 2, QColor(int(ac & 0xFF), int((ac >> 8) & 0xFF), int((ac >> 16) & 0xFF)));
    }
    if (s.chkOption[4] == 1) {
        rect(labelX, y + hh, lw, ch - hh, QColor(), black);
        rect(x, y, cw, ch, QColor(), black);
        if (hh > 0)
            rect(x, y, cw, hh, QColor(), black);
    }
}

void Painter::paysage()
{
    grilleDeCellules([this](double x, double y, double cw, double ch) {
        cellulePaysage(x, y, cw, ch, s.optFormat == 2);
    });
}

// Treats the page as one cell between the margins. Since `page` is not called, this method sets
// the page size, `hb` and `cw` itself.
void Painter::carte()
{
    formatPage();
    const double W = m_out.W, H = m_out.H, T = marge(2), B = marge(3), L = marge(0), R = marge(1);
    const double cw = W - L - R;
    double ch = H - T - B;
    if (ch < 5)
        ch = 5;
    m_out.cellLabel = PDF_Texte_Dimensions(cw, ch);
    grille(1);
    ligne(0, T, W, T, true);
    ligne(0, T + ch, W, T + ch, true);
    cellulePaysage(L, T, cw, ch, s.optFormat == 6);
    m_out.hb = T;
    m_out.cw = cw;
}

int Painter::champsAffiches() const
{
    if (s.chkSousLabel != 1)
        return 0;
    int n = 0;
    // A field counts when its `shown` text is exactly this mark; the comparison adds 1 or 0.
    for (const PdfFieldRow &row : s.flgNameCol)
        n += row.shown == QStringLiteral("þ");
    return n;
}

void Painter::celluleTableau(double x, double y, double w, double h, bool photo)
{
    const QColor black(0, 0, 0);
    if (photo) {
        silhouette(x, y, w, h, h);
        rect(x, y, w, h, QColor(), black);
    } else {
        rect(x, y, w, h, QColor(230, 230, 230), black);
    }
}

// Draws a table with one person per row, under a heading strip 10 mm high. Two columns are always
// there, the second one for the photo, and each displayed field adds one: three fields on a usable
// width of 190 give five columns of 38.
void Painter::colonnes()
{
    page();
    const double W = m_out.W, H = m_out.H, B = marge(3), L = marge(0), R = marge(1), hb = m_out.hb;
    const int nD = s.vsbNbrPicPDF[1];
    const int nc = 2 + champsAffiches();
    const double wc = (W - L - R) / nc;
    // A row count of 0 would divide by zero; the height becomes 0 and no row is drawn.
    const double rh = nD != 0 ? (H - B - hb - 10) / nD : 0;
    m_out.cellLabel = PDF_Texte_Dimensions(wc, rh);
    ligne(0, hb, W, hb, true);
    ligne(0, H - B, W, H - B, true);
    const QColor black(0, 0, 0);
    rect(L, hb, nc * wc, 10, QColor(255, 255, 255), black);
    for (int i = 1; i <= nc; ++i)
        ligne(L + i * wc, hb, L + i * wc, hb + 10, false, black);
    double y = hb + 10;
    for (int r = 0; r < nD; ++r) {
        for (int c = 0; c < nc; ++c)
            celluleTableau(L + c * wc, y, wc, rh, c == 1);
        y += rh;
    }
}

// The same table turned on its side: persons run across, two fixed rows plus the displayed fields
// run down, and the heading strip is 20 mm wide on the left. The photo is in the second row.
void Painter::rangees()
{
    page();
    const double W = m_out.W, H = m_out.H, B = marge(3), L = marge(0), R = marge(1), hb = m_out.hb;
    const int nA = s.vsbNbrPicPDF[0];
    const int nr = 2 + champsAffiches();
    const double rh = (H - B - hb) / nr;
    const double wc = nA != 0 ? (W - L - R - 20) / nA : 0;
    m_out.cellLabel = PDF_Texte_Dimensions(wc, rh);
    ligne(0, hb, W, hb, true);
    ligne(0, H - B, W, H - B, true);
    const QColor black(0, 0, 0);
    rect(L, hb, 20, nr * rh, QColor(255, 255, 255), black);
    for (int i = 1; i <= nr; ++i)
        ligne(L, hb + i * rh, L + 20, hb + i * rh, false, black);
    for (int r = 0; r < nr; ++r) {
        const double y = hb + r * rh;
        for (int c = 0; c < nA; ++c)
            celluleTableau(L + 20 + c * wc, y, wc, rh, r == 1);
    }
}

} // namespace

// Page sizes in points, width before height, always upright; the caller turns them. An index
// outside the table falls back to entry 4, A4.
QSizeF PDF_Format_Points(int format)
{
    static const double sizes[9][2] = {{2383.95, 3370.42}, {1683.78, 2383.95}, {1190.55, 1683.78},
                                       {841.89, 1190.55},  {595.28, 841.89},   {420.94, 595.28},
                                       {612, 792},         {612, 1008},        {155.91, 240.94}};
    if (format < 0 || format > 8)
        format = 4;
    return QSizeF(sizes[format][0], sizes[format][1]);
}

// The card layouts 6 and 7 ignore the chosen paper and use entry 8. There are 72 points to an inch
// of 25.4 mm, so 595.28 points become 210 mm.
QSizeF PDF_Apercu_FormatPage(const PdfExportSettings &s)
{
    int format = 4;
    if (s.optFormat == 6 || s.optFormat == 7)
        format = 8;
    else if (s.cboFormat >= 0 && s.cboFormat <= 7)
        format = s.cboFormat;
    const QSizeF pt = PDF_Format_Points(format);
    const double w = pt.width() * 25.4 / 72, h = pt.height() * 25.4 / 72;
    return s.portrait() ? QSizeF(w, h) : QSizeF(h, w);
}

QString PDF_Texte_Dimensions(double w, double h)
{
    // Pads the absolute value to three digits and puts the sign in front, so 85 gives "085" and -5
    // gives "-005".
    auto trois = [](double v) {
        const int n = ArrondiPair(v);
        return (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(qAbs(n), 3, 10, QLatin1Char('0'));
    };
    return trois(w) + QStringLiteral(" mm x ") + trois(h) + QStringLiteral(" mm");
}

PdfPreview PDF_Actualiser_Apercu(const PdfPreviewInput &in)
{
    PdfPreview out;
    // This must come before the `Painter` is built, because its constructor dereferences the
    // settings. Here and for a layout outside 0 to 7 the result comes back without shapes and
    // without `drawn` being set here.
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
        p.colonnes();
        break;
    case 5:
        p.rangees();
        break;
    // Only layouts 6 and 7 get here, as the range was checked above.
    default:
        p.carte();
        break;
    }
    return out;
}

} // namespace ombrix::pdfdialog
