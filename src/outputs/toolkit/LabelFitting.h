#pragma once
// Fitting the text blocks of a cell (name, labels) to its width and reserved height: word wrapping
// at break characters in a printer font, and printing a block with the font shrunk, one point at a
// time, until the block fits the height and each line the width. Each of the two warnings (block
// too tall, word too long, even at 1 point) is shown once per job.
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintState.h"
#include "outputs/toolkit/PrinterFonts.h"

#include <QString>
#include <functional>

namespace ombrix::print {

struct LabelFitContext {
    LabelFitContext(PrintCanvas &c, const PrinterFontSet &f, PrintState &s) : canvas(c), fonts(f), state(s) {}
    PrintCanvas &canvas;
    const PrinterFontSet &fonts;
    PrintState &state;   // warning flags and the cancel request of the running job
    bool greyscale = false; // "Niveau de gris": every font in black
    int textAlign = 0;      // 0 "Centré", 1 "Aligné à gauche"
    int orderedEntries = 0; // entries of the output: the progress window is hidden around a box
                            // when there are more than two
    std::function<void(bool visible)> progressVisible; // hides and shows the progress window
    // The blocks that PRINT_Verif_Libelles had to cut, or leave out, since the job began: a layout
    // reads it around a person's cell to name her at the end of the job.
    int blocksCut = 0;
};

// The warnings, as the user reads them.
QString labelHeightWarning();
QString labelWidthWarning();

// Position (from 1) of the next usable break character of the text at or after `start`, past the
// first character that is not a break; 0 when there is none or when the text holds "@" from start
// on. Break characters: space, a "." followed by a space (not next-to-last), "-", "/", chr(159).
// `start` may be advanced past leading break characters.
int PRINT_Position_Coupure(const QString &text, int &start);

// Wraps a label text to the width (width - left) in font record n: lines joined by chr(160). A text
// that already fits comes back unchanged; a blank text too. Unless the text is blank, the canvas
// font is record n afterwards. With `maxLines` >= 0 the wrapping stops once more than `maxLines`
// non-empty lines are made (the rest of that line kept on one more line, later lines left out): a
// block that cannot fit is known as such without wrapping all of it. With `size` > 0 the text is
// measured at that size of record n rather than at the record's own.
QString PRINT_Ajuste_Texte(LabelFitContext &ctx, int n, double left, double width, const QString &text,
                           int maxLines = -1, int size = 0);

// PRINT_Ajuste_Texte for a block that PRINT_Verif_Libelles prints in `reserved`: the wrapping stops
// past the lines that height holds at record n's size, since a block longer cannot fit at that size
// and is wrapped again as its size shrinks (a value of thousands of words is not wrapped whole).
QString fitPrintLabelBlock(LabelFitContext &ctx, int n, double left, double width, const QString &text,
                           double reserved);

// The height that holds a line of each of the text's values (its lines) at 1 point in record n:
// what the values written after a name keep of the cell (roomBefore).
double printValuesFloor(LabelFitContext &ctx, int n, const QString &text);

// Prints a wrapped block in the cell from y (advanced by one line height a line) at x, shrinking the
// font until the block fits `reserved` and each line (width - left - 1). May rewrite `wrapped`.
// A block too tall even at 1 point as wrapped at its record's size is wrapped anew at each size from
// the record's down and printed whole at the first that holds it; when none does, it is printed at 1
// point cut to the lines the cell holds, its values (the lines of `text`) sharing them (cutBlock): a
// long value is cut, the values after it keep their place; `ctx.blocksCut` counts it, and the
// height warning is asked once in the job.
void PRINT_Verif_Libelles(LabelFitContext &ctx, int n, const QString &text, QString &wrapped, double left,
                          double width, double reserved, double x, double &y);

} // namespace ombrix::print
