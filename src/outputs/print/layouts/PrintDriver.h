#pragma once
// The print job driver shared by the printed layouts: printer set-up (duplex, orientation,
// alignment offsets, colour), the nothing-to-print message, the progress window with "Annuler",
// the page plan and page choice, cover and comments pages, the walk of the ordered list, the end
// matter and the end of the document. The walk takes every page and line break from the page
// planner (`planPages`), the rule the PDF export places its entries by, so a board prints and
// exports with every person on the same page, line and cell. A layout supplies the geometry of a
// page, the drawing of an entry and the advance to the next place.
#include "persons/NamedPersons.h"
#include "persons/OutputTexts.h"
#include "outputs/toolkit/LabelFitting.h"
#include "outputs/toolkit/PagePlanner.h"
#include "outputs/toolkit/PrinterFonts.h"
#include "outputs/print/layouts/PrintFurniture.h"
#include "outputs/print/layouts/PrintJob.h"
#include "outputs/print/layouts/PrintPhoto.h"

#include <memory>
#include <optional>

namespace ombrix {
class ProgressPacer;
}

namespace ombrix::printlayouts {

class PrintDriver {
public:
    explicit PrintDriver(const PrintJobInput &in);
    virtual ~PrintDriver();
    PrintJobResult run();

protected:
    // ---- what a layout supplies ----
    // Whether the job clears the long-word warning before the first person (PORTRAIT, PAYSAGE).
    virtual bool clearsLongWordAlert() const { return false; }
    // Cells across and down given to the planner.
    virtual int planAcross() const = 0;
    virtual int planDown() const = 0;
    // Why the layout cannot be printed with these settings, or an empty text; read before any sheet.
    virtual QString refusal() const { return QString(); }
    // Geometry fixed for the job (between the page choice and the reset).
    virtual void prepare() {}
    // A page starts (after the page counter, the sheet and the category entry): header, edition
    // block and bands, then the page's geometry. The default is the cell layouts' order.
    virtual void startPage(int i, const QStringList &cur);
    // A new line on the same page; `band` when a level-1 sort band stands above it. The default is
    // the cell layouts' line break.
    virtual void startLine(int i, const QStringList &cur, bool band);
    // L1: the geometry of the page opening at entry i.
    virtual void pageGeometry(int i) = 0;
    // L2: draws the entry at (X, Y); row < 0 for a person missing from the grid (place kept empty).
    virtual void drawEntry(int row, const OrderedEntry &e, const persons::OutputTexts *t) = 0;
    // L3: the advance to the next place.
    virtual void advance() = 0;
    // The look-ahead after entry i when the next entry starts a new line on this page (COLONNES
    // leaves the sort gap here).
    virtual void beforeNextLine(const QStringList &, const QStringList &) {}

    // ---- shared steps and helpers ----
    // The top of a page: X and Y at the margins, the page header, the edition block of a printed
    // page, and (with `levelTwoBand`) the level-2 band of "Aller à la ligne au changement de champ".
    void pageTop(const QStringList &cur, bool levelTwoBand);
    void levelTwoBandAtLineStart(const QStringList &cur);
    void indexCategory(const QString &level1);
    // Prints a text block (font record n) wrapped to `width` from (x, y), within `reserved`; y moves
    // down by what is printed. `fit`: wrap it to the width first.
    void printBlock(int n, const QString &text, double width, double reserved, double x, double &y, bool fit = true);
    // Prints a person's name block(s) from (x, y) in font record 1, each with the reserved height.
    void printNames(const persons::OutputTexts &t, double width, double reserved, double x, double &y);
    // The photo of a grid row fitted into the box (w x h at x, top), centred across and placed down
    // by the photo alignment; only on a printed page.
    void placePhoto(int row, double x, double top, double w, double h);
    bool levelsDiffer(const QString &a, const QString &b) const { return a.toLower() != b.toLower(); }
    double paperHeight() const { return state().Hauteur_Papier; }
    double paperWidth() const { return state().Largeur_Papier; }
    print::PrintState &state() const { return *m_state; }
    QList<int> shownFields() const;        // rows (from 1) of the fields grid that are printed
    QString fieldCaption(int k) const;      // the board column title of fields-grid row k

    const PrintJobInput &in;
    const printdialog::PrintSettings &s;
    const FlexGridModel &grid;
    print::PrintCanvas &canvas;
    PrintPageFurniture *furniture = nullptr;
    PrintFurnitureContext fc;
    print::PrinterFontSet fonts;
    std::unique_ptr<print::LabelFitContext> labels;
    print::PagePlan plan;
    persons::OutputRowIndex index;
    persons::OutputTextOptions textOptions;
    double m[6] = {0, 0, 0, 0, 0, 0}; // margins m0..m5, m0..m3 moved by the offsets
    double offH = 0, offV = 0;
    double X = 0, Y = 0;
    int column = 0, row = 0;
    int across = 1, down = 1;          // `Nbr_Cases`
    int page = 0;
    int totalPages = 0;
    int n = 0;
    bool pagePrinted = false;
    bool noPageYet = true;
    bool groups1 = false, groups2 = false;
    QString prev0, prev1;
    QStringList lstOrdreAlpha, lstSortedFalse_Index;
    int sheets = 0;

private:
    void beginPage(int i, const QStringList &cur);
    bool printerFailed(PrintJobResult &result);
    std::unique_ptr<PhotoReadAhead> photoReadAhead() const;
    // Ends the photos' reading ahead on the job's way out, the window answering meanwhile.
    void finishPhotos();
    std::unique_ptr<EmptyPrintFurniture> m_empty;
    print::PrintState m_ownState;
    print::PrintState *m_state = nullptr;
    std::unique_ptr<ProgressPacer> m_pace;
    std::unique_ptr<PhotoReadAhead> m_photos; // started by the first photo a job prints
    int m_entry = 0;                           // the entry being drawn
    bool m_photoUnread = false;                // the entry's photo file is there but could not be read
    persons::NamedPersons m_photosUnread;      // their persons, named once the job is over
    persons::NamedPersons m_labelsCut;         // the persons whose labels were cut to their cell
};

// The cell texts options of the print settings (names, fields shown and their intros).
persons::OutputTextOptions printTextOptions(const printdialog::PrintSettings &s);
// The printer fonts of the settings snapshot (records 0 title .. 5 sort title 2).
print::PrinterFontSet printerFontsOf(const printdialog::PrintSettings &s);

} // namespace ombrix::printlayouts
