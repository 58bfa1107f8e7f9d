/*
 * Holds the measuring, fitting and drawing steps that the furniture pages share, and reads their
 * sort and cartouche settings. Two fonts are at work in fitLine: the dialog's font is set on the
 * writer, while the width comes from the metrics of the context's font name, through measure and
 * afmFontName.
 */
#include "outputs/pdf/furniture/FurnitureText.h"

#include "outputs/toolkit/CategoryImageIndex.h"

#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/toolkit/PrintText.h"

#include <QDomElement>

namespace ombrix::pdffurniture {

// Known names match in any letter case, and a blank one gives Helvetica; an unknown name comes
// back trimmed, with its case kept.
QString afmFontName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == u"arial" || n == u"helvetica" || n == u"comic" || n == u"comic sans ms")
        return QStringLiteral("Helvetica");
    if (n == u"times new roman" || n == u"times-roman" || n == u"times")
        return QStringLiteral("Times-Roman");
    if (n == u"courier" || n == u"courier new")
        return QStringLiteral("Courier");
    return name.trimmed();
}

double measure(ZeltPDF &pdf, const QString &text, const QString &afm, int size)
{
    return pdf.PDFGetStringWidth(print::removeAccents(text), afmFontName(afm), size);
}

int fitLine(const FurnitureContext &c, const QString &line, int size, double room, double &width)
{
    ZeltPDF &pdf = *c.pdf;
    const int start = std::max(size, int(print::kMinFontSize));
    width = 0;
    // The font is set for an empty line too, because callers advance by the writer's text height
    // afterwards.
    if (line.isEmpty()) {
        PDF_Police_Choisie(pdf, c.s->cboFontSel, start, 0);
        return start;
    }
    // Each size tried is also set on the writer, so the fitting changes the current font as it
    // goes.
    const int s = int(print::shrinkToFit(start, 1, room, [&](double points) {
        PDF_Police_Choisie(pdf, c.s->cboFontSel, int(points), 0);
        return measure(pdf, line, c.fontName, int(points));
    }, width));
    return s;
}

QString sortColumnTitle(const pdfdialog::PdfExportSettings &s, int level)
{
    return s.cboTriListe().value(s.cboTri[size_t(level)]);
}

bool levelHasGroups(const pdfdialog::PdfExportSettings &s, int level)
{
    const int p = s.cboTri[size_t(level)];
    // Positions 0 to 2 are no column, the name and the first name.
    return p >= 3;
}

double categoryImageHeight(const pdfdialog::PdfExportSettings &s)
{
    // Slider 0 gives 50, 100 gives 100 and -50 gives 25.
    return (s.sldIMAGE_Width / 100.0 + 1.0) * 50.0;
}

double drawCategoryImage(const FurnitureContext &c, const QString &column, const QString &value, double x,
                         double top, double hc)
{
    if (!c.doc && !c.categoryImages)
        return 0;
    // The document is indexed here only when the context brings no index; `own` must live as long
    // as the reference below.
    const print::CategoryImageIndex own = c.categoryImages ? print::CategoryImageIndex() : print::CategoryImageIndex(c.doc);
    const print::CategoryImageIndex &images = c.categoryImages ? *c.categoryImages : own;
    double wc = 0;
    for (const QString &path : images.headerImages(column, value)) {
        // Pictures without a usable ratio are skipped. With hc 50 and a ratio of 1.5 the image is
        // 75 wide; several images land on the same corner, one over another.
        const double ratio = images.pictureRatio(path);
        if (ratio > 0) {
            wc = hc * ratio;
            c.pdf->PDFImage(path, x, top, wc, hc, QString());
        }
    }
    return wc;
}

QStringList cartoucheLines(const pdfdialog::PdfExportSettings &s, int page, int total, bool placeholder)
{
    print::CartoucheFields f;
    f.pageNumber = s.chkCartouche[1] == 1;
    f.date = s.chkCartouche[2] == 1;
    for (size_t i = 0; i < 3; ++i)
        f.texts[i] = s.txtCartouche[i];
    return print::cartoucheLines(f, page, total, placeholder, QStringLiteral("Date édition : "));
}

} // namespace ombrix::pdffurniture
