#pragma once
// Small pieces shared by the page furniture: lines of a multi-line setting, shrink-to-fit of one
// line, picture proportions, the category image of a sort value, the cartouche lines.
#include "pdflayouts/PageFurniture.h"

#include <QString>
#include <QStringList>

namespace ombrix::pdffurniture {

using pdflayouts::FurnitureContext;

// A y position that is not set; it compares as an ordinary number, above every real position.
inline constexpr double kUnset = -100000;
// The smallest font size a fitting loop goes down to.
inline constexpr int kMinFontSize = 1;
inline const QString kNonClasses = QStringLiteral("<Non classés>");

// A colour as the writer takes it (an RGB number, 0 black).
inline double colourNumber(quint32 c) { return double(c & 0xFFFFFF); }

// The metrics file of a font name as the dialog and the exports name it ("Arial" has the
// Helvetica metrics, "Times New Roman" those of Times-Roman).
QString afmFontName(const QString &name);

// The lines of a multi-line text, cut at each line break (CR LF, CR or LF), each trimmed of spaces.
// An empty text gives one empty line.
QStringList textLines(const QString &text);

// Width of a text in the measuring font at a size, measured with its accents removed.
double measure(ZeltPDF &pdf, const QString &text, const QString &afm, int size);

// Sets the dialog's font at `size` and lowers it one point at a time while the line is wider
// than the room, never below kMinFontSize. Returns the size reached; `width` receives the line's
// width at that size (0 for an empty line, which is not measured).
int fitLine(const FurnitureContext &c, const QString &line, int size, double room, double &width);

// Width divided by height of a picture file, 0 when the file holds no readable picture.
double pictureRatio(const QString &path);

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

// The edition date as the cartouche writes it.
QString editionDate();
// The cartouche lines, in drawing order. With `placeholder` the page line reads "Page xx/xx".
QStringList cartoucheLines(const pdfdialog::PdfExportSettings &s, int page, int total, bool placeholder);

} // namespace ombrix::pdffurniture
