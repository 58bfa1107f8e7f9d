#pragma once
// The page furniture that a PDF board export installs (PdfJobInput::furniture): page header with
// logo and address, edition cartouche, sort-title bands, cover and comments pages, and the two
// indexes. It builds on the export job's interface alone (no link to the job's library), so the
// job can install it.
#include "outputs/pdf/layouts/PageFurniture.h"

namespace ombrix::pdffurniture {

class BoardFurniture : public pdflayouts::PdfPageFurniture {
public:
    using Context = pdflayouts::FurnitureContext;
    void PDF_Page_Garde(Context &c, int &pageCounter, bool &firstPage) override;
    void PDF_Page_Commentaires(Context &c, int &pageCounter, bool &firstPage) override;
    void PDF_Entete_Page(Context &c, double &y, const QString &level1, bool published) override;
    void PDF_PiedPage(Context &c, int page, bool published) override;
    void PDF_Titre_TRI(Context &c, double &y, const QString &value, bool published) override;
    void PDF_Image_Titre_TRI(Context &c, double &y, const QStringList &levels, double &bandHeight) override;
    double PDF_HtTotal_Titres_TRI(Context &c, int first, int across, int down, int mode) override;
    void PDF_Index_Categories(Context &c, int &pageCounter, const QStringList &index) override;
    void PDF_Index_Noms(Context &c, int &pageCounter, const QStringList &names) override;
};

} // namespace ombrix::pdffurniture
