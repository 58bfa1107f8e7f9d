/*
 * Converts the print settings into a page layout and paints a simplified page picture made of
 * coloured blocks. PRINT_Actualiser_Apercu takes the layout from pageLayoutOf, updates the print
 * state with it, opens a picture canvas and then draws either a grid of cells or one table,
 * depending on the format. The canvas is closed before its image is taken. The cell size is
 * returned in every case, the picture only when the format is known and a canvas could be opened.
 */
#include "printdialog/PrintPreview.h"

#include "print/PreviewPicture.h"

namespace ombrix::printdialog {

namespace {
const QColor kCell(120, 120, 120);
const QColor kPhoto(200, 210, 225);
const QColor kText(230, 230, 230);

// Counts the ticks whatever chkSousLabel says; that setting travels separately, as showLabels.
int printedFields(const PrintSettings &s)
{
    int n = 0;
    for (const PrintFieldRow &r : s.flgNameCol)
        if (r.shown == QStringLiteral("þ"))
            ++n;
    return n;
}

// One cell of the portrait and landscape layouts: its outline, the photo area (the photo's share
// of the cell's height or width, on the side the layout puts it) and the label area.
void drawCell(print::PrintCanvas &c, const QRectF &cell, const PrintSettings &s)
{
    c.drawRect(cell, kCell);
    const double share = s.tauxPhoto() / 100.0;
    QRectF photo = cell;
    QRectF text = cell;
    // Photo and text both start as the whole cell and are cut at a common edge, so together they
    // fill it. For a cell 100 high and a share of 60 %, photo above gives 0 to 60 and text 60 to
    // 100; photo below gives text 0 to 40 and photo 40 to 100.
    switch (s.optFormat) {
    case print::FormatPortraitPhotoAbove:
        photo.setHeight(cell.height() * share);
        text.setTop(photo.bottom());
        break;
    case print::FormatPortraitPhotoBelow:
        // setTop moves one edge and leaves the opposite one in place, so the photo stays against
        // the cell's bottom. setLeft does the same for the right side further down.
        photo.setTop(cell.bottom() - cell.height() * share);
        text.setBottom(photo.top());
        break;
    case print::FormatPaysagePhotoRight:
        photo.setLeft(cell.right() - cell.width() * share);
        text.setRight(photo.left());
        break;
    default:
        photo.setWidth(cell.width() * share);
        text.setLeft(photo.right());
        break;
    }
    // The insets keep the fills off the outline drawn before them.
    c.fillRect(photo.adjusted(0.5, 0.5, -0.5, -0.5), kPhoto);
    c.fillRect(text.adjusted(1, 1, -1, -1), kText);
}

// The table layouts: COLONNES gives each person a line of cells (one per printed field plus the
// photo), RANGEES each person a column.
void drawTable(print::PrintCanvas &c, const print::PageLayoutSettings &page, double top, const PrintSettings &s)
{
    const double left = page.margins[print::MarginLeft];
    const double right = page.paperWidth - page.margins[print::MarginRight];
    const double bottom = page.paperHeight - page.margins[print::MarginBottom];
    // Margins that use up the paper leave nothing to divide, so no table is drawn rather than one
    // with negative cells.
    if (right <= left || bottom <= top)
        return;
    const int fields = qMax(1, printedFields(s) + 1);
    const bool colonnes = s.optFormat == print::FormatColonnes;
    // The two table formats swap the roles of lines and columns. With 3 ticked fields there are 4
    // cells per person: COLONNES with 5 persons down gives 5 lines of 4 columns, RANGEES with 2
    // across gives 4 lines of 2 columns.
    const int lines = colonnes ? qMax(1, s.vsbNbrEtq[1]) : fields;
    const int columns = colonnes ? fields : qMax(1, s.vsbNbrEtq[0]);
    const double w = (right - left) / columns;
    const double h = (bottom - top) / lines;
    for (int l = 0; l < lines; ++l)
        for (int k = 0; k < columns; ++k) {
            const QRectF cell(left + k * w, top + l * h, w, h);
            c.drawRect(cell, kCell);
            const bool photoCell = colonnes ? k == 0 : l == 0;
            c.fillRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), photoCell ? kPhoto : kText);
        }
}
} // namespace

print::PageLayoutSettings pageLayoutOf(const PrintSettings &s, const PrintPreviewPictures &pictures)
{
    print::PageLayoutSettings p;
    p.paperWidth = s.largeurPapier;
    p.paperHeight = s.hauteurPapier;
    p.portrait = s.portrait();
    // A negative format, meaning none chosen, is passed on as 0. PRINT_Actualiser_Apercu therefore
    // tests the setting itself, not this copy, before it draws.
    p.format = qMax(0, s.optFormat);
    p.across = s.vsbNbrEtq[0];
    p.down = s.vsbNbrEtq[1];
    // The margins are copied by index, so both arrays must keep the same order.
    for (int i = 0; i < 6; ++i)
        p.margins[i] = s.vsbMarge[size_t(i)];
    p.logoInHeader = s.chkLogo[1] != 0;
    p.logo.present = !pictures.logo.isEmpty();
    p.logo.boxWidth = pictures.logo.width();
    p.logo.boxHeight = pictures.logo.height();
    p.logo.sizePosition = s.cboSizeLogo;
    p.address = s.txtAdresse;
    // The colour number holds red in its low byte: 0x804020 gives red 32, green 64 and blue 128.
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
    // This comes before the format test, so the state and the returned cell are up to date even
    // when no picture follows.
    out.cell = print::PRINT_Actualiser_Apercu(state, page);
    if (s.optFormat < 0 || s.optFormat > print::FormatRangees)
        return out;
    print::PreviewPicture picture = print::beginPreviewPicture(page, zoom);
    if (!picture.canvas)
        return out;
    print::PrintCanvas &c = *picture.canvas;
    // The comparison relies on the order of the format numbers: the portrait and landscape formats
    // come before the two tables.
    if (s.optFormat <= print::FormatPaysagePhotoLeft) {
        const print::CellGrid grid = print::previewCellGrid(page, picture.page);
        // Lines and columns count from 1 for gridCellRect, hence the inclusive upper bounds.
        for (int line = 1; line <= grid.down; ++line)
            for (int column = 1; column <= grid.across; ++column)
                drawCell(c, print::gridCellRect(grid, line, column), s);
    } else {
        drawTable(c, page, picture.page.cellTop, s);
    }
    picture.canvas->endDoc();
    out.picture = picture.canvas->image();
    return out;
}

} // namespace ombrix::printdialog
