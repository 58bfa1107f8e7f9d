/*
 * Lays out the index of persons and the index of the first sort column, one line per entry with
 * its page number. Entries are strings cut at kSepList, and IndexPage carries the vertical
 * position from one line to the next. Pages outside the selection are laid out as well, without
 * drawing, so breaks and page numbers do not depend on what is printed. A page must be begun
 * before headings or entries are added.
 */
#include "outputs/print/furniture/PrintIndexes.h"

#include "outputs/print/furniture/PrintPageHeader.h"
#include "outputs/toolkit/FurnitureText.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintText.h"

namespace ombrix::printfurniture {

namespace {

const print::CanvasFont kHeadingFont{QStringLiteral("Tahoma"), 12, false, false};
const print::CanvasFont kEntryFont{QStringLiteral("Tahoma"), 8, false, false};

// One index page being laid out: what draws happens on printed pages only, the measures and the
// moves on every page.
struct IndexPage {
    IndexPage(PrintFurnitureContext &context, QString heading, bool &first)
        : c(context), canvas(*context.canvas), title(std::move(heading)), firstPage(first)
    {
    }
    PrintFurnitureContext &c;
    print::PrintCanvas &canvas;
    QString title;
    // A reference to the caller's flag, so the first sheet used here is also known to whatever the
    // job prints next.
    bool &firstPage;
    bool published = false;
    double y = 0;

    // Used for the first page and for each continuation. y returns to the top edge, and the
    // header, which takes y by reference, is called even for an unprinted page.
    void begin(int &page)
    {
        ++page;
        published = c.published(page);
        beginPrinterPage(c, published, firstPage);
        y = c.topEdge();
        PRINT_Entete_Page(c, title, y, 1, 0, published);
        if (published)
            PRINT_PiedPage(c, page, c.total);
    }
    // Tested after an entry is placed. With 297 mm paper and a 10 mm allowance the limit is 287:
    // at y = 287 one more line is taken, at 287.1 the page is full.
    bool full() const { return c.paperHeight() - c.bottomAllowance() < y; }
    void text(const QString &t, double x)
    {
        if (published)
            printAt(canvas, x, y, t);
    }
    // A heading centred on the paper width.
    void heading(const QString &t)
    {
        // The font is set before measuring, since both the centring and the advance depend on it.
        canvas.setFont(kHeadingFont);
        canvas.setForeColor(Qt::black);
        y += 5;
        text(t, (c.paperWidth() - canvas.textWidth(t)) / 2);
        y += canvas.textHeight(t);
    }
    // An entry line: the text, "p.<page>" in the right column and the leader line between.
    void entry(const QString &label, const QString &pageNumber)
    {
        canvas.setFont(kEntryFont);
        canvas.setForeColor(Qt::black);
        text(label, c.leftEdge());
        // The column is placed by the width of a sample text, so all page numbers start at the
        // same x whatever their digits.
        const double xPage = c.paperWidth() - canvas.textWidth(QStringLiteral("p.xx")) - c.rightAllowance();
        const QString pageText = QStringLiteral("p.") + pageNumber;
        text(pageText, xPage);
        const double th = canvas.textHeight(pageText);
        // Two steps of 0.6 put the leader at 60 % of the text height and make the entry 1.2
        // heights tall: for 3 mm text, the leader is at 1.8 and the next line at 3.6.
        y += 0.6 * th;
        const double from = c.leftEdge() + canvas.textWidth(label) + 2;
        // The leader keeps 2 mm from both texts. A label ending at 150 with the page column at 180
        // gets a line from 152 to 178, and a label leaving no room gets none.
        if (published && from < xPage - 2)
            canvas.drawLine(QPointF(from, y), QPointF(xPage - 2, y), Qt::black);
        y += 0.6 * th;
    }
};

} // namespace

// Groups the names under their initials. A ticked index takes a page even when the list is empty.
void PRINT_Index_Noms(PrintFurnitureContext &c, int &page, bool &firstPage, const QStringList &entries)
{
    if (c.s->chkOption[6] != 1)
        return;
    const QStringList list = print::sortedNameEntries(entries);
    const int n = int(list.size());
    IndexPage p(c, QStringLiteral("INDEX des personnes"), firstPage);
    p.begin(page);
    QString letter;
    print::IndexProgress progress(n, QStringLiteral("Création de l'index des noms ..."));
    for (int i = 0; i < n; ++i) {
        progress.step(i);
        // Field 0 is the sort key, field 1 the name, and the rest from field 2 on is the page
        // text.
        const QString name = list[i].section(print::kSepList, 1, 1);
        const QString pageNumber = list[i].section(print::kSepList, 2);
        const QString initial = print::indexInitial(name);
        if (initial != letter) {
            letter = initial;
            c.canvas->setFont(kHeadingFont);
            // Asks for 2.8 heading heights, so that a letter is not left alone at the foot of a
            // page. With 5 mm text that is 14 mm: under a limit of 287, a heading still fits at y
            // = 273. The heading font is set above because this measure uses it.
            if (c.paperHeight() - c.bottomAllowance() < p.y + 2.8 * c.canvas->textHeight(name))
                p.begin(page);
            p.heading(letter);
        }
        p.entry(name, pageNumber);
        // The last entry opens no new page, which would otherwise carry only a header.
        if (p.full() && i < n - 1) {
            p.begin(page);
            // The letter goes on: its heading again, unless the next name's sort key begins
            // with another character.
            if (list[i + 1].left(1).toUpper() == letter)
                p.heading(letter + QStringLiteral(" (suite)"));
        }
    }
}

// Keeps the order in which the entries arrive, without sorting or group headings.
void PRINT_Index_Categories(PrintFurnitureContext &c, int &page, bool &firstPage, const QStringList &entries)
{
    if (c.s->chkOption[5] != 1)
        return;
    const QString column = print::trimBlanks(c.level1Column());
    const int n = int(entries.size());
    IndexPage p(c, QStringLiteral("INDEX ") + column, firstPage);
    auto begin = [&] {
        p.begin(page);
        c.canvas->setForeColor(Qt::black);
        // Added after p.begin, which resets y, to leave 5 mm under the header on each page.
        p.y += 5;
    };
    begin();
    print::IndexProgress progress(n, QStringLiteral("Création de l'index ") + column + QStringLiteral(" ..."));
    for (int i = 0; i < n; ++i) {
        progress.step(i);
        // These entries have no sort key: field 0 is the value and the rest is the page text.
        const QString value = entries[i].section(print::kSepList, 0, 0);
        const QString pageNumber = entries[i].section(print::kSepList, 1);
        // Entries with an empty value are listed under the kNonClasses label, so the line is not
        // left without text.
        p.entry(value.isEmpty() ? print::kNonClasses : value, pageNumber);
        if (p.full() && i < n - 1)
            begin();
    }
}

} // namespace ombrix::printfurniture
