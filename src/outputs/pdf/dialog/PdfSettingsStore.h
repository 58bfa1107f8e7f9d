#pragma once
// Writing a settings snapshot back into the board document, as the Create command does: every
// setting goes into the element or attribute that the reading takes it from; when the settings
// file's [Options] "Configuration identique" is "1", each value is also written into the template
// section [OPTIONSDefaults]. The document is not saved here.
#include "outputs/pdf/dialog/PdfExportSettings.h"

namespace ombrix::pdfdialog {

// True when [Options] "Configuration identique" is exactly "1".
bool pdfDefaultsMirrored(const QString &iniPath);

// Writes the settings. `s.Chemin_Logo` takes the stored logo path (the logo handlers keep it in
// the document). Returns the names of the settings whose element was missing (nothing is created).
QStringList storePdfSettings(QDomDocument &doc, PdfExportSettings &s, const QString &iniPath);

} // namespace ombrix::pdfdialog
