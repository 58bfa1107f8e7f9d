#pragma once
// The page layouts made of equal cells (PORTRAIT and PAYSAGE): the persons placed cell by cell,
// across then down, with new lines and pages on sort changes, sort-title bands, page headers,
// cartouches and bookmarks. A cell layout divides the cell, draws one cell and frames a line.
#include "outputs/pdf/layouts/ExportJob.h"

namespace ombrix::pdflayouts {

class CellJob : public ExportJob {
public:
    using ExportJob::ExportJob;

protected:
    int planAcross() const override { return across; }
    int planDown() const override { return down; }
    void placeEntries() override;

    // Mode given to the band height of a page (1 PORTRAIT, 4 PAYSAGE).
    virtual int bandMode() const = 0;
    // Splits the page's cell (cellW x cellH) into its parts.
    virtual void divideCell() = 0;
    // Draws the cell of a person at (x, y).
    virtual void drawCell(int row, const OrderedEntry &e, const PersonTexts &t) = 0;
    // Frames the cells of the current line (`column - 1` cells from the left margin).
    virtual void frameLine() = 0;

    // The name blocks, then the field lines when shown, from (left, top) in a label box of the given
    // width and height, in the label colour.
    void writeNameAndFields(const PersonTexts &t, double left, double top, double width, double height);

    double x = 0, y = 0, cellW = 0, cellH = 0;
    int column = 1, line = 1;

private:
    void endLine();
    void endPage(bool lastEntry);
};

} // namespace ombrix::pdflayouts
