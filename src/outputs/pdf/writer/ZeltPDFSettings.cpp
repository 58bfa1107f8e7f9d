// ZeltPDF: the document and page settings (viewer, layout, unit, orientation, page formats,
// margins); a value out of its range is told (`setTeller`) and replaced by the default.
#include "outputs/pdf/writer/ZeltPDF.h"

#include "outputs/pdf/writer/PdfFormat.h"

namespace ombrix {

namespace {
// Keeps the document and page settings as plain members. Page sizes go into tables at entry
// m_sizeIndex - 1, after growSizeTables, while the unit scale, margins and viewer choices are
// single values that the next call replaces. Page sizes are in points and the unit scale does not
// touch them. PDFOrientation works on the size already stored, so the format has to be chosen
// before it.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void ZeltPDF::PDFPathConfiguration(const QString &sPathConfig) { m_afmFolder = sPathConfig; }

void ZeltPDF::PDFSetViewerPreferences(qint32 pViewerPref)
{
    m_viewerPrefs = pViewerPref;
    // Tells a preference of 0 from none set at all.
    m_viewerPrefsSet = true;
}

void ZeltPDF::PDFSetZoomMode(qint32 pZoomMode) { m_zoomMode = pZoomMode; }

void ZeltPDF::PDFSetLayoutMode(qint32 pLayoutMode)
{
    if (pLayoutMode < 0 || pLayoutMode > 3) {
        tell(QStringLiteral("Layout incorrect : %1.").arg(pLayoutMode) + kCrLf
                 + QStringLiteral("Layout will be set to simple single page."),
             QStringLiteral("Layout Mode - OMBRIX"));
        pLayoutMode = 0;
    }
    m_layoutMode = pLayoutMode;
}

void ZeltPDF::PDFSetUnit(qint32 str_Unite)
{
    // The scale is points per user unit, from 72 points to an inch of 25.4 mm: 10 mm become 28.35
    // points.
    switch (str_Unite) {
    case 0: m_unitScale = 1; break;
    case 1: m_unitScale = 72.0 / 25.4; break;
    case 2: m_unitScale = 72.0 / 2.54; break;
    default:
        tell(QStringLiteral("Incorrect Unit of Measure : %1.").arg(str_Unite) + kCrLf
                 + QStringLiteral("Using centimeter "),
             QStringLiteral("Error in measurement unit - OMBRIX"));
        m_unitScale = 72.0 / 2.54;
    }
}

QString ZeltPDF::PDFGetUnit() const
{
    // Exact comparison of doubles works because PDFSetUnit stores the very same expressions; any
    // other scale gives an empty string.
    if (m_unitScale == 1.0)
        return QStringLiteral("pt");
    if (m_unitScale == 72.0 / 25.4)
        return QStringLiteral("mm");
    if (m_unitScale == 72.0 / 2.54)
        return QStringLiteral("cm");
    return QString();
}

void ZeltPDF::PDFOrientation(qint32 str_Orientation)
{
    growSizeTables();
    const int i = m_sizeIndex - 1;
    // Both directions round to whole points, so a stored 595.28 by 841.89 becomes 842 by 595 for
    // landscape and 595 by 842 for portrait.
    const double w = double(pdf::roundEven(m_pageWidths[i]));
    const double h = double(pdf::roundEven(m_pageHeights[i]));
    if (str_Orientation == 0) {
        m_pageWidths[i] = h;
        m_pageHeights[i] = w;
        m_pageOrientations[i] = QStringLiteral("l");
        return;
    }
    if (str_Orientation != 1)
        tell(QStringLiteral("Orientation set incorrectly: %1.").arg(str_Orientation) + kCrLf
                 + QStringLiteral("Orientation set to portrait."),
             QStringLiteral("Error in orientation - OMBRIX"));
    m_pageWidths[i] = w;
    m_pageHeights[i] = h;
    m_pageOrientations[i] = QStringLiteral("p");
}

std::pair<double, double> ZeltPDF::formatSize(qint32 str_FormatPage)
{
    static const double formats[9][2] = {{2383.95, 3370.42}, {1683.78, 2383.95}, {1190.55, 1683.78},
                                         {841.89, 1190.55},  {595.28, 841.89},   {420.94, 595.28},
                                         {612, 792},         {612, 1008},        {155.91, 240.94}};
    // Falls back to A4 without a notice, so PDFFormatPage checks the range itself first.
    const int f = str_FormatPage < 0 || str_FormatPage > 8 ? 4 : str_FormatPage;
    return {formats[f][0], formats[f][1]};
}

void ZeltPDF::PDFFormatPage(qint32 str_FormatPage)
{
    if (str_FormatPage < 0 || str_FormatPage > 8) {
        tell(QStringLiteral("Format page set incorrectly : %1.").arg(str_FormatPage) + kCrLf
                 + QStringLiteral("Format page set to A4."),
             QStringLiteral("Format Page - OMBRIX"));
        str_FormatPage = 4;
    }
    const auto [width, height] = formatSize(str_FormatPage);
    // Two doubles select the other overload, which stores the size.
    PDFFormatPage(width, height);
}

void ZeltPDF::PDFFormatPage(double width, double height)
{
    growSizeTables();
    m_pageWidths[m_sizeIndex - 1] = width;
    m_pageHeights[m_sizeIndex - 1] = height;
}

// -1 stands for an empty content table, so callers must test for it before using the result as a
// count.
int ZeltPDF::PDFNbPage() const { return m_contentTableEmpty ? -1 : int(m_contentObjectNumbers.size()); }

void ZeltPDF::PDFPageHeight(double in_PageHeight)
{
    growSizeTables();
    m_pageHeights[m_sizeIndex - 1] = in_PageHeight;
}

void ZeltPDF::PDFPageWidth(double in_PageWidth)
{
    growSizeTables();
    m_pageWidths[m_sizeIndex - 1] = in_PageWidth;
}

void ZeltPDF::PDFSetLeftMargin(double v) { m_leftMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetRightMargin(double v) { m_rightMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetTopMargin(double v) { m_topMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetBottomMargin(double v) { m_bottomMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetCellMargin(double v) { m_cellMargin = pdf::cint16(v); }

void ZeltPDF::PDFSetMargins(int left, int top, int right, int bottom)
{
    m_leftMargin = left;
    m_topMargin = top;
    // -1 means not given: PDFSetMargins(10, 20, -1, -1) sets the right margin to 10 and the bottom
    // one to 20.
    m_rightMargin = right == -1 ? left : right;
    m_bottomMargin = bottom == -1 ? top : bottom;
}

// The returned integer loses the fraction of the position, so it is no exact way to save and
// restore it.
int ZeltPDF::PDFGetX() const { return pdf::cint16(m_curX); }
int ZeltPDF::PDFGetY() const { return pdf::cint16(m_curY); }

} // namespace ombrix
