/*
 * Supplies the text and picture measures used to lay out the titles, logo and edition box of the
 * PDF pages. Font names are first mapped to the standard PDF names, on which the widths rest;
 * fitLine then shrinks a line until it fits its room. Pictures are sized from a fixed height and
 * their width to height ratio, where 0 marks a picture that can't be used.
 */
#include "pdffurniture/FurnitureText.h"

#include "pdffurniture/CategoryImageIndex.h"

#include "pdf/PdfHelpers.h"
#include "pdf/ZeltPDF.h"
#include "print/PrintText.h"

#include <QDate>
#include <QDomElement>
#include <QFileInfo>
#include <QImageReader>

namespace ombrix::pdffurniture {

QString afmFontName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == u"arial" || n == u"helvetica" || n == u"comic" || n == u"comic sans ms")
        return QStringLiteral("Helvetica");
    if (n == u"times new roman" || n == u"times-roman" || n == u"times")
        return QStringLiteral("Times-Roman");
    if (n == u"courier" || n == u"courier new")
        return QStringLiteral("Courier");
    // An unlisted font keeps its own name and letter case, only trimmed.
    return name.trimmed();
}

// Takes CR, LF or CR LF as one break each. "A\r\nB\n" gives "A", "B" and an empty last line, and
// an empty text gives one empty line, so the list is never empty.
QStringList textLines(const QString &text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || ch == u'\n') {
            lines.append(print::trimBlanks(current));
            current.clear();
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(ch);
        }
    }
    lines.append(print::trimBlanks(current));
    return lines;
}

double measure(ZeltPDF &pdf, const QString &text, const QString &afm, int size)
{
    return pdf.PDFGetStringWidth(print::removeAccents(text), afmFontName(afm), size);
}

// Lowers the size one step at a time and leaves the final font selected in the PDF, ready for
// drawing. At kMinFontSize it stops even if the line is still wider than room, so callers must
// look at width.
int fitLine(const FurnitureContext &c, const QString &line, int size, double room, double &width)
{
    ZeltPDF &pdf = *c.pdf;
    int s = std::max(size, kMinFontSize);
    PDF_Police_Choisie(pdf, c.s->cboFontSel, s, 0);
    width = 0;
    if (line.isEmpty())
        return s;
    width = measure(pdf, line, c.fontName, s);
    while (room < width && s > kMinFontSize) {
        --s;
        PDF_Police_Choisie(pdf, c.s->cboFontSel, s, 0);
        width = measure(pdf, line, c.fontName, s);
    }
    return s;
}

double pictureRatio(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return 0;
    return double(size.width()) / double(size.height());
}

QString sortColumnTitle(const pdfdialog::PdfExportSettings &s, int level)
{
    return s.cboTriListe().value(s.cboTri[size_t(level)]);
}

bool levelHasGroups(const pdfdialog::PdfExportSettings &s, int level)
{
    const int p = s.cboTri[size_t(level)];
    return p >= 3;
}

// A setting of 0 gives a height of 50, and 10 gives 55.
double categoryImageHeight(const pdfdialog::PdfExportSettings &s)
{
    return (s.sldIMAGE_Width / 100.0 + 1.0) * 50.0;
}

// Returns the width of the last picture drawn, or 0 if none was; hc = 50 with a ratio of 1.5 gives
// 75.
double drawCategoryImage(const FurnitureContext &c, const QString &column, const QString &value, double x,
                         double top, double hc)
{
    if (!c.doc && !c.categoryImages)
        return 0;
    // Built from the document only when the context brings no shared index.
    const CategoryImageIndex own = c.categoryImages ? CategoryImageIndex() : CategoryImageIndex(c.doc);
    const CategoryImageIndex &images = c.categoryImages ? *c.categoryImages : own;
    double wc = 0;
    for (const QString &path : images.headerImages(column, value)) {
        const double ratio = images.pictureRatio(path);
        if (ratio > 0) {
            wc = hc * ratio;
            c.pdf->PDFImage(path, x, top, wc, hc, QString());
        }
    }
    return wc;
}

QString editionDate()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Only state 1 counts as ticked. chkCartouche[0] isn't consulted, so the caller decides whether
// the box appears.
QStringList cartoucheLines(const pdfdialog::PdfExportSettings &s, int page, int total, bool placeholder)
{
    static const QString captions[3] = {QStringLiteral("Numéro d'édition : "), QStringLiteral("Emis par : "),
                                        QStringLiteral("Diffusion : ")};
    QStringList lines;
    if (s.chkCartouche[1] == 1) {
        if (placeholder)
            lines << QStringLiteral("Page xx/xx");
        else if (page > total)
            lines << QStringLiteral("Page %1").arg(page);
        else
            lines << QStringLiteral("Page %1/%2").arg(page).arg(total);
    }
    if (s.chkCartouche[2] == 1)
        lines << print::trimBlanks(QStringLiteral("Date édition : ") + editionDate());
    for (int i = 0; i < 3; ++i) {
        const QString text = print::trimBlanks(s.txtCartouche[size_t(i)]);
        if (!text.isEmpty())
            lines << print::trimBlanks(captions[i] + QStringLiteral(" ") + text);
    }
    return lines;
}

} // namespace ombrix::pdffurniture
