// PORTRAIT: each cell holds a photo band and, above or below it, the label band with the name and
// the chosen field lines; the photo's share of the cell height is "Proportion photo/libellés".
#include "outputs/toolkit/CellSplit.h"
#include "outputs/print/layouts/CellLayouts.h"

namespace ombrix::printlayouts {

namespace {

class PortraitDriver : public CellDriver {
public:
    using CellDriver::CellDriver;

protected:
    void divideCell() override
    {
        const print::CellSplit split = print::splitCell(cellH, s.tauxPhoto(), s.optFormat == print::FormatPortraitPhotoBelow);
        labelBand = split.label;
        photoBand = split.photo;
        labelOff = split.labelOffset;
        photoOff = split.photoOffset;
    }

    void drawEntry(int gridRow, const OrderedEntry &, const persons::OutputTexts *t) override
    {
        if (!t)
            return;
        placePhoto(gridRow, X, Y + photoOff, cellW, photoBand);
        if (s.chkOption[4] == 1 && pagePrinted) {
            canvas.drawRect(QRectF(X, Y + photoOff, cellW, photoBand), Qt::black);
            canvas.drawRect(QRectF(X, Y + labelOff, cellW, labelBand), Qt::black);
        }
        printNamesAndFields(*t, cellW, labelBand, X, Y + labelOff);
    }

private:
    double labelBand = 0, photoBand = 0, labelOff = 0, photoOff = 0;
};

} // namespace

PrintJobResult PRINT_Export_Modele_Portrait(const PrintJobInput &in)
{
    PortraitDriver job(in);
    return job.run();
}

} // namespace ombrix::printlayouts
