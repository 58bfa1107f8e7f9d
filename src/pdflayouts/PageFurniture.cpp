#include "pdflayouts/PageFurniture.h"

#include "print/PageSelection.h"
#include "pdf/ZeltPDF.h"
#include "pdflayouts/PersonTexts.h"
#include "print/PrintText.h"

#include <QDate>
#include <algorithm>

namespace ombrix::pdflayouts {

using print::kSepLine;
using print::kSepList;

bool FurnitureContext::published(int page) const
{
    return PDF_Page_Publiee(pageList, page, allPages, parity);
}

void openFurniturePage(FurnitureContext &c, bool &firstPage)
{
    if (firstPage)
        firstPage = false;
    else
        c.pdf->PDFNewPage();
}

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString linesOf(const QString &text)
{
    QString t = text;
    t.replace(kCrLf, QString(kSepLine));
    t.replace(u'\n', kSepLine);
    return t;
}

// Writes a block of text from y with the label writer (fitted to the width, shrunk to the height).
void writeBlock(FurnitureContext &c, const QString &text, int size, int style, double x, double width, double height,
                double &y)
{
    const QString src = linesOf(text);
    QString fitted = PDF_Ajuste_Texte(*c.pdf, *c.labels, size, style, 0, width, src);
    PDF_Verif_Libelles(*c.pdf, *c.labels, size, style, src, fitted, 0, width, height, x, y);
}

// Text pages of an index: one line per item, new pages as they fill up.
void writeIndexPages(FurnitureContext &c, int &pageCounter, const QString &title, const QList<QPair<QString, QString>> &items)
{
    if (items.isEmpty())
        return;
    ZeltPDF &pdf = *c.pdf;
    const double H = c.dimPage.height();
    const double W = c.dimPage.width();
    const double lineHeight = 14;
    qsizetype i = 0;
    bool firstOfIndex = true;
    while (i < items.size()) {
        ++pageCounter;
        const bool pub = c.published(pageCounter);
        if (pub) {
            bool unused = false;
            openFurniturePage(c, c.firstPage ? *c.firstPage : unused);
        }
        double y = c.top;
        if (pub) {
            pdf.PDFSetTextColor(0);
            pdf.PDFSetFont(0, 14, 2);
            pdf.PDFTextOut(title, c.left, y + 14);
            if (firstOfIndex)
                pdf.PDFSetBookmark(title, 0, 0);
        }
        firstOfIndex = false;
        y += 14 + 2 * lineHeight;
        if (pub)
            pdf.PDFSetFont(0, 10, 0);
        do {
            if (pub) {
                pdf.PDFTextOut(items[i].first, c.left, y);
                const double pw = pdf.PDFGetStringWidth(items[i].second);
                pdf.PDFTextOut(items[i].second, W - c.right - pw, y);
            }
            y += lineHeight;
            ++i;
        } while (i < items.size() && y + lineHeight <= H - c.bottom);
        if (pub)
            pdf.PDFEndPage();
    }
}

// A full-width band of the given colour at y holding a sort value (or "<Non classés>") in white bold.
void drawTitleBand(FurnitureContext &c, double y, double height, quint32 colour, int size, const QString &value)
{
    ZeltPDF &pdf = *c.pdf;
    const double W = c.dimPage.width();
    pdf.PDFSetFill(true);
    pdf.PDFSetDrawColor(colourNumber(colour));
    pdf.PDFSetLineColor(colourNumber(colour));
    pdf.PDFSetDrawMode(2);
    pdf.PDFDrawRectangle(c.left, y, W - c.left - c.right, height);
    pdf.PDFSetDrawMode(0);
    pdf.PDFSetFont(0, size, 2);
    pdf.PDFSetTextColor(16777215);
    pdf.PDFTextOut(value.isEmpty() ? QStringLiteral("<Non classés>") : value, c.left + 4, y + 12);
    pdf.PDFSetTextColor(0);
}
} // namespace

void BasicPageFurniture::PDF_Page_Garde(FurnitureContext &c, int &pageCounter, bool &firstPage)
{
    if (c.s->chkOption[0] != 1)
        return;
    ++pageCounter;
    if (!c.published(pageCounter))
        return;
    openFurniturePage(c, firstPage);
    ZeltPDF &pdf = *c.pdf;
    PDF_PiedPage(c, pageCounter, true);
    const double W = c.dimPage.width();
    const double H = c.dimPage.height();
    pdf.PDFSetTextColor(colourNumber(c.s->picColor[0]));
    double y = H / 3;
    writeBlock(c, c.s->txtTitrePageGarde, 24, 2, c.left, W - c.left - c.right, H / 3, y);
    pdf.PDFSetBookmark(QStringLiteral("Page de garde"), 0, 0);
    pdf.PDFSetBookmark(QStringLiteral("Titre"), 1, H / 3);
    pdf.PDFEndPage();
}

void BasicPageFurniture::PDF_Page_Commentaires(FurnitureContext &c, int &pageCounter, bool &firstPage)
{
    if (print::trimBlanks(c.s->txtCommentaires).isEmpty())
        return;
    ++pageCounter;
    if (!c.published(pageCounter))
        return;
    openFurniturePage(c, firstPage);
    ZeltPDF &pdf = *c.pdf;
    PDF_PiedPage(c, pageCounter, true);
    const double W = c.dimPage.width();
    const double H = c.dimPage.height();
    pdf.PDFSetTextColor(0);
    double y = c.top;
    writeBlock(c, c.s->txtCommentaires, c.s->tailleFont(4), 0, c.left, W - c.left - c.right, H - c.top - c.bottom, y);
    pdf.PDFSetBookmark(QStringLiteral("Commentaires"), 0, 0);
    pdf.PDFEndPage();
}

