#pragma once
// The person grid printed as a plain ruled table: its first five columns (name, first name, the two
// next columns and the photo path) on landscape pages, the title row in bold at the top of every
// page, the edition date and the page number at the foot of each page. The table is laid out in
// twips from the grid's column widths; across, the five columns are stretched or shrunk to the
// page's width, while the texts keep the grid font's own size.
#include "outputs/toolkit/PrintCanvas.h"

#include <QDate>
#include <QString>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::print {

struct GridPrintout {
    int pages = 0;    // pages drawn
    QString failure;  // why the printer failed, empty when it did not
};

// Draws the whole grid on `target` (one document, a new sheet for each further page), with the
// table's top-left corner at (`left`, `top`) twips, in the grid's font. The caller ends the document.
GridPrintout Imprimer_Grille(PrintCanvas &target, const FlexGridModel &grid, double left, double top,
                             const CanvasFont &gridFont, const QDate &today = QDate::currentDate());

// The text shortened, one character at a time from its end, until its width on the target (mm) is
// no more than `widthMm`. No ellipsis is added.
QString Tronquer_Texte_Colonne(const PrintCanvas &target, const QString &text, double widthMm);

} // namespace ombrix::print
