// PORTRAIT: each cell holds a photo band and, above or below it, the label block with the name and
// the chosen field lines.
#include "outputs/pdf/layouts/Layouts.h"

#include "outputs/pdf/layouts/CellJob.h"
#include "outputs/pdf/layouts/PhotoSize.h"
#include "outputs/toolkit/CellSplit.h"
#include "platform/grid/FlexGrid.h"

namespace ombrix::pdflayouts {

namespace {

// Draws a board cell as a photo band and a label block, from the measures that the cell division
// stores. divideCell must therefore run before drawCell and frameLine, which read those heights
// and offsets relative to the cell's top y. Drawing a cell measures the photo, places it, then
// writes the texts and the optional frame of the photo band. The label frames are drawn
// separately, a row at a time.
class PortraitJob : public CellJob {
public:
    using CellJob::CellJob;

protected:
    QString procedure() const override { return QStringLiteral("PDF_Export_Modele_Portrait"); }
    double mmFactor() const override { return 2.83467; }
    int firstFontSize() const override { return 8; }
    bool clearsLongWordAlert() const override { return true; }
    int bandMode() const override { return 1; }

    void divideCell() override
    {
        // optFormat is 0 or 1 for PORTRAIT, and this test picks between the two arrangements.
        const print::CellSplit split = print::splitCell(cellH, s.tauxPhoto(), s.optFormat == 1);
        labelH = split.label;
        photoH = split.photo;
        labelOffset = split.labelOffset;
        photoOffset = split.photoOffset;
    }

    void drawCell(int row, const OrderedEntry &, const PersonTexts &t) override
    {
        const QString path = grid.TextMatrix(row, 4).trimmed();
        const PhotoSize photo = cellPhoto(row, t);
        if (photo.present) {
            const FittedPhoto f = fitPhoto(photo, cellW, photoH, H - T - B);
            const double py = photoTop(s.cboAlign[0], y + photoOffset, photoH, f.h);
            // A picture in another format can be present without being drawable: its band stays
            // blank while the label is still written. The photo is centred across: a width of 60
            // in a cell of 100 starts 20 from the cell's left edge.
            if (published && photo.drawable)
                pdf->PDFImage(path, x + (cellW - f.w) / 2, py, f.w, f.h, photoLink(s, grid, row));
        }
        writeNameAndFields(t, x, y + labelOffset, cellW - 2, labelH);
        if (s.chkOption[4] == 1 && published) {
            setFrameLines();
            // The frame follows the whole band, not the fitted photo, so it is drawn even without
            // a photo.
            pdf->PDFDrawRectangle(x, y + photoOffset, cellW, photoH);
        }
    }

    void frameLine() override
    {
        setFrameLines();
        // column runs one past the last cell framed: with column at 4, j goes from 0 to 2 and
        // three labels are framed.
        for (int j = 0; j <= column - 2; ++j)
            pdf->PDFDrawRectangle(L + j * (cellW + Sh), y + labelOffset, cellW, labelH);
    }

private:
    double labelH = 0, photoH = 0, labelOffset = 0, photoOffset = 0;
};

} // namespace

PdfJobResult PDF_Export_Modele_Portrait(const PdfJobInput &in)
{
    PortraitJob job(in);
    return job.run();
}

} // namespace ombrix::pdflayouts
