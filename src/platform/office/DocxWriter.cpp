// The document writer: one table in a landscape A4 page, with six table styles of our own.
#include "platform/xml/Utf8.h"
#include "platform/office/GridWriters.h"
#include "platform/office/ZipWriter.h"

namespace ombrix::office {

namespace {
// The position in kStyles is the style number callers pass, so reordering the rows changes what a
// number means. The upper bound 5 in the clamps below has to follow the size of the array.
struct TableStyle {
    const char *id, *name;
    const char *header, *headerText, *band, *border;
};
// Classic styles: plain borders, a shaded or ruled header; coloured styles: a coloured header and
// banded rows.
const TableStyle kStyles[] = {
    {"OmbrixClassique1", "Classique 1", "FFFFFF", "000000", "", "000000"},
    {"OmbrixClassique2", "Classique 2", "D9D9D9", "000000", "", "808080"},
    {"OmbrixColore1", "Coloré 1", "1F4E79", "FFFFFF", "DDEBF7", "1F4E79"},
    {"OmbrixColore2", "Coloré 2", "833C0B", "FFFFFF", "FBE4D5", "833C0B"},
    {"OmbrixClassique3", "Classique 3", "000000", "FFFFFF", "F2F2F2", "000000"},
    {"OmbrixColore3", "Coloré 3", "375623", "FFFFFF", "E2EFDA", "375623"},
};

// Writes every style of the table into the part, whichever one the document uses; the document
// then picks one by its id. Font sizes are in half points, so 18 means 9 points.
QByteArray stylesXml()
{
    QString s = u("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                  "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                  "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>"
                  "<w:sz w:val=\"18\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                  "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>");
    for (const TableStyle &t : kStyles) {
        // Border widths are in eighths of a point, so 4 is half a point.
        const QString border = u("w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"") + u(t.border) + u("\"");
        s += u("<w:style w:type=\"table\" w:customStyle=\"1\" w:styleId=\"") + u(t.id) + u("\"><w:name w:val=\"")
             + u(t.name) + u("\"/><w:tblPr><w:tblStyleRowBandSize w:val=\"1\"/><w:tblBorders>");
        // The inside lines need their own entries, or only the table's outer frame would be drawn.
        for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            s += u("<w:") + u(side) + u(" ") + border + u("/>");
        s += u("</w:tblBorders><w:tblCellMar><w:left w:w=\"60\" w:type=\"dxa\"/><w:right w:w=\"60\" w:type=\"dxa\"/>"
               "</w:tblCellMar></w:tblPr>");
        s += u("<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/><w:color w:val=\"") + u(t.headerText)
             + u("\"/></w:rPr><w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"") + u(t.header)
             + u("\"/></w:tcPr></w:tblStylePr>");
        // An empty band colour leaves the element out altogether, so the rows keep the page's
        // background.
        if (*t.band)
            s += u("<w:tblStylePr w:type=\"band1Horz\"><w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"") + u(t.band)
                 + u("\"/></w:tcPr></w:tblStylePr>");
        s += u("</w:style>");
    }
    s += u("</w:styles>");
    return s.toUtf8();
}

// A cell's runs: tabs and line breaks as the document's own elements.
QString runs(const QString &text)
{
    QString out = u("<w:r>");
    QString piece;
    // Pending text has to be written before a break or a tab to keep the order: "a", tab, "b"
    // becomes a text, a tab element and a text within one run. The preserve attribute keeps
    // leading and trailing spaces, which a reader may otherwise drop.
    auto flush = [&] {
        if (!piece.isEmpty())
            out += u("<w:t xml:space=\"preserve\">") + xmlEscaped(piece) + u("</w:t>");
        piece.clear();
    };
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            flush();
            out += u("<w:br/>");
        } else if (c == QLatin1Char('\t')) {
            flush();
            out += u("<w:tab/>");
        } else if (c != QLatin1Char('\r')) {
            // Carriage returns are dropped, so a "\r\n" pair gives one line break and not two.
            piece += c;
        }
    }
    flush();
    return out + u("</w:r>");
}
} // namespace

QString docxStyleId(int style)
{
    // A number out of range takes the nearest style: -1 gives the first and 9 gives the last.
    return u(kStyles[std::clamp(style, 0, 5)].id);
}

TableColours docxStyleColours(int style)
{
    // Uses the same table and the same clamp as docxStyleId, so a preview shows the colours the
    // written file will have.
    const TableStyle &t = kStyles[std::clamp(style, 0, 5)];
    return {u(t.header), u(t.headerText), u(t.band), u(t.border)};
}

// Builds the document's body as one string, then packs it with the styles and the parts that tie
// them together. The result, and the cause of a failure in `error`, come from the package's
// finish.
bool writeDocx(const QString &path, const TextTable &rows, int style, QString *error)
{
    // The widest row sets the column count. Shorter rows are filled up with empty cells, since
    // value() gives an empty string past a list's end: with rows of three and one texts, the
    // second row gets two empty cells.
    int cols = 0;
    for (const QStringList &r : rows)
        cols = std::max(cols, int(r.size()));
    QString body = u("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>");
    // The look switches on the style's first-row and row-band parts; without it the header colours
    // and the bands defined in stylesXml could stay unused.
    body += u("<w:tbl><w:tblPr><w:tblStyle w:val=\"") + docxStyleId(style)
            + u("\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"autofit\"/>"
                "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" w:lastColumn=\"0\""
                " w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>");
    for (int c = 0; c < cols; ++c)
        body += u("<w:gridCol/>");
    body += u("</w:tblGrid>");
    for (int r = 0; r < rows.size(); ++r) {
        // The header mark makes the word processor repeat the first row at the top of each page
        // the table runs onto.
        body += r == 0 ? u("<w:tr><w:trPr><w:tblHeader/></w:trPr>") : u("<w:tr>");
        // A cell has to hold a paragraph even when its text is empty, so one is written for every
        // column.
        for (int c = 0; c < cols; ++c)
            body += u("<w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr><w:p>") + runs(rows[r].value(c))
                    + u("</w:p></w:tc>");
        body += u("</w:tr>");
    }
    // A4 landscape, margins of 0.25 cm (142 twentieths of a point).
    body += u("</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
              "<w:pgMar w:top=\"142\" w:right=\"142\" w:bottom=\"142\" w:left=\"142\" w:header=\"0\" w:footer=\"0\""
              " w:gutter=\"0\"/></w:sectPr></w:body></w:document>");

    ZipWriter zip(path);
    // Part names here start with a slash while the entries added below do not, yet both must name
    // the same files; renaming a part means changing it here, in its relationship and in its add
    // call.
    zip.add(u("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>");
    // The package's entry point: it leads a reader to the document, whatever that part is called.
    zip.add(u("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    // The target is relative to the document's own folder, so it resolves to word/styles.xml.
    // Without this link the style id in the table would find no style.
    zip.add(u("word/_rels/document.xml.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "styles\" Target=\"styles.xml\"/></Relationships>");
    zip.add(u("word/styles.xml"), stylesXml());
    zip.add(u("word/document.xml"), body.toUtf8());
    return zip.finish(error);
}

} // namespace ombrix::office
