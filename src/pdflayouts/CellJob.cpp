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
    bool newPage = true;
    bool newLine = false;
    const bool lineOnLevel2 = groups2 && s.chkTri[1] == 1;
    for (int i = 0; i < n; ++i) {
        progress(i, false);
        const ListEntry e = readEntry(in.entries[i]);
        const QString &cur1 = e.levels[0];
        const QString &cur2 = e.levels[1];
        const int row = personRow(e);
        if (row < 0)
            continue;

        if (newLine && !newPage) {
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
        if (newPage) {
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
            newPage = false;
        }

        // The cell.
        const PersonTexts t = textsOf(row, e.valueIndex);
        lstOrdreAlpha.append(nameIndexEntry(t, pageCounter));
        addPageCell(t, cur1, y, false);
        drawCell(row, e, t);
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
        auto lineOrPage = [&] {
            if (line < down) {
                endLine();
                newLine = true;
            } else {
                endPage(false);
                newPage = true;
                newLine = false;
            }
        };
        if (sameLower(next.levels[0], cur1) || !groups1) {
            if (column > across)
                lineOrPage();
            else if (lineOnLevel2 && !sameLower(next.levels[1], cur2))
                lineOrPage();
            else
                newLine = false;
        } else {
            indexCategory(cur1);
            if (cur2 != lastLevel2 && s.chkTri[1] == 1)
                lastLevel2 = cur2;
            if (s.chkTri[0] == 1) {
                endPage(false);
                newPage = true;
                newLine = false;
            } else if (s.chkTitre[1] == 1) {
                if (line < down) {
                    endLine();
                    newLine = true;
                    double yb = y + cellH + Sv;
                    if (published) {
                        double band = 0;
                        furniture->PDF_Image_Titre_TRI(fc, yb, next.levels, band);
                    }
                    y = yb - cellH;
                } else {
                    endPage(false);
                    newPage = true;
                    newLine = false;
                }
            } else if (column > across) {
                lineOrPage();
            } else {
                newLine = false;
            }
        }
    }
}

} // namespace ombrix::pdflayouts
