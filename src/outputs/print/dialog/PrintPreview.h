#pragma once
// The print dialog's preview: the page geometry of the settings (paper of the chosen orientation,
// margins, cells, header blocks) for the print toolkit, the cell size it gives, and the preview
// picture of the chosen layout: the common page (guides, logo, address, title blocks) and the
// cells of the first page, each with its photo area.
#include "outputs/toolkit/CellGeometry.h"
#include "outputs/toolkit/PrintState.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <QImage>
#include <QSizeF>

namespace ombrix::printdialog {

// What the preview needs beyond the settings: the sizes of the logo and title pictures shown in
// their boxes (empty when there is none).
struct PrintPreviewPictures {
    QSizeF logo;
    QSizeF title;
};

// The toolkit's page settings for the dialog's settings.
print::PageLayoutSettings pageLayoutOf(const PrintSettings &s, const PrintPreviewPictures &pictures);

struct PrintPreview {
    print::CellSize cell;   // the cell counts and size, with its caption "63 x 45 mm"
    QImage picture;         // null when the paper is unknown or the layout shows none (6, 7)
    QString layoutCaption;  // "Dimensions case :" of the layout preview (`lblLargHautCase`)
};

// `PRINT_Actualiser_Apercu`: the cell size goes into the print state and the preview of the chosen
// layout is drawn (zoom: the picture's scale over the dialog's preview box).
PrintPreview PRINT_Actualiser_Apercu(const PrintSettings &s, const PrintPreviewPictures &pictures,
                                     print::PrintState &state, double zoom = 1.0);

} // namespace ombrix::printdialog
