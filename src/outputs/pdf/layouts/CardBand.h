#pragma once
// The header band of a PAYSAGE cell or of a business card: the logo with the address written at
// the largest size that fits the band, or the category image of the person's level-1 value (with
// that value as a title in PAYSAGE cells).
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"

namespace ombrix {
class ZeltPDF;
}
namespace ombrix::print {
class CategoryImageIndex;
}

namespace ombrix::pdflayouts {

struct CardBand {
    ZeltPDF &pdf;
    PdfLabelJob &labels;
    const pdfdialog::PdfExportSettings &s;
    const print::CategoryImageIndex &images; // the board's category images

    // The band at (x, y), w wide and h high. `title`: the category variant writes the value.
    void draw(double x, double y, double w, double h, const QString &level1, bool title);

    // The address size search: the size used and the fitted lines.
    struct Address {
        int size = 0;
        QStringList lines;
    };
    Address fitAddress(const QString &address, double w, double h);
};

} // namespace ombrix::pdflayouts
