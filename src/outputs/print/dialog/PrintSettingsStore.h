#pragma once
// Writing a print settings snapshot back into the board document, as the print dialog's
// confirmation does: every setting goes into the element or attribute that the reading takes it
// from, in the confirmation's order; with the template switch on, each value is also written into
// the settings file's [OPTIONSDefaults] under its key, and the category images are copied there.
// A setting whose element is missing stops the writing with a run-time error (VbError). The
// document is not saved here.
#include "outputs/print/dialog/PrintSettings.h"

namespace ombrix::printdialog {

// True when [Options] "Configuration identique" reads exactly "1".
bool printDefaultsMirrored(const QString &iniPath);

// Writes the settings into `doc`; when `iniPath` is not empty, mirrors each value into its
// template key. Throws VbError when an element of the family is missing.
void storePrintSettings(QDomDocument &doc, const PrintSettings &s, const QString &iniPath);

// A multi-line box's text as stored: its lines joined by chr(160); a no-break space typed inside a
// line becomes a plain space, so that it cannot split the line when the text is read back.
QString storedText(const QString &text);

} // namespace ombrix::printdialog
