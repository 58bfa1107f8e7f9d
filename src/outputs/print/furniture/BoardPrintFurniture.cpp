/*
 * Connects the print job to the routines that draw its page furniture. Each call from the job is
 * passed to the free function of the same name, after context() has copied the job's current
 * values into one reused context. The category image index is the costly part and is kept between
 * calls, while the plain values are copied again each time. The cover page call is taken as the
 * start of a job and drops that index.
 */
#include "outputs/print/furniture/BoardPrintFurniture.h"

#include "outputs/print/furniture/PrintCoverPages.h"
#include "outputs/print/furniture/PrintIndexes.h"
#include "outputs/print/furniture/PrintPageHeader.h"
#include "outputs/print/furniture/PrintSortBands.h"

namespace ombrix::printfurniture {

// The returned reference is to m_ctx, which the next call overwrites, so it is good only for the
// call being forwarded.
PrintFurnitureContext &BoardPrintFurniture::context(const Job &c)
{
    // Jobs are told apart by address and document pointer. A new job could reuse both, which is
    // why PRINT_Page_Garde also empties m_images and so forces a rebuild here.
    if (&c != m_job || c.doc != m_doc || !m_images) {
        m_job = &c;
        m_doc = c.doc;
        m_images = std::make_unique<print::CategoryImageIndex>(c.doc);
    }
    PrintFurnitureContext &f = m_ctx;
    f.canvas = c.canvas;
    f.s = c.s;
    // Set on every call, after any rebuild, because replacing m_images destroys the index this
    // pointer referred to.
    f.categoryImages = m_images.get();
    // The job's own fonts win; the settings are converted only while no set is held, not at each
    // call.
    if (c.fonts)
        f.fonts = *c.fonts;
    else if (f.fonts.isEmpty() && c.s)
        f.fonts = printerFontSet(*c.s);
    f.offsets = {c.offsetH, c.offsetV};
    f.allPages = c.allPages;
    f.parity = c.parity;
    f.pageList = c.pageList;
    f.total = c.totalPages;
    f.entries = c.entries;
    f.plan = c.plan;
    // The sizes in the job's state take precedence over those of the settings. With neither
    // present, the previous values stay.
    if (c.state) {
        f.paperW = c.state->Largeur_Papier;
        f.paperH = c.state->Hauteur_Papier;
        f.printableW = c.state->Largeur_Imprimable;
    } else if (c.s) {
        f.paperW = c.s->paperWidth;
        f.paperH = c.s->paperHeight;
        f.printableW = c.s->printableWidth;
    }
    return f;
}

void BoardPrintFurniture::PRINT_Page_Garde(Job &c, int &page, bool &noPageYet)
{
    // This must come before context(), which rebuilds the index when it finds none.
    m_images.reset(); // a job begins: its board's category images are read again
    printfurniture::PRINT_Page_Garde(context(c), page, noPageYet);
}

void BoardPrintFurniture::PRINT_Page_Commentaires(Job &c, int &page, bool &noPageYet)
{
    printfurniture::PRINT_Page_Commentaires(context(c), page, noPageYet);
}

void BoardPrintFurniture::PRINT_Entete_Page(Job &c, const QString &value, double &y, int notBoardPage, int coverPage,
                                            bool printed)
{
    printfurniture::PRINT_Entete_Page(context(c), value, y, notBoardPage, coverPage, printed);
}

void BoardPrintFurniture::PRINT_PiedPage(Job &c, int page, int totalPages)
{
    printfurniture::PRINT_PiedPage(context(c), page, totalPages);
}

void BoardPrintFurniture::PRINT_Titre_TRI(Job &c, double x, double right, double vspacing, double &y,
                                          const QString &text, int fontRecord, bool printed)
{
    printfurniture::PRINT_Titre_TRI(context(c), x, right, vspacing, y, text, fontRecord, printed);
}

double BoardPrintFurniture::PRINT_HtTotal_Titres_TRI(Job &c, int i, int across, int down, double vspacing, int mode)
{
    return printfurniture::PRINT_HtTotal_Titres_TRI(context(c), i, across, down, vspacing, mode);
}

void BoardPrintFurniture::PRINT_Index_Categories(Job &c, int &page, bool &noPageYet, const QStringList &index)
{
    printfurniture::PRINT_Index_Categories(context(c), page, noPageYet, index);
}

void BoardPrintFurniture::PRINT_Index_Noms(Job &c, int &page, bool &noPageYet, const QStringList &names)
{
    printfurniture::PRINT_Index_Noms(context(c), page, noPageYet, names);
}

BoardPrintFurniture &boardPrintFurniture()
{
    // Built at the first call and kept until the program ends, so one object, with its cached job
    // and images, serves all print jobs.
    static BoardPrintFurniture furniture;
    return furniture;
}

} // namespace ombrix::printfurniture
