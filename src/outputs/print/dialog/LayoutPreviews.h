#pragma once
// The previews of the printed layouts in the print dialog, drawn on the common preview page in mm
// of the paper: PORTRAIT and PAYSAGE cells (label area in grey, the sample silhouette in the photo
// area, the frames, the PAYSAGE header blocks), the COLONNES and RANGEES tables with their header
// line or column. Each gives the caption of its cell size ("Dimensions case :").
#include "outputs/toolkit/CellGeometry.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <QImage>

namespace ombrix::printdialog {

// The sample picture the previews draw in place of a photo: the program's "silhouette_homme.jpg",
// or a drawn silhouette when the file is not there.
const QImage &previewSilhouette();

// `Apercu_PRINT_Modele1` (formats 0, 1), `Apercu_PRINT_Modele_Paysage` (2, 3), `Apercu_PRINT_Modele2`
// (4), `Apercu_PRINT_Modele3` (5): draws the layout's cells on the preview page and returns the
// caption of the cell size.
QString Apercu_PRINT_Modele1(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top);
QString Apercu_PRINT_Modele_Paysage(print::PrintCanvas &c, const PrintSettings &s,
                                    const print::PageLayoutSettings &page, const print::PreviewPage &top);
QString Apercu_PRINT_Modele2(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top);
QString Apercu_PRINT_Modele3(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top);

// The captions: " 63 mm x  45 mm" (PORTRAIT: each number after a space, a minus sign for a negative
// one; halves to the even number) and "063 mm x 045 mm" (the others: at least three digits; halves
// away from zero).
QString portraitCaption(double width, double height);
QString paddedCaption(double width, double height);

} // namespace ombrix::printdialog
