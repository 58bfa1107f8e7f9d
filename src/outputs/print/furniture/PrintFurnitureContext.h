#pragma once
// What the printed page furniture of one running print job reads: the canvas it draws on (the
// printer's page in millimetres, origin at the printable area's top-left corner), the settings
// snapshot the print dialog handed over, the board's category images, the printer's alignment
// offsets, the page selection, the planned page total and the ordered person list with its plan.
//
// The furniture routines never read a dialog: every setting comes from `s`.
#include "outputs/toolkit/CategoryImageIndex.h"
#include "outputs/toolkit/PagePlanner.h"
#include "outputs/toolkit/PrinterFonts.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <QImage>
#include <QStringList>

namespace ombrix::print {
class PrintCanvas;
}

namespace ombrix::printfurniture {

// The alignment offsets of a printer: its settings-file section, named after the device, holds
// "Horizontal Portrait", "Vertical Portrait", "Horizontal Paysage" and "Vertical Paysage" (mm,
// -254 to 254); an absent or unreadable key reads 0.
struct PrinterOffsets {
    double H = 0;
    double V = 0;
};
PrinterOffsets readPrinterOffsets(const QString &iniPath, const QString &deviceName, bool portrait);

// The six printer fonts of the snapshot as records (0 title, 1 name, 2 label, 3 address, 4 sort
// title 1, 5 sort title 2).
print::PrinterFontSet printerFontSet(const printdialog::PrintSettings &s);

struct PrintFurnitureContext {
    print::PrintCanvas *canvas = nullptr;
    const printdialog::PrintSettings *s = nullptr;
    // The board's category images, read once per job (none when null).
    const print::CategoryImageIndex *categoryImages = nullptr;
    print::PrinterFontSet fonts;        // printerFontSet(*s)
    PrinterOffsets offsets;             // of the printer in the chosen orientation
    // Page selection (the page selection test's inputs).
    bool allPages = true;
    int parity = 0;
    QStringList pageList;
    int total = 0;                      // the planned page total the cartouche shows
    // Paper size and printable width in the chosen orientation (mm).
    double paperW = 0, paperH = 0, printableW = 0;
    // The ordered person list of the job and where the planner put each entry (for the height of
    // the bands of a page).
    QStringList entries;
    const print::PagePlan *plan = nullptr;

    // Fills fonts, the page selection, the paper and the offsets from the snapshot (the offsets
    // from the settings file's section of the canvas's printer).
    void setUp(const QString &iniPath);

    double paperWidth() const { return paperW; }
    double paperHeight() const { return paperH; }
    double printableWidth() const { return printableW; }
    // The page margins of the dialog (mm), and corrected by the printer's offsets: left + H,
    // right - H, top + V, bottom - V.
    double margin(int i) const { return double(s->vsbMarge[size_t(i)]); }
    double leftEdge() const { return margin(0) + offsets.H; }
    double rightAllowance() const { return margin(1) - offsets.H; }
    double topEdge() const { return margin(2) + offsets.V; }
    double bottomAllowance() const { return margin(3) - offsets.V; }
    double vspace() const { return margin(4); }

    // Whether page n is printed (the page selection test).
    bool published(int page) const;
    // Applies print font record n to the canvas (black in grey-level printing).
    void applyFont(int n) const;
    // Width divided by height of a picture file (from its header), 0 when it holds no picture.
    double pictureRatio(const QString &path) const;
    // The picture of a file decoded to print `mm` large (at most 300 dpi or the printer's own
    // resolution), once per job and size; null when there is none.
    QImage picture(const QString &path, const QSizeF &mm) const;
    // The column title of sort level 1 as its list shows it ("" for none).
    QString level1Column() const;

private:
    print::CategoryImageIndex m_none;
};

// Begins a front, index or end page: the first printed page of the job uses the printer's current
// sheet (and clears `firstPage`), every other printed page starts a new one; a page that is not
// printed changes neither.
void beginPrinterPage(PrintFurnitureContext &c, bool published, bool &firstPage);

// Prints a line with its top-left corner at (x, y); an empty line leaves no mark.
void printAt(print::PrintCanvas &canvas, double x, double y, const QString &line);

// The shrink loop of a line on the canvas: lowers the current size by `step` while the line is
// wider than `room` (never below 1 point); the size reached stays in force. Returns the width.
double fitOnCanvas(print::PrintCanvas &canvas, const QString &line, double step, double room);

} // namespace ombrix::printfurniture
