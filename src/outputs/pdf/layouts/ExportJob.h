#pragma once
// The export job shared by the page layouts of a PDF board: target file and lock test, writer
// set-up, page plan and page choice, cover and comments pages, the persons (placed by the layout),
// index pages, end of document, opening in the reader and the e-mail hand-off. A layout derives
// from it and places the persons; an error anywhere ends the job with nothing at the target path.
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/toolkit/CategoryImageIndex.h"
#include "outputs/pdf/layouts/PageFurniture.h"
#include "outputs/pdf/layouts/PdfJob.h"
#include "outputs/pdf/layouts/PersonTexts.h"
#include "outputs/pdf/layouts/PhotoSize.h"
#include "platform/jobs/Progress.h"
#include "outputs/pdf/layouts/UnshowableNames.h"
#include "outputs/toolkit/PagePlanner.h"

#include <memory>
#include <optional>

namespace ombrix::pdflayouts {

class ExportJob {
public:
    explicit ExportJob(const PdfJobInput &in);
    virtual ~ExportJob();
    PdfJobResult run();

protected:
    // ---- what a layout supplies ----
    virtual QString procedure() const = 0;
    // Millimetres to points (PORTRAIT 2.83467, the others 2.835).
    virtual double mmFactor() const { return 2.835; }
    // The first font of the document: size and style.
    virtual int firstFontSize() const { return s.fontPoints(1); }
    // Whether the job clears the long-word warning flag before the first person.
    virtual bool clearsLongWordAlert() const { return false; }
    // Geometry known before the persons (step 3).
    virtual void prepare() {}
    // Cells across and down given to the page planner.
    virtual int planAcross() const = 0;
    virtual int planDown() const = 0;
    // Places every entry, drawing pages, and ends the last page (also on a cancel).
    virtual void placeEntries() = 0;

    // ---- shared steps and helpers ----
    void progress(int i, bool blankBeforeCounter);
    // The window's turn while the document ends (between its units: the copy of the photos into
    // the file a megabyte at a time; and while its waits for the disk run): the window's bar and
    // text, its events, and whether to go on (false once "Annuler" was pressed after the persons
    // were placed).
    bool photosWritten(int written, int photos);
    // The grid row of an entry, or -1 after the "La personne dénommée ..." message.
    int personRow(const OrderedEntry &e);
    bool cancelRequested() const;
    // Category index entry for a level-1 value when it differs from the last one written.
    void indexCategory(const QString &level1);
    void startPagePublishing(); // page counter + 1, publish test, writer page
    void pageBookmarks();        // `PDF_FinPage_Signets` on a published page
    void clearPageLists();
    void addPageCell(const PersonTexts &t, const QString &level1, double y, bool keepNbsp);
    PersonTexts textsOf(int row, int valueIndex) const;
    // The photo of grid row `row` (column 4) measured for its cell; a JPEG file that cannot be read
    // is left out, and its person noted for the end of the job when the page is written.
    PhotoSize cellPhoto(int row, const PersonTexts &t);
    void writeLabel(const QString &text, int size, int style, double width, double height, double x, double &y,
                    bool fit = true);
    static bool sameLower(const QString &a, const QString &b) { return a.toLower() == b.toLower(); }
    // The pen of the cell and table frames: frame colour, one point, solid.
    void setFrameLines();

    // ---- the steps of the layouts that walk the persons by the page plan ----
    // A new page's furniture from the top margin: header and footer, and the level-2 title when
    // sort titles are shown; `y` ends below them.
    void startPageFurniture(double &y, const QString &level1, const QString &level2);
    // The level-1 band of a new group drawn at `y` (nothing on a page that is not drawn).
    void groupBand(double &y, const OrderedEntry &e);
    // The level-2 title at `y` when its value (or the level-1 value) changed since the last one.
    void level2TitleOnChange(double &y, const QString &level1, const QString &level2);
    // After the entry `i` (not the last): its level-1 group is indexed when the next entry starts
    // another.
    void closeGroupBeforeNext(int i, const QString &level1, const QString &level2);
    // The level-1 group of the last entry indexed.
    void closeLastGroup(const QString &level1, const QString &level2);

    const PdfJobInput &in;
    const pdfdialog::PdfExportSettings &s;
    const FlexGridModel &grid;
    OutputRowIndex index;
    print::CategoryImageIndex categoryImages; // of the board document, read once
    std::unique_ptr<ZeltPDF> pdf;
    PdfLabelJob labels;
    FurnitureContext fc;
    PdfPageFurniture *furniture = nullptr;
    print::PagePlan plan;
    TargetFile target;
    QString fontName;
    double W = 0, H = 0;                    // `PDF_Dim_Page`
    double L = 0, R = 0, T = 0, B = 0, Sv = 0, Sh = 0;
    int across = 1, down = 1;
    int level1Column = -1;
    int p1 = 0, p2 = 0;                     // list positions of sort levels 1 and 2
    bool groups1 = false, groups2 = false;
    int n = 0;
    int pageCounter = 0;
    bool published = false;
    bool firstPage = true;
    bool cancelled = false;
    int step = 0;                           // progress marker shown in error reports
    QStringList lstOrdreAlpha, lstSortedFalse_Index;
    QString lastLevel1, lastLevel2;
    QStringList pageBookmarkNames, pageCategories;
    QList<double> pageYs;
    // The persons whose texts the fonts cannot show whole, told once the file is written.
    mutable UnshowableNames unshowable;
    // The persons whose photo file was left out, named once the file is written.
    LeftOutPhotos photosLeftOut;
    // The persons whose labels were cut to their cell, named once the file is written.
    CutLabels labelsCut;

private:
    std::optional<ProgressPacer> m_pace;    // the persons' progress updates
    std::optional<ProgressPacer> m_photoPace; // the photos' copy into the file
};

// Whether the long-word warning of the label writer was shown since a job last cleared it; the
// layouts that do not clear it themselves start from this value.
bool &longWordAlertShown();

// The progress window of an export of `n` entries opened: its bar (from two entries), the first
// text and "Annuler".
void openExportProgress(ProgressWindow &wait, int n);
// Nothing to export: the window closed and the message shown; the job's result says so.
PdfJobResult nothingToExport(ProgressWindow &wait);

// Shows the error report of a failed export.
void reportExportError(const QString &procedure, int step, int number, const QString &description,
                       const QString &fileNote);

} // namespace ombrix::pdflayouts
