#pragma once
// The page furniture of a printed visagerie: cover and comments pages, the page header, the edition
// block, the sort-title bands and their height estimate, and the two index pages. The print job
// calls it through this interface, in this order:
//
//   PRINT_Page_Garde, then PRINT_Page_Commentaires (comments "Après la page de garde");
//   at every page start: PRINT_Entete_Page, PRINT_PiedPage (printed pages only), the level-2 band
//   PRINT_Titre_TRI, then PRINT_HtTotal_Titres_TRI for the cell height of the page;
//   within a page: PRINT_Titre_TRI for the level-2 band of a new line and the level-1 band of a
//   new group;
//   after the last person: PRINT_Page_Commentaires ("Avant l'index des catégories"),
//   PRINT_Index_Categories, PRINT_Index_Noms, PRINT_Page_Commentaires ("A la fin du visagerie").
//
// Nothing is drawn on a page that is not printed, but every page is counted. EmptyPrintFurniture
// draws nothing; a richer set is given to the job in PrintJobInput::furniture.
#include "outputs/toolkit/LabelFitting.h"
#include "outputs/toolkit/PagePlanner.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintState.h"
#include "outputs/toolkit/PrinterFonts.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <QDomDocument>
#include <QStringList>

namespace ombrix::printlayouts {

// What the furniture of one running job reads. All lengths in mm of the printer's page.
struct PrintFurnitureContext {
    print::PrintCanvas *canvas = nullptr;
    const printdialog::PrintSettings *s = nullptr;
    const print::PrinterFontSet *fonts = nullptr; // the board's six printer fonts
    print::LabelFitContext *labels = nullptr;     // label fitting of the job (warnings, cancel)
    const QDomDocument *doc = nullptr;            // `DocXML`: logo path, category images
    const print::PrintState *state = nullptr;     // `Largeur_Imprimable`, `Largeur_Papier`, `Hauteur_Papier`
    QString iniPath;                              // `Chemin_INI`
    bool greyscale = false;                       // "Niveau de gris"
    int format = 0;                               // `PRINT_Format_Choisi`
    // Margins m0 left, m1 right, m2 top, m3 bottom already moved by the alignment offsets, m4 the
    // vertical and m5 the horizontal spacing; offsetH and offsetV the offsets themselves.
    double margins[6] = {0, 0, 0, 0, 0, 0};
    double offsetH = 0;
    double offsetV = 0;
    // Page choice ("Etendue de pages").
    bool allPages = true;
    int parity = 0;          // 0 all, 1 odd, 2 even
    QStringList pageList;    // `Liste_Pages`
    int totalPages = 0;      // the planner's count
    // The ordered list and where the planner puts each entry (for the band heights of a page).
    QStringList entries;
    const print::PagePlan *plan = nullptr;

    // `PRINT_Page_A_Publier` for this job's page choice.
    bool published(int page) const;
    // A front or end page that is printed: a new sheet unless no sheet was printed on yet (then
    // noPageYet becomes false).
    void startSheet(bool &noPageYet) const;
};

class PrintPageFurniture {
public:
    virtual ~PrintPageFurniture() = default;
    // Cover and comments pages: each counts its page in `page` when it has one and prints it when chosen.
    virtual void PRINT_Page_Garde(PrintFurnitureContext &c, int &page, bool &noPageYet) = 0;
    virtual void PRINT_Page_Commentaires(PrintFurnitureContext &c, int &page, bool &noPageYet) = 0;
    // The page header of a printed page; y goes to the top of the free area below it. On a page
    // that is not printed: nothing, y unchanged.
    virtual void PRINT_Entete_Page(PrintFurnitureContext &c, const QString &value, double &y, int notBoardPage,
                                   int coverPage, bool printed) = 0;
    // The edition block at the top right of a printed page.
    virtual void PRINT_PiedPage(PrintFurnitureContext &c, int page, int totalPages) = 0;
    // A sort-title band from x to the right margin at y in font record 4 (level 1) or 5 (level 2),
    // drawn on a printed page; when sort titles are shown y moves below it and by vspacing on every page.
    virtual void PRINT_Titre_TRI(PrintFurnitureContext &c, double x, double right, double vspacing, double &y,
                                 const QString &text, int fontRecord, bool printed) = 0;
    // The height (mm) that the row gaps and sort-title bands of the page opening at entry i will
    // take; mode 2 (COLONNES) counts no row gaps but the header line repeated after each sort change.
    virtual double PRINT_HtTotal_Titres_TRI(PrintFurnitureContext &c, int i, int across, int down, double vspacing,
                                            int mode) = 0;
    // Index pages, after the persons: `index` holds "value chr(159) page" entries in insertion order,
    // `names` "sort key chr(159) shown name chr(159) page" entries (to be sorted).
    virtual void PRINT_Index_Categories(PrintFurnitureContext &c, int &page, bool &noPageYet,
                                        const QStringList &index) = 0;
    virtual void PRINT_Index_Noms(PrintFurnitureContext &c, int &page, bool &noPageYet, const QStringList &names) = 0;
};

// Furniture that draws nothing: the cover and comments pages are counted (as the planner counts
// them) but not printed; its height estimate is the page's row gaps ((down - 1) x vspacing; none
// in mode 2).
class EmptyPrintFurniture : public PrintPageFurniture {
public:
    void PRINT_Page_Garde(PrintFurnitureContext &c, int &page, bool &noPageYet) override;
    void PRINT_Page_Commentaires(PrintFurnitureContext &c, int &page, bool &noPageYet) override;
    void PRINT_Entete_Page(PrintFurnitureContext &, const QString &, double &, int, int, bool) override {}
    void PRINT_PiedPage(PrintFurnitureContext &, int, int) override {}
    void PRINT_Titre_TRI(PrintFurnitureContext &, double, double, double, double &, const QString &, int,
                         bool) override {}
    double PRINT_HtTotal_Titres_TRI(PrintFurnitureContext &c, int i, int across, int down, double vspacing,
                                    int mode) override;
    void PRINT_Index_Categories(PrintFurnitureContext &, int &, bool &, const QStringList &) override {}
    void PRINT_Index_Noms(PrintFurnitureContext &, int &, bool &, const QStringList &) override {}
};

} // namespace ombrix::printlayouts
