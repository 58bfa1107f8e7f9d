/*
 * Sizes the cells of the layouts that repeat one cell over a page. The width is settled once for
 * the job and the height again at each page start, and both go into the shared print state, where
 * the default line break reads the height. A derived layout then splits the cell and draws its
 * parts from X and Y.
 */
#include "outputs/print/layouts/CellLayouts.h"
#include "core/routines/BlockCut.h"
#include "outputs/toolkit/PrintText.h"

#include "outputs/toolkit/CellGeometry.h"
#include "outputs/print/dialog/PrintPreview.h"

namespace ombrix::printlayouts {

double printCellWidth(const printdialog::PrintSettings &s)
{
    return print::computeCellSize(printdialog::pageLayoutOf(s, {})).width;
}

void CellDriver::printNamesAndFields(const persons::OutputTexts &t, double width, double height, double x, double top)
{
    double y = top;
    const bool fields = s.chkSousLabel == 1 && pagePrinted && !print::trimBlanks(t.fieldLines).isEmpty();
    // Printing the names moves y down, so the field lines get what is left: with a height of 100
    // and names ending 30 below top, they have 70.
    printNames(t, width, fields ? roomBefore(height, print::printValuesFloor(*labels, 2, t.fieldLines)) : height, x, y);
    if (s.chkSousLabel == 1)
        printBlock(2, t.fieldLines, width, height - (y - top), x, y, s.chkOption[3] == 1);
}

QString CellDriver::refusal() const
{
    return print::validatePageLayout(printdialog::pageLayoutOf(s, {}));
}

void CellDriver::prepare()
{
    cellW = printCellWidth(s);
    state().Largeur_Case = cellW;
}

void CellDriver::pageGeometry(int i)
{
    const double titles = furniture->PRINT_HtTotal_Titres_TRI(fc, i, across, down, m[4], 0);
    // The vertical offset is taken back out of Y and m[3], so aligning the printer moves the cells
    // without changing their height.
    cellH = print::printedCellHeight(paperHeight(), Y - offV, m[3] + offV, titles, down);
    state().Hauteur_Case = cellH;
    divideCell();
}

void CellDriver::advance()
{
    // X is worked out from the margin, not added up. As column starts at 1 on a line, the first
    // advance gives the left edge of the second cell.
    X = m[0] + column * (cellW + m[5]);
    ++column;
}

} // namespace ombrix::printlayouts
