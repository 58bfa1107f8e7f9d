#pragma once
// Pictures drawn by the program for the buttons that no icon file covers: a photo, a photo with a
// magnifying glass (automatic photo search) and "find and replace".
#include <QIcon>

namespace ombrix::PaintedIcons {

QIcon photo();
QIcon photoSearch();
QIcon findReplace();
// The start buttons: a spreadsheet (step 1) and a PDF document (step 3).
QIcon spreadsheet();
QIcon pdfDocument();

} // namespace ombrix::PaintedIcons
