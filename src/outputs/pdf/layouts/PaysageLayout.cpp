// PAYSAGE: each cell holds the photo beside the labels, with an optional header band across its
// top (logo and address, or the category image and title of the person's level-1 value).
#include "outputs/pdf/layouts/Layouts.h"

#include "outputs/pdf/layouts/CardBand.h"
#include "outputs/pdf/layouts/CellJob.h"
#include "outputs/pdf/layouts/PhotoSize.h"
#include "outputs/toolkit/CellSplit.h"
#include "platform/grid/FlexGrid.h"

#include <algorithm>

namespace ombrix::pdflayouts {

namespace {

// prepare() fixes the widths and offsets; divideCell() splits the height and needs cellH set
// first. drawCell() and frameLine() only read these results, so the separators match the drawn
// parts.
class PaysageJob : public CellJob {
public:
    using CellJob::CellJob;

protected:
    QString procedure() const override { return QStringLiteral("PDF_Export_Modele_Paysage"); }
    int firstFontSize() const override { return 8; }
    bool clearsLongWordAlert() const override { return true; }
    int bandMode() const override { return 4; }

    void prepare() override
    {
        // The gaps lie between cells only: W 600, margins 20, Sh 10 and three across give (600 -
        // 40 - 20) / 3 = 180.
        cellW = (W - L - R - (across - 1) * Sh) / across;
        const print::CellSplit split = print::splitCell(cellW, s.tauxPhoto(), s.optFormat == 2);
        labelW = split.label;
        photoW = split.photo;
        labelStart = split.labelOffset;
        photoStart = split.photoOffset;
        // The larger offset is the right-hand part's start, whichever of photo and labels stands
        // there.
        separator = std::max(labelStart, photoStart); // where the second part starts
    }

    void divideCell() override
    {
        // A cellH of 200 gives a header of 40 and a body of 160; without the header the body takes
        // all 200.
        headerH = s.chkEntete != 0 ? 0.2 * cellH : 0;
        bodyH = cellH - headerH;
    }

    void drawCell(int row, const OrderedEntry &e, const PersonTexts &t) override
    {
        const QString path = grid.TextMatrix(row, 4).trimmed();
        const PhotoSize photo = cellPhoto(row, t);
        if (photo.present) {
            FittedPhoto f = fitPhoto(photo, photoW, bodyH, 1e300);
            // A photo taller than the page between its margins is reduced in proportion: 400 by
            // 800 with a room of 600 becomes 300 by 600.
            const double room = H - T - B;
            if (room < f.h) {
                f.h = roundEven(room);
                f.w = roundEven(photo.width * room / photo.height);
            }
            const double py = roundEven(photoTop(s.cboAlign[0], y + headerH, bodyH, f.h));
            // Half the spare width goes on each side: a photo 80 wide in a part of 100 starts 10
            // in.
            if (published && photo.drawable)
                pdf->PDFImage(path, x + photoStart + (photoW - f.w) / 2, py, f.w, f.h, photoLink(s, grid, row));
        }
        // Called on unpublished pages too, unlike the drawing of photo, band and frame.
        writeNameAndFields(t, x + labelStart, y + headerH, labelW - 1, bodyH);
        if (headerH > 0 && published) {
            CardBand band{*pdf, labels, s, categoryImages};
            band.draw(x, y, cellW, headerH, e.levels[0], true);
        }
        if (s.chkOption[4] == 1 && published) {
            setFrameLines();
            pdf->PDFDrawRectangle(roundEven(x), roundEven(y), cellW, cellH);
        }
    }

    void frameLine() override
    {
        setFrameLines();
        // A column of 4 gives i from 0 to 2, so three cells get lines; 1 gives none.
        for (int i = 0; i <= column - 2; ++i) {
            const double cx = L + i * (cellW + Sh);
            pdf->PDFDrawLine(roundEven(cx + separator), roundEven(y + headerH), roundEven(cx + separator),
                             roundEven(y + cellH));
            // Without a header headerH is 0, and this line falls on the cell's top edge.
            pdf->PDFDrawLine(roundEven(cx), roundEven(y + headerH), roundEven(cx + cellW), roundEven(y + headerH));
        }
    }

private:
    double labelW = 0, photoW = 0, labelStart = 0, photoStart = 0, separator = 0;
    double headerH = 0, bodyH = 0;
};

} // namespace

PdfJobResult PDF_Export_Modele_Paysage(const PdfJobInput &in)
{
    PaysageJob job(in);
    return job.run();
}

} // namespace ombrix::pdflayouts
