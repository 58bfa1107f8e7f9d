#include "printdialog/LayoutPreviews.h"

#include "platform/UprightPhoto.h"

#include "platform/ProgramFolder.h"
#include "print/PrintText.h"

#include <QPainter>
#include <cmath>

namespace ombrix::printdialog {

namespace {
const QColor kGuide(200, 200, 200);
const QColor kLabel(200, 200, 200);
const QColor kTableCell(230, 230, 230);
const QString kMark = QStringLiteral("þ");

int shownFieldCount(const PrintSettings &s)
{
    if (s.chkSousLabel != 1)
        return 0;
    int n = 0;
    for (const PrintFieldRow &r : s.flgNameCol)
        if (r.shown == kMark)
            ++n;
    return n;
}

// The silhouette fitted to a box w wide and h high (h capped at `cap` x h), centred across the box
// and placed down by the photo alignment.
void drawSilhouette(print::PrintCanvas &c, const PrintSettings &s, double x, double top, double w, double h,
                    double cap = 1.0)
{
    const QImage &img = previewSilhouette();
    double pw = w;
    double ph = img.height() * w / img.width();
    if (cap * h < ph) {
        ph = cap * h;
        pw = img.width() * ph / img.height();
    }
    const double py = print::alignedTop(s.cboAlign[0], top, h, ph);
    if (pw > 0 && ph > 0)
        c.drawImage(img, QRectF(x + (w - pw) / 2, py, pw, ph));
}

void rowGuides(print::PrintCanvas &c, const print::PageLayoutSettings &page, double y)
{
    c.drawLine({0, y}, {page.paperWidth, y}, kGuide, print::LineStyle::Dot);
}

QString vbStr(double v)
{
    const qint64 r = qint64(print::roundHalfEven(v));
    return r < 0 ? QString::number(r) : QStringLiteral(" ") + QString::number(r);
}

// Formatted "000": at least three digits, halves away from zero.
QString padded(double v)
{
    const qint64 r = qint64(std::round(v));
    return r < 0 ? QStringLiteral("-") + QStringLiteral("%1").arg(-r, 3, 10, QLatin1Char('0'))
                 : QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
}
} // namespace

QString portraitCaption(double width, double height)
{
    return vbStr(width) + QStringLiteral(" mm x ") + vbStr(height) + QStringLiteral(" mm");
}

QString paddedCaption(double width, double height)
{
    return padded(width) + QStringLiteral(" mm x ") + padded(height) + QStringLiteral(" mm");
}

const QImage &previewSilhouette()
{
    static const QImage image = [] {
        const QString file = ProgramFolder::path() + QStringLiteral("silhouette_homme.jpg");
        QImage img = readUprightPhoto(file); // null when it is missing or no picture
        if (img.isNull() || img.width() <= 0 || img.height() <= 0) {
            img = QImage(60, 80, QImage::Format_RGB32);
            img.fill(QColor(235, 235, 235));
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 150, 150));
            p.drawEllipse(QRectF(18, 10, 24, 28));
            p.drawRoundedRect(QRectF(8, 42, 44, 40), 14, 14);
        }
        return img;
    }();
    return image;
}

QString Apercu_PRINT_Modele1(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    const print::CellGrid g = print::previewCellGrid(page, top);
    const int down = std::max(1, s.vsbNbrEtq[1]);
    const int across = std::max(1, s.vsbNbrEtq[0]);
    // Row guides.
    double y = g.top;
    for (int r = 0; r < down; ++r) {
        rowGuides(c, page, y);
        rowGuides(c, page, y + g.cellHeight);
        y += g.cellHeight + g.vSpacing;
    }
    const double labelBand = (1 - s.tauxPhoto() / 100.0) * g.cellHeight;
    const double photoBand = g.cellHeight - labelBand;
    const bool below = s.optFormat == print::FormatPortraitPhotoBelow;
    const double labelOff = below ? 0 : photoBand;
    const double photoOff = below ? labelBand : 0;
    y = g.top;
    for (int r = 0; r < down && y <= page.paperHeight; ++r) {
        double x = g.left;
        for (int k = 0; k < across; ++k) {
            c.fillRect(QRectF(x, y + labelOff, g.cellWidth, labelBand), kLabel);
            drawSilhouette(c, s, x, y + photoOff, g.cellWidth, photoBand);
            if (s.chkOption[4] == 1) {
                c.drawRect(QRectF(x, y + labelOff, g.cellWidth, labelBand), Qt::black);
                c.drawRect(QRectF(x, y + photoOff, g.cellWidth, photoBand), Qt::black);
            }
            x += g.cellWidth + g.hSpacing;
        }
        y += g.cellHeight + g.vSpacing;
    }
    return portraitCaption(g.cellWidth, g.cellHeight);
}

