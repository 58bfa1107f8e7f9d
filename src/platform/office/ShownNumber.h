#pragma once
// The text a spreadsheet set to French shows for a number under a number format code, as .xlsx
// files store them ("00000", "0.00", "0.0%", "#,##0", "dd/mm/yyyy", "d mmmm yyyy", "hh:mm",
// "\"Groupe \"0", "00\ 00\ 00\ 00\ 00" ...): leading zeros, fixed decimals with a decimal comma,
// thousands grouped by a no-break space, percentages, literal texts, dates and times with French
// month and day names. The .ods readers turn their number styles into such codes.
//
// A code's sections (positive;negative;zero;text) are honoured; colours, locales and conditions in
// brackets are left out. What the renderer does not know (fractions, a text section only, an
// unreadable code) falls back to the general format.
#include <QString>

namespace ombrix::office {

// The number `v` shown under `code`; dates count days from the workbook's epoch (1900 or 1904).
QString shownNumber(double v, const QString &code, bool epoch1904);

// The code of a built-in .xlsx number format id, as a French spreadsheet shows it (14 is
// "dd/mm/yyyy"); empty for General and for the ids that have none.
QString builtinFormatCode(int id);

} // namespace ombrix::office
