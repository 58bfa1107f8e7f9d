// The workbook writer (.xlsx): one sheet, every cell an inline string, a bold title row and
// columns sized to their longest line. Written as a zip package of our own: libxlsxwriter carries
// a zip library whose symbols clash with QuaZip's in one program.
#include "platform/xml/Utf8.h"
#include "platform/office/GridWriters.h"
#include "platform/office/ZipWriter.h"

namespace ombrix::office {

namespace {
// Turns zero-based indexes into a sheet reference, with letters for the column and a one-based
// number for the row: row 0, column 27 gives AB1.
QString cellRef(int row, int col)
{
    QString letters;
    // Column letters have no zero digit, hence the minus one before each remainder and division.
    // For column 27, n starts at 28: 27 % 26 is 1, giving B, then 27 / 26 is 1, giving A in front.
    // Column 701 gives ZZ.
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row + 1);
}
} // namespace

// Checks the whole grid first, then builds the sheet's XML in memory and packs it with the fixed
// parts. A refused grid returns before the ZipWriter exists, so the file at `path` is not touched.
// Rows may differ in length.
bool writeXlsx(const QString &path, const TextTable &rows, const QString &sheetName, QString *error)
{
    int cols = 0;
    for (const QStringList &r : rows)
        cols = std::max(cols, int(r.size()));
    // These are the format's own limits, the last column being XFD.
    if (rows.size() > 1048576 || cols > 16384) {
        if (error)
            *error = u("la grille dépasse la taille d'une feuille.");
        return false;
    }
    // Length is counted in UTF-16 units before escaping, so an ampersand counts as one although it
    // is written as five characters.
    for (const QStringList &r : rows)
        for (const QString &c : r)
            if (c.size() > 32767) {
                if (error)
                    *error = u("une cellule dépasse 32767 caractères, la limite d'une cellule de classeur.");
                return false;
            }
    // Each column takes its longest single line, not its whole text: a cell holding "ab", a line
    // break and "abcde" asks for 5.
    QVector<int> widths(cols, 0);
    for (const QStringList &r : rows)
        for (int c = 0; c < r.size(); ++c)
            for (const QString &line : r[c].split(QLatin1Char('\n')))
                widths[c] = std::max(widths[c], int(line.size()));

    QString sheet = u("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    // The format wants at least one col inside cols, so a grid without columns leaves the element
    // out. Two characters of margin are added, then the width is held between 6 and 80: 3 becomes
    // 6, 20 becomes 22, 200 becomes 80.
    if (cols > 0) {
        sheet += u("<cols>");
        for (int c = 0; c < cols; ++c)
            sheet += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>")
                         .arg(c + 1)
                         .arg(std::clamp(widths[c] + 2, 6, 80));
        sheet += u("</cols>");
    }
    sheet += u("<sheetData>");
    for (int r = 0; r < rows.size(); ++r) {
        sheet += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString &text = rows[r][c];
            // An empty cell is left out. The others keep their place because each carries its own
            // reference: "x", "", "y" in the first row gives A1 and C1.
            if (text.isEmpty())
                continue;
            // The number is a position in the cellXfs list of styles.xml below: 0 plain, 1 bold, 2
            // wrapped. The row is tested first, so a title holding a line break still gets 1.
            const int style = r == 0 ? 1 : (text.contains(QLatin1Char('\n')) ? 2 : 0);
            // The preserve attribute keeps leading and trailing spaces, which a reader may
            // otherwise trim.
            sheet += u("<c r=\"") + cellRef(r, c) + u("\" t=\"inlineStr\"") +
                     (style ? QStringLiteral(" s=\"%1\"").arg(style) : QString()) + u("><is><t xml:space=\"preserve\">") +
                     xmlEscaped(text) + u("</t></is></c>");
        }
        sheet += u("</row>");
    }
    sheet += u("</sheetData></worksheet>");

    // The results of `add` can be ignored here: a failure sticks in the writer, later entries are
    // skipped and `finish` reports it.
    ZipWriter zip(path);
    // Each Override must name a part exactly as it is added below; a part added or renamed needs
    // its line here.
    zip.add(u("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>");
    zip.add(u("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    // A sheet name holds at most 31 characters, so a longer one is cut before escaping, which
    // could otherwise split an entity. The rId1 here must match the worksheet's Id in the
    // workbook's relationships.
    zip.add(u("xl/workbook.xml"),
            (u("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
               "<sheets><sheet name=\"") +
             xmlEscaped(sheetName.isEmpty() ? u("Feuil1") : sheetName.left(31)) +
             u("\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"))
                .toUtf8());
    // Targets are relative to the xl folder, where the workbook lies.
    zip.add(u("xl/_rels/workbook.xml.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "styles\" Target=\"styles.xml\"/></Relationships>");
    // The order of cellXfs is what the cells' style numbers rely on, and each count must follow
    // its list. Format 49 is text. The first two fills are reserved by the format, so both stay
    // even though only the first is used.
    zip.add(u("xl/styles.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
            "<font><b/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"3\"><xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
            "<xf numFmtId=\"49\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyNumberFormat=\"1\"/>"
            "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
            "<alignment wrapText=\"1\"/></xf></cellXfs></styleSheet>");
    zip.add(u("xl/worksheets/sheet1.xml"), sheet.toUtf8());
    return zip.finish(error);
}

} // namespace ombrix::office
