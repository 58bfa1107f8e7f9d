#pragma once
// The top of a printed page: the company logo with the address beside it, the title picture, the
// title lines, the page's category line (with its category picture) or an index page's heading,
// an optional frame around them, and the edition cartouche in the top-right corner of the
// printable area.
#include "outputs/print/furniture/PrintFurnitureContext.h"

namespace ombrix::printfurniture {

// Draws the header of a printed page and writes into `bodyTop` the y (mm) where the body may begin.
// `category`: the page's level-1 sort value on pages of cells ("<Non classés>" when empty), the
// index's heading on index pages, "" on cover and comments pages. `furniture` is 1 on index, cover
// and comments pages, `cover` 1 on the cover page. A page that is not printed (`publish` false)
// gets nothing and `bodyTop` keeps its value.
void PRINT_Entete_Page(PrintFurnitureContext &c, const QString &category, double &bodyTop, int furniture, int cover,
                       bool publish);

// The edition cartouche of a printed page (callers call it for printed pages only): the page
// number and count, the edition date and the edition texts, in Tahoma 6, black, each line
// right-aligned on the printable width from the top of the printable area.
void PRINT_PiedPage(PrintFurnitureContext &c, int page, int count);

// The cartouche lines of the snapshot (the header measures them with `placeholder`).
QStringList printCartoucheLines(const printdialog::PrintSettings &s, int page, int count, bool placeholder);

// Prints the pieces of a title or band text from `y`, which moves below them: every piece but the
// last is trimmed and skipped when empty, the last is printed as it is, even when empty, and adds
// 1 mm more. Each line is fitted between `left` and `right` (the size lowered by half a point,
// never below 1 point, and kept for the following lines) and placed by the title position: 1 mm
// after `left`, centred between the two, or ending 1 mm before `right`. Nothing is drawn unless
// `draw`.
void printTitleLines(PrintFurnitureContext &c, const QString &text, double left, double right, double &y, bool draw);

} // namespace ombrix::printfurniture
