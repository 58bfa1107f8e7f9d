/*
 * Gives the table layouts their shared captions, person photos, name blocks and header background.
 * The drawing helpers write at the position passed in and leave page placement to the caller.
 */
#include "outputs/pdf/layouts/TableLayouts.h"

#include "platform/grid/FlexGrid.h"

namespace ombrix::pdflayouts {

QStringList TableJob::captions() const
{
    // These two fixed captions are the 2 that RANGEES adds to the shown fields when it counts its
    // rows, so both must change together.
    QStringList out{QStringLiteral("NOM Prénom"), QStringLiteral("Photo")};
    for (int k : shownFields(s))
        out << fieldCaption(s, k);
    return out;
}

void TableJob::placePhoto(int row, const PersonTexts &t, double x, double top, double w, double h)
{
    const QString path = grid.TextMatrix(row, 4).trimmed();
    // Measured before the published test, so the photo is looked at even when nothing is drawn.
    const PhotoSize photo = cellPhoto(row, t);
    if (!photo.present || !photo.drawable || !published)
        return;
    const FittedPhoto f = fitPhoto(photo, w, h, H - T - B);
    const double py = photoTop(s.cboAlign[0], top, h, f.h);
    pdf->PDFImage(path, x + (w - f.w) / 2, py, f.w, f.h, photoLink(s, grid, row));
}

void TableJob::writeNameBlocks(const PersonTexts &t, double x, double top, double width, double height)
{
    pdf->PDFSetTextColor(colourNumber(s.picColor[1]));
    double y = top;
    // The loop does not move y itself: the blocks go one below the other only because writeLabel
    // advances it.
    for (const QString &block : t.nameBlocks)
        writeLabel(block, 10, 2, width, height, x, y);
}

void TableJob::headerBackground(double x, double y, double w, double h)
{
    pdf->PDFSetFill(true);
    pdf->PDFSetDrawColor(kHeaderColour);
    pdf->PDFSetBorder(0);
    pdf->PDFCell(QStringLiteral(" "), x + 2.6, y, w, h);
}

} // namespace ombrix::pdflayouts