void BasicPageFurniture::PDF_Entete_Page(FurnitureContext &c, double &y, const QString &, bool published)
{
    const QString title = print::trimBlanks(c.s->txtTitre);
    if (!published || title.isEmpty() || c.s->chkTitre[0] != 1)
        return;
    ZeltPDF &pdf = *c.pdf;
    pdf.PDFSetTextColor(colourNumber(c.s->picColor[0]));
    const double W = c.dimPage.width();
    const double before = y;
    writeBlock(c, title, c.s->tailleFont(0), 2, c.left, W - c.left - c.right, 120, y);
    if (y > before)
        y += c.vspace;
}

void BasicPageFurniture::PDF_PiedPage(FurnitureContext &c, int page, bool published)
{
    const auto &s = *c.s;
    if (s.chkCartouche[0] != 1 || !published)
        return;
    ZeltPDF &pdf = *c.pdf;
    QStringList lines;
    if (s.chkCartouche[1] == 1)
        lines << (page > c.total ? QStringLiteral("Page %1").arg(page) : QStringLiteral("Page %1/%2").arg(page).arg(c.total));
    if (s.chkCartouche[2] == 1)
        lines << QStringLiteral("Date édition : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (lines.isEmpty())
        return;
    pdf.PDFSetFont(0, 6, 0);
    pdf.PDFSetTextColor(0);
    double width = 0;
    for (const QString &l : lines)
        width = std::max(width, pdf.PDFGetStringWidth(l));
    const double x = c.dimPage.width() - c.right - width;
    double y = std::max(8.0, c.top / 2);
    for (const QString &l : lines) {
        pdf.PDFTextOut(l, x, y);
        y += 7;
    }
}

void BasicPageFurniture::PDF_Titre_TRI(FurnitureContext &c, double &y, const QString &value, bool published)
{
    if (!published || c.s->chkTitre[1] != 1)
        return;
    drawTitleBand(c, y, kBandHeight, c.s->picColor[5], 10, value);
    y += kBandHeight;
}

void BasicPageFurniture::PDF_Image_Titre_TRI(FurnitureContext &c, double &y, const QStringList &levels, double &bandHeight)
{
    drawTitleBand(c, y, kBandHeight, c.s->picColor[4], 11, levels.value(0));
    bandHeight = kBandHeight;
    y += kBandHeight;
}

double BasicPageFurniture::PDF_HtTotal_Titres_TRI(FurnitureContext &c, int first, int across, int down, int mode)
{
    const auto &s = *c.s;
    if (!c.plan || first < 0 || first >= c.plan->cells.size())
        return 0;
    const bool groups1 = print::sortLevelGroups(s.cboTri[0]);
    const bool groups2 = print::sortLevelGroups(s.cboTri[1]) && s.chkTri[1] == 1;
    const bool titles = s.chkTitre[1] == 1;
    const int page = c.plan->cells[first].page;
    double total = mode == 2 ? 0 : std::max(0, down - 1) * c.vspace;
    if (groups2 && titles)
        total += kBandHeight; // the level-2 band at the top of the page
    for (qsizetype i = first + 1; i < c.plan->cells.size() && c.plan->cells[i].page == page; ++i) {
        const ListEntry prev = readEntry(c.entries.value(i - 1));
        const ListEntry cur = readEntry(c.entries.value(i));
        const bool change1 = groups1 && prev.levels[0].toLower() != cur.levels[0].toLower();
        const bool change2 = groups2 && (change1 || prev.levels[1].toLower() != cur.levels[1].toLower());
        if (mode == 2) {
            if (change1 && titles)
                total += 2 * c.vspace + kBandHeight + kTableHeader;
            else if (change1 || change2)
                total += c.vspace + kTableHeader;
            if (change2 && titles)
                total += kBandHeight;
        } else if (c.plan->cells[i].startsLine) {
            if (c.plan->cells[i].sortTitleBefore)
                total += kBandHeight + c.vspace;
            if (change2 && titles)
                total += kBandHeight;
        }
    }
    Q_UNUSED(across);
    return total;
}

void BasicPageFurniture::PDF_Index_Categories(FurnitureContext &c, int &pageCounter, const QStringList &index)
{
    if (c.s->chkOption[5] != 1)
        return;
    QList<QPair<QString, QString>> items;
    for (const QString &e : index) {
        const QString value = e.section(kSepList, 0, 0);
        items.append({value.isEmpty() ? QStringLiteral("<Non classés>") : value, e.section(kSepList, 1, 1)});
    }
    writeIndexPages(c, pageCounter, QStringLiteral("Index des catégories"), items);
}

void BasicPageFurniture::PDF_Index_Noms(FurnitureContext &c, int &pageCounter, const QStringList &names)
{
    if (c.s->chkOption[6] != 1)
        return;
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QList<QPair<QString, QString>> items;
    for (const QString &e : sorted) {
        QString label = e.section(kSepList, 1, 1);
        label.replace(kSepLine, u' ');
        items.append({label, e.section(kSepList, 2, 2)});
    }
    writeIndexPages(c, pageCounter, QStringLiteral("Index des noms"), items);
}

} // namespace ombrix::pdflayouts
