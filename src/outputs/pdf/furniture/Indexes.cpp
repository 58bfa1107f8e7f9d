/*
 * Lays out index pages line by line: a page record is started, lines are added while its vertical
 * position moves down, and it is ended once that position passes the bottom margin. Both builders
 * run this cycle over their entries, one adding letter headings, the other a small gap under the
 * header. The page selection mutes drawing only: numbering, font changes and line advance go on
 * for a page left out. Each start needs one matching end, which on a written page sets the
 * bookmark and closes the page.
 */
#include "outputs/pdf/furniture/Indexes.h"

#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/pdf/furniture/PageHeader.h"
#include "outputs/toolkit/PrintText.h"


namespace ombrix::pdffurniture {

namespace {

// One index page being laid out.
struct IndexPage {
    IndexPage(FurnitureContext &context, const QString &indexTitle) : c(context), title(indexTitle) {}
    FurnitureContext &c;
    QString title;
    bool published = false;
    double y = 0;
    QString first;

    // The number is taken before the selection is tested, so a page left out still uses one.
    void start(int &Num_Page)
    {
        ++Num_Page;
        published = PDF_Page_A_Publier(c, Num_Page);
        if (published) {
            // The first index page uses the page the writer opened when nothing was written on it.
            if (c.firstPage && *c.firstPage)
                *c.firstPage = false;
            else
                c.pdf->PDFNewPage();
        }
        y = c.top;
        PDF_Entete_Page(c, y, title, 1, 0, published);
        PDF_PiedPage(c, Num_Page, c.total, published);
    }
    // Acts only if start() opened a page; otherwise PDFEndPage would have nothing to close.
    void end(const QString &last)
    {
        if (!published)
            return;
        c.pdf->PDFSetBookmark(title + QStringLiteral(" : de ") + first + QStringLiteral(" à ") + last, 0, 0);
        c.pdf->PDFEndPage();
    }
    void font(int size) { PDF_Police_Choisie(*c.pdf, c.s->cboFontSel, size, 0); }
    // Measures at the font last set, so font() must come first. Accents are dropped for the
    // measure, not for the text drawn.
    double width(const QString &text) { return c.pdf->PDFGetStringWidth(print::removeAccents(text)); }
    void text(const QString &t, double x)
    {
        if (published)
            c.pdf->PDFTextOut(t, x, y);
    }

    // One entry line: the text, the leader and the page reference.
    void entryLine(const QString &label, const QString &page)
    {
        ZeltPDF &pdf = *c.pdf;
        pdf.PDFSetTextColor(0);
        font(8);
        text(label, c.left);
        const double xEnd = c.left + width(label);
        const double xRef = c.pageDims.width() - width(QStringLiteral("p.xx")) - c.right;
        text(QStringLiteral("p.") + page, xRef);
        if (published) {
            pdf.PDFSetLineStyle(0);
            pdf.PDFSetLineColor(QStringLiteral("#C8C8C8"));
            pdf.PDFDrawLine(xEnd + 2, y, xRef - 2, y);
        }
        // Moves on muted pages too, since full() ends a page from y alone. With a text height of
        // 10 the next baseline is 12 lower.
        y += 1.2 * pdf.PDFTextHeight();
    }

    // A letter heading, centred on the page width.
    void heading(const QString &letter)
    {
        ZeltPDF &pdf = *c.pdf;
        pdf.PDFSetTextColor(0);
        font(16);
        y += pdf.PDFTextHeight();
        text(letter, (c.pageDims.width() - width(letter)) / 2);
        y += 0.5 * pdf.PDFTextHeight();
    }

    // Tested after a line is added, when y is already the next baseline.
    bool full() const { return y > c.pageDims.height() - c.bottom; }
};

} // namespace

void PDF_Index_Noms(FurnitureContext &c, int &Num_Page, const QStringList &entries)
{
    if (c.s->chkOption[6] != 1)
        return;
    const QStringList list = sortedNameEntries(entries);
    const int n = int(list.size());
    IndexPage page(c, QStringLiteral("INDEX des personnes"));
    // Started before the loop, so an empty list still takes one page number.
    page.start(Num_Page);
    c.pdf->PDFSetTextColor(0);
    QString letter;
    QString last;
    bool ended = false;
    print::IndexProgress progress(n, QStringLiteral("Création de l'index des noms ..."));
    auto displayOf = [&](int i) { return list[i].section(print::kSepList, 1, 1); };
    for (int i = 0; i < n; ++i) {
        progress.step(i);
        const QString name = displayOf(i);
        const QString pageNumber = list[i].section(print::kSepList, 2);
        const QString initial = print::indexInitial(name);
        if (page.first.isEmpty())
            page.first = name;
        if (initial != letter) {
            letter = initial;
            // Needs 2.8 heights of the font last set: with a height of 10 and the limit at 800, a
            // y above 772 sends the heading to a new page.
            if (page.y + 2.8 * c.pdf->PDFTextHeight() > c.pageDims.height() - c.bottom) {
                page.end(last);
                page.start(Num_Page);
                // Overwrites the value kept for the old page, because this entry now opens the new
                // one.
                page.first = name;
            }
            page.heading(letter);
        }
        page.entryLine(name, pageNumber);
        last = name;
        if (page.full()) {
            page.end(last);
            if (i == n - 1) {
                // The page is already closed; the flag prevents a second end() after the loop, and
                // leaving here avoids starting a page with no entries.
                ended = true;
                break;
            }
            page.start(Num_Page);
            page.first.clear();
            // Reading entry i + 1 is valid because the last index left the loop above. `letter` is
            // unchanged, so the next pass adds no second heading.
            if (print::indexInitial(displayOf(i + 1)) == letter)
                page.heading(letter + QStringLiteral(" (suite)"));
        }
    }
    if (!ended)
        page.end(last);
}

void PDF_Index_Categories(FurnitureContext &c, int &Num_Page, const QStringList &entries)
{
    const auto &s = *c.s;
    if (s.chkOption[5] != 1)
        return;
    const QString column = print::trimBlanks(sortColumnTitle(s, 0));
    IndexPage page(c, QStringLiteral("INDEX ") + column);
    // Tries the first page's number ahead of start(). If it is left out, the number stays used;
    // otherwise it is given back because start() counts it again: 7 goes to 8, back to 7, then to
    // 8.
    ++Num_Page;
    if (!PDF_Page_A_Publier(c, Num_Page))
        return;
    --Num_Page;
    const int n = int(entries.size());
    page.start(Num_Page);
    auto topGap = [&] {
        page.font(10);
        page.y += c.pdf->PDFTextHeight();
    };
    c.pdf->PDFSetTextColor(0);
    topGap();
    print::IndexProgress progress(n, QStringLiteral("Création de l'index ") + column + QStringLiteral(" ..."));
    QString last;
    bool ended = false;
    for (int i = 0; i < n; ++i) {
        progress.step(i);
        const QString value = entries[i].section(print::kSepList, 0, 0);
        const QString pageNumber = entries[i].section(print::kSepList, 1);
        QString shown = value;
        shown.replace(print::kSepLine, u' ');
        if (page.first.isEmpty())
            page.first = shown;
        page.entryLine(value.isEmpty() ? kNonClasses : value, pageNumber);
        last = shown;
        if (page.full()) {
            page.end(last);
            page.first.clear();
            if (i == n - 1) {
                ended = true;
                break;
            }
            page.start(Num_Page);
            topGap();
        }
    }
    if (!ended)
        page.end(last);
}

} // namespace ombrix::pdffurniture
