#pragma once
// The PDF side of the page furniture's small pieces: the font measures of the writer, the category
// image of a sort value drawn on the page, the cartouche lines of the PDF settings. What is not
// PDF-specific (lines of a multi-line setting, the shrink loop, picture proportions, the cartouche
// lines and date) lives in print/FurnitureText, shared with the printed furniture.
#include "outputs/pdf/layouts/PageFurniture.h"
#include "outputs/toolkit/FurnitureText.h"

#include <QString>
#include <QStringList>

namespace ombrix::pdffurniture {

using pdflayouts::FurnitureContext;

using print::editionDate;
using print::kMinFontSize;
using print::kNonClasses;
using print::kUnset;
using print::pictureRatio;
using print::textLines;

// A colour as the writer takes it (an RGB number, 0 black).
inline double colourNumber(quint32 c) { return double(c & 0xFFFFFF); }

// The metrics file of a font name as the dialog and the exports name it ("Arial" has the
// Helvetica metrics, "Times New Roman" those of Times-Roman).
QString afmFontName(const QString &name);

// Width of a text in the measuring font at a size, measured with its accents removed.
double measure(ZeltPDF &pdf, const QString &text, const QString &afm, int size);

// Sets the dialog's font at `size` and lowers it one point at a time while the line is wider
// than the room, never below 1 point (print::shrinkToFit). Returns the size reached; `width` receives the line's
// width at that size (0 for an empty line, which is not measured).
int fitLine(const FurnitureContext &c, const QString &line, int size, double room, double &width);

// The column title of a sort level (0 to 3) as its combo box shows it, "" for no column.
QString sortColumnTitle(const pdfdialog::PdfExportSettings &s, int level);
// Whether a sort level names a data column (neither empty nor the name nor the first name).
bool levelHasGroups(const pdfdialog::PdfExportSettings &s, int level);

// Draws the category images of `value` for `column` with their top left corner at (x, top) and the
// height hc, once per `IMAGECat` element of the column that holds the value (compared in lower
// case). Returns the width of the last image drawn, 0 when none was.
double drawCategoryImage(const FurnitureContext &c, const QString &column, const QString &value, double x,
                         double top, double hc);

// The category image height of the slider value.
double categoryImageHeight(const pdfdialog::PdfExportSettings &s);

// The cartouche lines, in drawing order. With `placeholder` the page line reads "Page xx/xx".
QStringList cartoucheLines(const pdfdialog::PdfExportSettings &s, int page, int total, bool placeholder);

} // namespace ombrix::pdffurniture
