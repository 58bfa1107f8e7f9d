#pragma once
// Writing a table of texts as an office file: .xlsx (libxlsxwriter), .docx and .ods (zip packages
// written with QuaZip). Every cell is written as a string, whole. Row 0 is the title row (bold in
// the workbook, the table's header row in the document). Each file is made whole in memory, then
// written through a temporary file and a rename: one that cannot be written returns false with the
// cause as a sentence ("Disque plein.") and the file that was there stays as it was.
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix::office {

using TextTable = QVector<QStringList>;

// The workbook's only sheet is named `sheetName`; columns are sized to their longest text.
bool writeXlsx(const QString &path, const TextTable &rows, const QString &sheetName, QString *error);
// One table in an A4 landscape page with margins of 0.25 cm, in table style `style` (0 to 5:
// "Classique 1", "Classique 2", "Coloré 1", "Coloré 2", "Classique 3", "Coloré 3").
bool writeDocx(const QString &path, const TextTable &rows, int style, QString *error);
// The first sheet holds the table; every column has the optimal width. The `mimetype` entry comes
// first, stored.
bool writeOds(const QString &path, const TextTable &rows, QString *error);

// The table style names of the document writer, by style index, and their colours ("RRGGBB"; an
// empty band: no banded rows), from which the export dialog draws its previews.
QString docxStyleId(int style);
struct TableColours {
    QString header, headerText, band, border;
};
TableColours docxStyleColours(int style);

} // namespace ombrix::office
