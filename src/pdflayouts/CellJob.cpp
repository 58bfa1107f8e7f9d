#include "pdflayouts/CellJob.h"

namespace ombrix::pdflayouts {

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
        const ListEntry e = readEntry(in.entries[i]);
        const QString &cur1 = e.levels[0];
        const QString &cur2 = e.levels[1];
        const int row = personRow(e);
        const print::PlannedCell &place = plan.cells[i];

        if (place.startsPage) {
            if (i > 0)
                endPage(false);
            startPagePublishing();
            column = 1;
            line = 1;
            indexCategory(cur1);
            x = L;
            y = T;
            furniture->PDF_Entete_Page(fc, y, cur1, published);
            furniture->PDF_PiedPage(fc, pageCounter, published);
            if (s.chkTri[1] == 1) {
                if (groups2)
                    furniture->PDF_Titre_TRI(fc, y, cur2, published);
                lastLevel2 = cur2;
            }
            cellW = (W - L - R - (across - 1) * Sh) / across;
            const double room = H - y - B - furniture->PDF_HtTotal_Titres_TRI(fc, i, across, down, bandMode());
            cellH = std::max(room, 10.0) / down;
            divideCell();
        } else if (place.startsLine) {
            endLine();
            if (place.sortTitleBefore) {
                // The level-1 band of the new group where the next row would start.
                double yb = y + cellH + Sv;
                if (published) {
                    double band = 0;
                    furniture->PDF_Image_Titre_TRI(fc, yb, e.levels, band);
                }
                y = yb - cellH;
            }
            x = L;
            y += cellH + Sv;
            column = 1;
            ++line;
            if (lineOnLevel2 && (cur2 != lastLevel2 || cur1 != lastLevel1)) {
                furniture->PDF_Titre_TRI(fc, y, cur2, published);
                lastLevel2 = cur2;
            }
            indexCategory(cur1);
        }

        // The cell.
        if (row >= 0) {
            const PersonTexts t = textsOf(row, e.valueIndex);
            lstOrdreAlpha.append(nameIndexEntry(t, pageCounter));
            addPageCell(t, cur1, y, false);
            drawCell(row, e, t);
        }
        x = L + column * (cellW + Sh);
        ++column;

        // What follows the cell.
        if (cancelRequested()) {
            cancelled = true;
            endLine();
            pageBookmarks();
            return;
        }
        if (i == n - 1) {
            indexCategory(cur1);
            if (cur2 != lastLevel2 && s.chkTri[1] == 1)
                lastLevel2 = cur2;
            endPage(true);
            return;
        }
        const ListEntry next = readEntry(in.entries[i + 1]);
        if (groups1 && !sameLower(next.levels[0], cur1)) {
            indexCategory(cur1);
            if (cur2 != lastLevel2 && s.chkTri[1] == 1)
                lastLevel2 = cur2;
        }
    }
}

} // namespace ombrix::pdflayouts
