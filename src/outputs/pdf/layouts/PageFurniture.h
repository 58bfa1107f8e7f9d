#pragma once
// The page furniture of a PDF board: cover and comments pages, the page header, the edition
// cartouche, the sort-title bands and the index pages. The layouts call it through this interface;
// the program installs its board furniture (pdffurniture::BoardFurniture) in PdfJobInput::furniture.
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"
#include "outputs/toolkit/PagePlanner.h"

#include <QDomDocument>
#include <QSize>
#include <QStringList>

namespace ombrix {
class ZeltPDF;
}
namespace ombrix::print {
class CategoryImageIndex;
}

namespace ombrix::pdflayouts {

// What the furniture of one running job reads.
struct FurnitureContext {
    ZeltPDF *pdf = nullptr;
    const pdfdialog::PdfExportSettings *s = nullptr;
    PdfLabelJob *labels = nullptr;
    const QDomDocument *doc = nullptr;
    // The category images of `doc`, read once by the job; when null they are read from `doc` at
    // each use.
    const print::CategoryImageIndex *categoryImages = nullptr;
    QString fontName;              // the chosen font's metrics name
    QSize pageDims;                 // `PDF_Dim_Page`, whole points
    bool allPages = true;
    int parity = 0;
    QStringList pageList;
    int total = 0;                 // the page plan's total
    double top = 0, bottom = 0, left = 0, right = 0, vspace = 0;
    QStringList entries;           // the ordered list
    const print::PagePlan *plan = nullptr; // where each entry goes (for the band heights of a page)
    bool *firstPage = nullptr;     // set while the page the writer opened is still unused

    bool published(int page) const;
};

// Starting a writer page for a front or end page: the first one uses the page the writer opened.
void openFurniturePage(FurnitureContext &c, bool &firstPage);

class PdfPageFurniture {
public:
    virtual ~PdfPageFurniture() = default;
    virtual void PDF_Page_Garde(FurnitureContext &c, int &pageCounter, bool &firstPage) = 0;
    virtual void PDF_Page_Commentaires(FurnitureContext &c, int &pageCounter, bool &firstPage) = 0;
    // Draws the header of a published page and moves y below it.
    virtual void PDF_Entete_Page(FurnitureContext &c, double &y, const QString &level1, bool published) = 0;
    virtual void PDF_PiedPage(FurnitureContext &c, int page, bool published) = 0;
    // A level-2 sort band at y (when the titles are shown), moving y below it.
    virtual void PDF_Titre_TRI(FurnitureContext &c, double &y, const QString &value, bool published) = 0;
    // The level-1 band of a new group at y, moving y below it; bandHeight receives its height.
    virtual void PDF_Image_Titre_TRI(FurnitureContext &c, double &y, const QStringList &levels,
                                     double &bandHeight) = 0;
    // The height the bands and spacings take on the page starting at entry `first`. Mode 2 (one
    // person a row, COLONNES) also counts the header row repeated after each break.
    virtual double PDF_HtTotal_Titres_TRI(FurnitureContext &c, int first, int across, int down, int mode) = 0;
    virtual void PDF_Index_Categories(FurnitureContext &c, int &pageCounter, const QStringList &index) = 0;
    virtual void PDF_Index_Noms(FurnitureContext &c, int &pageCounter, const QStringList &names) = 0;
};

} // namespace ombrix::pdflayouts
