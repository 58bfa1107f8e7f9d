// PORTRAIT: each cell holds a photo band and, above or below it, the label block with the name and
// the chosen field lines.
#include "pdflayouts/Layouts.h"

#include "pdflayouts/CellJob.h"
#include "pdflayouts/PhotoSize.h"
#include "platform/FlexGrid.h"

namespace ombrix::pdflayouts {

namespace {

// Supplies CellJob with the portrait measures and drawing steps. divideCell sets the four measures
// that drawCell and frameLine read, so it has to run before either of them.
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
        // With a cell 100 high and a photo share of 70, the label gets 30 and the photo 70. The
        // photo height is taken by subtraction, so the two bands fill the cell exactly. Format 1
        // puts the label on top (label at 0, photo at 30); otherwise the photo is at 0 and the
        // label at 70.
        const double share = s.tauxPhoto() / 100.0;
        labelH = (1 - share) * cellH;
        photoH = cellH - labelH;
        if (s.optFormat == 1) {
            labelOffset = 0;
            photoOffset = labelH;
        } else {
            photoOffset = 0;
            labelOffset = photoH;
        }
    }

    void drawCell(int row, const ListEntry &, const PersonTexts &t) override
    {
        const int S = s.tailleFont(1);
        // Photo.
        const QString path = grid.TextMatrix(row, 4).trimmed();
        // The photo is measured even when nothing is published; drawing it also needs a drawable
        // photo.
        const PhotoSize photo = measurePhoto(path);
        if (photo.present) {
            const FittedPhoto f = fitPhoto(photo, cellW, photoH, H - T - B);
            // The vertical alignment works inside the photo band only, hence the offset added to
            // y; horizontally the photo is centred in the cell.
            const double py = photoTop(s.cboAlign[0], y + photoOffset, photoH, f.h);
            if (published && photo.drawable)
                pdf->PDFImage(path, x + (cellW - f.w) / 2, py, f.w, f.h, photoLink(s, grid, row));
        }
        // Name.
        pdf->PDFSetTextColor(colourNumber(s.picColor[1]));
        // One cursor runs through the name blocks and the field lines, so each text starts where
        // the one before it ended.
        double cursor = y + labelOffset;
        double nameHeight = 0;
        for (const QString &block : t.nameBlocks) {
            const double start = cursor;
            if (published)
                writeLabel(block, S + 1, 2, cellW - 2, labelH, x, cursor);
            nameHeight = cursor - start;
        }
        // Field lines.
        if (s.chkSousLabel == 1 && !t.fieldLines.trimmed().isEmpty() && published)
            writeLabel(t.fieldLines, S, 0, cellW - 2, labelH - nameHeight, x, cursor, s.chkOption[3] == 1);
        // Photo frame.
        if (s.chkOption[4] == 1 && published) {
            // Set again before each frame, because the photo and texts drawn in between may use
            // other settings.
            setFrameLines();
            pdf->PDFDrawRectangle(x, y + photoOffset, cellW, photoH);
        }
    }

    void frameLine() override
    {
        setFrameLines();
        // Frames the label blocks of one line, so y must still be that line's top. With column at
        // 4, j runs from 0 to 2 and three blocks are framed; with column at 1 none is.
        for (int j = 0; j <= column - 2; ++j)
            pdf->PDFDrawRectangle(L + j * (cellW + Sh), y + labelOffset, cellW, labelH);
    }

private:
    // Shared by the photo frame and the label frames, so that both have the same colour, style and
    // width.
    void setFrameLines()
    {
        pdf->PDFSetLineColor(colourNumber(s.picColor[2]));
        pdf->PDFSetFill(true);
        pdf->PDFSetLineStyle(0);
        pdf->PDFSetDrawMode(0);
        pdf->PDFSetLineWidth(1);
    }

    // Heights of the two bands and their distances from the top of the cell, all zero until
    // divideCell has run.
    double labelH = 0, photoH = 0, labelOffset = 0, photoOffset = 0;
};

} // namespace

// Serves formats 0 and 1, which differ only in the band order chosen by divideCell.
PdfJobResult PDF_Export_Modele_Portrait(const PdfJobInput &in)
{
    PortraitJob job(in);
    return job.run();
}

} // namespace ombrix::pdflayouts
