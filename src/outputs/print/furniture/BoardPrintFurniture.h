#pragma once
// The printed page furniture that the print job runs with (PrintJobInput::furniture): page header
// with logo and address, edition cartouche, sort-title bands and their height, cover and comments
// pages, and the two indexes, over the job's furniture interface. The job's entry (src/printjob,
// `installPrintJob`) installs `boardPrintFurniture()`.
#include "outputs/print/furniture/PrintFurnitureContext.h"
#include "outputs/print/layouts/PrintFurniture.h"

#include <memory>

namespace ombrix::printfurniture {

class BoardPrintFurniture : public printlayouts::PrintPageFurniture {
public:
    using Job = printlayouts::PrintFurnitureContext;
    void PRINT_Page_Garde(Job &c, int &page, bool &noPageYet) override;
    void PRINT_Page_Commentaires(Job &c, int &page, bool &noPageYet) override;
    void PRINT_Entete_Page(Job &c, const QString &value, double &y, int notBoardPage, int coverPage,
                           bool printed) override;
    void PRINT_PiedPage(Job &c, int page, int totalPages) override;
    void PRINT_Titre_TRI(Job &c, double x, double right, double vspacing, double &y, const QString &text,
                         int fontRecord, bool printed) override;
    double PRINT_HtTotal_Titres_TRI(Job &c, int i, int across, int down, double vspacing, int mode) override;
    void PRINT_Index_Categories(Job &c, int &page, bool &noPageYet, const QStringList &index) override;
    void PRINT_Index_Noms(Job &c, int &page, bool &noPageYet, const QStringList &names) override;

private:
    // The furniture's view of the running job; the board's category images are read once a job
    // (again when another job or another board document comes).
    PrintFurnitureContext &context(const Job &c);

    const Job *m_job = nullptr;
    const QDomDocument *m_doc = nullptr;
    std::unique_ptr<print::CategoryImageIndex> m_images;
    PrintFurnitureContext m_ctx;
};

// The furniture of the program's print jobs.
BoardPrintFurniture &boardPrintFurniture();

} // namespace ombrix::printfurniture
