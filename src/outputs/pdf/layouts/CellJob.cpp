/*
 * Walks the entries in order and puts each person in the cell the page plan gives it, while x, y,
 * column and line hold the current position. A new page sets the cell size, a new line moves y
 * down, and the derived layout then draws at (x, y) through drawCell. Lines and pages are closed
 * before the next one is opened, because framing and bookmarks still need the old position and the
 * old page's published state.
 */
#include "outputs/pdf/layouts/CellJob.h"
#include "core/routines/BlockCut.h"

namespace ombrix::pdflayouts {

void CellJob::writeNameAndFields(const PersonTexts &t, double left, double top, double width, double height)
{
    const int size = s.fontPoints(1);
    pdf->PDFSetTextColor(colourNumber(s.picColor[1]));
    double cursor = top;
    double nameHeight = 0;
    const bool fields = s.chkSousLabel == 1 && !t.fieldLines.trimmed().isEmpty() && published;
    // When field lines follow, the names are kept from taking the room that pdfValuesFloor asks
    // for them.
    const double nameRoom = fields ? roomBefore(height, pdfValuesFloor(*pdf, labels, 0, t.fieldLines)) : height;
    for (const QString &block : t.nameBlocks) {
        const double start = cursor;
        if (published)
            writeLabel(block, size + 1, 2, width, nameRoom, left, cursor);
        nameHeight = cursor - start;
    }
    if (s.chkSousLabel == 1 && !t.fieldLines.trimmed().isEmpty() && published)
        writeLabel(t.fieldLines, size, 0, width, height - nameHeight, left, cursor, s.chkOption[3] == 1);
}

void CellJob::endLine()
{
    if (s.chkOption[4] == 1 && published)
        frameLine();
}

void CellJob::endPage(bool lastEntry)
{
    endLine();
    pageBookmarks();
    if (!lastEntry && published)
        pdf->PDFEndPage();
}

void CellJob::placeEntries()
{
    // Page and line breaks are the page planner's (`plan`): the printed layouts place their cells
    // by the same plan, so a board prints and exports with every person in the same place. A
    // person missing from the grid keeps an empty cell.
    const bool lineOnLevel2 = groups2 && s.chkTri[1] == 1;
    for (int i = 0; i < n; ++i) {
        progress(i, false);
        const OrderedEntry e = OrderedEntry::read(in.entries[i]);
        const QString &cur1 = e.levels[0];
        const QString &cur2 = e.levels[1];
        const int row = personRow(e);
        const print::PlannedCell &place = plan.cells[i];

        if (place.startsPage) {
            // Must come before startPagePublishing, which changes published and clears the
            // bookmark lists of the page being closed.
            if (i > 0)
                endPage(false);
            startPagePublishing();
            column = 1;
            line = 1;
            indexCategory(cur1);
            x = L;
            startPageFurniture(y, cur1, cur2);
            // The gaps lie only between cells: W = 595, margins of 20, Sh = 5 and 4 across give
            // (595 - 40 - 15) / 4 = 135.
            cellW = (W - L - R - (across - 1) * Sh) / across;
            const double room = H - y - B - furniture->PDF_HtTotal_Titres_TRI(fc, i, across, down, bandMode());
            // The floor of 10 keeps the cell height positive when furniture and bands use up the
            // page.
            cellH = std::max(room, 10.0) / down;
            divideCell();
        } else if (place.startsLine) {
            endLine();
            if (place.sortTitleBefore) {
                // The level-1 band of the new group where the next row would start.
                double yb = y + cellH + Sv;
                groupBand(yb, e);
                // Takes cellH off because the step below adds cellH + Sv: if the band ends at yb =
                // 175, the row starts at 175 + Sv.
                y = yb - cellH;
            }
            x = L;
            y += cellH + Sv;
            column = 1;
            ++line;
            if (lineOnLevel2)
                level2TitleOnChange(y, cur1, cur2);
            indexCategory(cur1);
        }

        if (row >= 0)
            placePerson(row, e, cur1, y, false, [&](const PersonTexts &t) { drawCell(row, e, t); });
        x = L + column * (cellW + Sh);
        ++column;

        // Tested after the cell is drawn, so the current person is complete; the line is framed
        // and the bookmarks written, but the page is not ended here.
        if (cancelRequested()) {
            cancelled = true;
            endLine();
            pageBookmarks();
            return;
        }
        if (i == n - 1) {
            closeLastGroup(cur1, cur2);
            endPage(true);
            return;
        }
        closeGroupBeforeNext(i, cur1, cur2);
    }
}

} // namespace ombrix::pdflayouts