QString Apercu_PRINT_Modele_Paysage(print::PrintCanvas &c, const PrintSettings &s,
                                    const print::PageLayoutSettings &page, const print::PreviewPage &top)
{
    const print::CellGrid g = print::previewCellGrid(page, top);
    const int down = std::max(1, s.vsbNbrEtq[1]);
    const int across = std::max(1, s.vsbNbrEtq[0]);
    const double W = g.cellWidth;
    const double H = g.cellHeight;
    double y = g.top;
    for (int r = 0; r < down; ++r) {
        rowGuides(c, page, y);
        rowGuides(c, page, y + H);
        y += H + g.vSpacing;
    }
    const double labelW = W * (1 - s.tauxPhoto() / 100.0);
    const double photoW = W - labelW;
    const bool photoRight = s.optFormat == print::FormatPaysagePhotoRight;
    const double labelOff = photoRight ? 0 : photoW;
    const double photoOff = photoRight ? labelW : 0;
    const double h = s.chkOption[8] == 1 ? 0.2 * H : 0;
    const bool logo = page.logo.present;
    y = g.top;
    for (int r = 0; r < down && y <= page.paperHeight; ++r) {
        double x = g.left;
        for (int k = 0; k < across; ++k) {
            c.fillRect(QRectF(x + labelOff, y + h, labelW, H - h), kLabel);
            drawSilhouette(c, s, x + photoOff, y + h, photoW, H - h, 0.8);
            if (h != 0) {
                const double L = logo ? std::min(h, W / 4) : 0;
                if (logo) {
                    c.fillRect(QRectF(x, y, L, h), QColor(0, 0, 255));
                    c.drawRect(QRectF(x, y, L, h), QColor(0, 0, 255));
                }
                if (!print::trimBlanks(s.txtAdresse).isEmpty())
                    c.fillRect(QRectF(x + 1.2 * L, y, (W - 1.2 * L) / 2, h / 2), page.addressColor);
            }
            if (s.chkOption[4] == 1) {
                c.drawRect(QRectF(x + labelOff, y + h, labelW, H - h), Qt::black);
                c.drawRect(QRectF(x, y, W, H), Qt::black);
                if (h != 0)
                    c.drawRect(QRectF(x, y, W, h), Qt::black);
            }
            x += W + g.hSpacing;
        }
        y += H + g.vSpacing;
    }
    return paddedCaption(W, H);
}

QString Apercu_PRINT_Modele2(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    const double left = s.vsbMarge[0];
    const double right = s.vsbMarge[1];
    const double bottom = s.vsbMarge[3];
    const double hb = top.cellTop;
    rowGuides(c, page, hb);
    rowGuides(c, page, page.paperHeight - bottom);
    const int C = shownFieldCount(s) + 2;
    const double W = (page.paperWidth - left - right) / C;
    const int rows = std::max(1, s.vsbNbrEtq[1]);
    const double R = (page.paperHeight - bottom - hb - 10) / rows;
    c.fillRect(QRectF(left, hb, C * W, 10), Qt::white);
    c.drawRect(QRectF(left, hb, C * W, 10), Qt::black);
    for (int i = 1; i <= C; ++i)
        c.drawLine({left + i * W, hb}, {left + i * W, hb + 10}, Qt::black);
    if (R > 0) {
        double y = hb + 10;
        for (int r = 0; r < rows; ++r) {
            for (int k = 0; k < C; ++k) {
                const QRectF cell(left + k * W, y, W, R);
                if (k == 1) {
                    drawSilhouette(c, s, cell.x(), y, W, R);
                } else {
                    c.fillRect(cell, kTableCell);
                }
                c.drawRect(cell, Qt::black);
            }
            y += R;
        }
    }
    return paddedCaption(W, R);
}

QString Apercu_PRINT_Modele3(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    const double left = s.vsbMarge[0];
    const double right = s.vsbMarge[1];
    const double bottom = s.vsbMarge[3];
    const double hb = top.cellTop;
    rowGuides(c, page, hb);
    rowGuides(c, page, page.paperHeight - bottom);
    const int n = shownFieldCount(s) + 2;
    const double R = (page.paperHeight - bottom - hb) / n;
    const int A = std::max(1, s.vsbNbrEtq[0]);
    const double W = (page.paperWidth - left - right - 20) / A;
    if (R > 0) {
        c.fillRect(QRectF(left, hb, 20, n * R), Qt::white);
        c.drawRect(QRectF(left, hb, 20, n * R), Qt::black);
        for (int i = 1; i <= n; ++i)
            c.drawLine({left, hb + i * R}, {left + 20, hb + i * R}, Qt::black);
        for (int r = 1; r <= n; ++r) {
            const double y = hb + (r - 1) * R;
            for (int k = 0; k < A && W > 0; ++k) {
                const QRectF cell(left + 20 + k * W, y, W, R);
                if (r == 2)
                    drawSilhouette(c, s, cell.x(), y, W, R);
                else
                    c.fillRect(cell, kTableCell);
                c.drawRect(cell, Qt::black);
            }
        }
    }
    return paddedCaption(W, R);
}

} // namespace ombrix::printdialog
