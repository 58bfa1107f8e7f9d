#include "web/dialog/WebChoice.h"

namespace ombrix::web {

pdfdialog::PdfChoiceList HTML_Liste_Choix(const WebExportSettings &s, const FlexGridModel *persons)
{
    // The list reads the columns and the four sort levels only.
    pdfdialog::PdfExportSettings levels;
    levels.columnNames = s.columnNames;
    levels.cboTri = s.cboTri;
    levels.optTri = s.optTri;
    levels.flgTri = s.flgTri;
    return pdfdialog::PDF_Liste_Choix(levels, persons);
}

ChoiceList HTML_Choix_Export(const pdfdialog::PdfChoiceList &choice)
{
    ChoiceList out;
    for (const pdfdialog::PdfChoiceEntry &e : choice.entries)
        out.append({e.text, e.ticked});
    return out;
}

} // namespace ombrix::web
