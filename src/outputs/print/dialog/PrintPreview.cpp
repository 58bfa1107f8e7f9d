/*
 * Translates the dialog's settings into the toolkit's page layout, updates the cell size in the
 * print state and draws the preview of the chosen format. The size is computed first, so it is
 * returned even when no picture can be made.
 */
#include "outputs/print/dialog/PrintPreview.h"

#include "outputs/toolkit/PreviewPicture.h"
#include "outputs/print/dialog/LayoutPreviews.h"

namespace ombrix::printdialog {

namespace {
const QString kMark = QStringLiteral("þ");

// Counts the marked rows whatever chkSousLabel says; the layout carries that switch separately in
// showLabels.
int printedFields(const PrintSettings &s)
{
    int n = 0;
    for (const PrintFieldRow &r : s.flgNameCol)
        if (r.shown == kMark)
            ++n;
    return n;
}
} // namespace

print::PageLayoutSettings pageLayoutOf(const PrintSettings &s, const PrintPreviewPictures &pictures)
{
    print::PageLayoutSettings p;
    p.paperWidth = s.paperWidth;
    p.paperHeight = s.paperHeight;
    p.portrait = s.portrait();
    // No selection (-1) is laid out as format 0, so a cell size can still be computed.
    p.format = qMax(0, s.optFormat);
    p.across = s.vsbNbrEtq[0];
    p.down = s.vsbNbrEtq[1];
    // Both arrays use the same order: left, right, top, bottom, vertical, horizontal.
    for (int i = 0; i < 6; ++i)
        p.margins[i] = s.vsbMarge[size_t(i)];
    p.logoInHeader = s.chkLogo[1] != 0;
    p.logo.present = !pictures.logo.isEmpty();
    p.logo.boxWidth = pictures.logo.width();
    p.logo.boxHeight = pictures.logo.height();
    p.logo.sizePosition = s.cboSizeLogo;
    p.address = s.txtAdresse;
    // Red is in the low byte, the reverse of the usual RRGGBB order: 0x0000FF is pure red and
    // 0xFF0000 pure blue.
    p.addressColor = QColor(int(s.fonts[3].color & 0xFF), int((s.fonts[3].color >> 8) & 0xFF),
                            int((s.fonts[3].color >> 16) & 0xFF));
    p.titlePicture.present = !pictures.title.isEmpty();
    p.titlePicture.boxWidth = pictures.title.width();
    p.titlePicture.boxHeight = pictures.title.height();
    p.titlePicture.sizePosition = s.cboPicTitre;
    p.titlePosition = s.optPosTitre;
    p.title = s.txtTitre;
    p.titleColor = QColor(int(s.fonts[0].color & 0xFF), int((s.fonts[0].color >> 8) & 0xFF),
                          int((s.fonts[0].color >> 16) & 0xFF));
    p.showSortTitles = s.chkTitre[1] != 0;
    p.showLabels = s.chkSousLabel != 0;
    p.printedFields = printedFields(s);
    return p;
}

PrintPreview PRINT_Actualiser_Apercu(const PrintSettings &s, const PrintPreviewPictures &pictures,
                                     print::PrintState &state, double zoom)
{
    PrintPreview out;
    const print::PageLayoutSettings page = pageLayoutOf(s, pictures);
    out.cell = print::PRINT_Actualiser_Apercu(state, page);
    // Formats outside 0 to 5 return with a null picture and no layout caption. This also leaves
    // RANGEES as the only value that reaches the default case below.
    if (s.optFormat < 0 || s.optFormat > print::FormatRangees)
        return out;
    print::PreviewPicture picture = print::beginPreviewPicture(page, zoom);
    if (!picture.canvas)
        return out;
    print::PrintCanvas &c = *picture.canvas;
    switch (s.optFormat) {
    case print::FormatPortraitPhotoAbove:
    case print::FormatPortraitPhotoBelow:
        out.layoutCaption = Apercu_PRINT_Modele1(c, s, page, picture.page);
        break;
    case print::FormatLandscapePhotoRight:
    case print::FormatLandscapePhotoLeft:
        out.layoutCaption = Apercu_PRINT_Modele_Paysage(c, s, page, picture.page);
        break;
    case print::FormatColonnes:
        out.layoutCaption = Apercu_PRINT_Modele2(c, s, page, picture.page);
        break;
    default:
        out.layoutCaption = Apercu_PRINT_Modele3(c, s, page, picture.page);
        break;
    }
    // The document is ended before the finished image is taken from the canvas.
    picture.canvas->endDoc();
    out.picture = picture.canvas->image();
    return out;
}

} // namespace ombrix::printdialog
