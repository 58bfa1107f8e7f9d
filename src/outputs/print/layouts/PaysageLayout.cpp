// PAYSAGE: each cell holds a photo column beside a label column (photo on the right for format 2,
// on the left for 3), under an optional header band one fifth of the cell high (CellHeader).
#include "outputs/print/layouts/CellHeader.h"
#include "outputs/toolkit/CellSplit.h"
#include "outputs/print/layouts/CellLayouts.h"

namespace ombrix::printlayouts {

namespace {

class PaysageDriver : public CellDriver {
public:
    using CellDriver::CellDriver;

protected:
    void prepare() override
    {
        CellDriver::prepare();
        const print::CellSplit split = print::splitCell(cellW, s.tauxPhoto(), s.optFormat == print::FormatLandscapePhotoRight);
        labelW = split.label;
        photoW = split.photo;
        labelOff = split.labelOffset;
        photoOff = split.photoOffset;
        header = std::make_unique<CellHeader>(s, *labels, in.doc, n);
    }

    void divideCell() override
    {
        headerH = s.chkOption[8] == 1 ? 0.2 * cellH : 0;
        bodyH = cellH - headerH;
    }

    void drawEntry(int gridRow, const OrderedEntry &e, const persons::OutputTexts *t) override
    {
        if (!t)
            return;
        placePhoto(gridRow, X + photoOff, Y + headerH, photoW, bodyH);
        printNamesAndFields(*t, labelW, bodyH, X + labelOff, Y + headerH);
        if (headerH > 0)
            header->draw(X, Y, cellW, headerH, e.levels.value(0), pagePrinted);
        if (s.chkOption[4] == 1 && pagePrinted) {
            if (headerH != 0)
                canvas.drawRect(QRectF(X, Y, cellW, headerH), Qt::black);
            canvas.drawRect(QRectF(X, Y, cellW, cellH), Qt::black);
            canvas.drawRect(QRectF(X + labelOff, Y + headerH, labelW, bodyH), Qt::black);
        }
    }

private:
    double labelW = 0, photoW = 0, labelOff = 0, photoOff = 0;
    double headerH = 0, bodyH = 0;
    std::unique_ptr<CellHeader> header;
};

} // namespace

PrintJobResult PRINT_Export_Modele_Paysage(const PrintJobInput &in)
{
    PaysageDriver job(in);
    return job.run();
}

} // namespace ombrix::printlayouts
