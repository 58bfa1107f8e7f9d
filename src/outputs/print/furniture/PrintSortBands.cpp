/*
 * Prints the bands announcing a new sort value and reckons beforehand the height that bands and
 * row gaps take on a page. The reckoning walks the planner's cells and adds up the same band
 * heights that printing will use, so the two sides must change together: bandHeight repeats the
 * line rules of printTitleLines. The measuring functions leave the canvas font on the record they
 * measured.
 */
#include "outputs/print/furniture/PrintSortBands.h"

#include "platform/boxes/MsgBox.h"
#include "outputs/print/furniture/PrintPageHeader.h"
#include "outputs/toolkit/FurnitureText.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintText.h"

#include <algorithm>
#include <exception>

namespace ombrix::printfurniture {

namespace {
// A height, despite the setting's name: 0 gives 15 mm and 20 gives 18 mm, the width following from
// each picture's proportions. The page header computes its category picture with the same formula.
double categoryPictureHeight(const printdialog::PrintSettings &s)
{
    return (s.sldIMAGE_Width / 100.0 + 1) * 15;
}
} // namespace

// The band ends at the lower of its text and its picture. From y 50, with text ending at 57, a 15
// mm picture and a gap of 2, the bottom is 65 and y becomes 67.
void PRINT_Titre_TRI(PrintFurnitureContext &c, double left, double right, double gap, double &y,
                     const QString &value, int fontRecord, bool publish)
{
    const auto &s = *c.s;
    if (s.chkTitre[1] != 1)
        return;
    const QString text = value.isEmpty() ? print::kNonClasses : value;
    const double top = y;
    const double PW = c.paperWidth();
    double Wp = 0, Hp = 0;
    c.applyFont(fontRecord);
    if (s.chkIMAGES_View == 1) {
        // Counted as soon as pictures are ticked, even if none is found for the value, which is
        // also how bandHeight counts it.
        Hp = categoryPictureHeight(s);
        if (c.categoryImages) {
            for (const QString &path : c.categoryImages->headerImages(c.level1Column(), text)) {
                // Decoded at the size it prints.
                const double ratio = c.pictureRatio(path);
                // Loaded even when the page is not printed: the picture's width narrows the text,
                // which can lower its size and so change how far y moves.
                const QImage image = ratio > 0 ? c.picture(path, QSizeF(Hp * ratio, Hp)) : QImage();
                if (image.isNull())
                    continue;
                Wp = Hp * ratio;
                if (publish)
                    c.canvas->drawImage(image, QRectF(left, top, Wp, Hp));
            }
        }
    }
    printTitleLines(c, text, left + Wp, PW - right, y, publish);
    const double bottom = std::max(y, top + Hp);
    if (s.chkTitre[0] == 1 && bottom - top != 0 && publish)
        c.canvas->drawRect(QRectF(QPointF(left, top), QPointF(PW - right - c.offsets.H, bottom)),
                           c.canvas->foreColor());
    y = bottom + gap;
}

// A text height of 5.3 mm gives 6.1, rounded to 6. The font record stays applied, and bandHeight
// relies on that to measure its lines.
double recordLineHeight(PrintFurnitureContext &c, int n)
{
    c.applyFont(n);
    return print::roundHalfEven(c.canvas->textHeight(QStringLiteral("the_TEXT")) + 0.8);
}

double bandHeight(PrintFurnitureContext &c, int n, const QString &value)
{
    double height = recordLineHeight(c, n);
    // The band's own lines, as PRINT_Titre_TRI prints them at the record's size (fitting only
    // makes them smaller): a value of several lines, or lines that are not whole millimetres,
    // never take more than the page kept for them.
    const QStringList pieces = print::cutLines(value.isEmpty() ? print::kNonClasses : value);
    // Starts at 1 for the millimetre printTitleLines adds after the last line. Two lines of 5.4 mm
    // make 11.8, which wins over a rounded line height of 6.
    double lines = 1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        const QString line = last ? pieces[i] : print::trimBlanks(pieces[i]);
        // Inner pieces that are blank take no height, while the last piece counts even when empty,
        // as in printing.
        if (last || !line.isEmpty())
            lines += c.canvas->textHeight(line);
    }
    height = std::max(height, lines);
    const double picture = categoryPictureHeight(*c.s);
    return (c.s->chkIMAGES_View == 1 && picture > height) ? picture : height;
}

double PRINT_HtTotal_Titres_TRI(PrintFurnitureContext &c, int first, int across, int down, double gap, int mode)
{
    Q_UNUSED(across);
    double total = 0;
    try {
        const auto &s = *c.s;
        // A page of a single row has no gap between rows to count, so the result is 0.
        if (!c.plan || first < 0 || first >= c.plan->cells.size() || down <= 1)
            return 0;
        const bool groups1 = print::sortLevelGroups(s.cboTri[0]);
        const bool groups2 = print::sortLevelGroups(s.cboTri[1]) && s.chkTri[1] == 1;
        const bool titles = s.chkTitre[1] == 1;
        const int page = c.plan->cells[first].page;
        // Entries and planned cells are read with the same index, so both lists must keep the same
        // order.
        auto levels = [&](qsizetype i) { return OrderedEntry::read(c.entries.value(i)).levels; };
        auto changes = [&](const QStringList &a, const QStringList &b, bool &c1, bool &c2) {
            c1 = groups1 && a.value(0).toLower() != b.value(0).toLower();
            // A new level-1 value also counts as a level-2 change, even if the level-2 text is the
            // same: going from (A, x) to (B, x) sets c2. Case is ignored.
            c2 = groups2 && (a.value(0).toLower() != b.value(0).toLower() || a.value(1).toLower() != b.value(1).toLower());
        };
        QStringList previous = levels(first);
        qsizetype i = first + 1;
        for (; i < c.plan->cells.size() && c.plan->cells[i].page == page; ++i) {
            const QStringList current = levels(i);
            bool c1 = false, c2 = false;
            changes(previous, current, c1, c2);
            const print::PlannedCell &cell = c.plan->cells[i];
            // The table layout follows changes of value; the others follow the line starts set by
            // the planner.
            if (mode == 2) {
                if (c1 || c2)
                    total += gap + recordLineHeight(c, 1);
                if (c1 && titles)
                    total += bandHeight(c, 4, current.value(0)) + gap;
            } else if (cell.startsLine) {
                // With a gap of 3 and a band of 6, a new line that opens a level-1 value adds 3 +
                // 6 + 3 = 12. The page's first cell is never counted, since the walk starts after
                // it.
                total += gap;
                if (cell.sortTitleBefore && titles)
                    total += bandHeight(c, 4, current.value(0)) + gap;
            }
            if (c2 && titles && (mode == 2 || cell.startsLine))
                total += bandHeight(c, 5, current.value(1)) + gap;
            previous = current;
        }
        // A level-1 change that sends the next value to a new page still counts its gap.
        if (s.chkTri[0] == 1 && groups1 && i < c.plan->cells.size()) {
            // The index now points to the first cell of the next page, compared with the last one
            // of this page.
            bool c1 = false, c2 = false;
            changes(previous, levels(i), c1, c2);
            if (c1)
                total += gap + (mode == 2 ? recordLineHeight(c, 1) : 0);
        }
    } catch (const std::exception &) {
        MsgBox(QStringLiteral("Erreur dans la procédure PRINT_HtTotal_Titres_TRI."), vbCritical);
    }
    return total;
}

} // namespace ombrix::printfurniture
