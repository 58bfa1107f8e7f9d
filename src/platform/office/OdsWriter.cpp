// The spreadsheet writer (.ods): the table in the first sheet, every cell a string.
#include "platform/xml/Utf8.h"
#include "platform/office/GridWriters.h"
#include "platform/office/ZipWriter.h"

namespace ombrix::office {

namespace {
// A paragraph's content: runs of blanks as text:s, tabs as text:tab; line feeds start a new paragraph.
QString paragraphs(const QString &text)
{
    QString out;
    // An empty line still yields its own empty paragraph, so blank lines in a cell survive.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        out += u("<text:p>");
        int blanks = 0;
        auto flushBlanks = [&] {
            // Readers of this format collapse a run of blanks to one, so the first is written as
            // it is and the rest as a count: three blanks give one blank and text:c="2".
            if (blanks == 1)
                out += QLatin1Char(' ');
            else if (blanks > 1)
                out += u(" <text:s text:c=\"") + QString::number(blanks - 1) + u("\"/>");
            blanks = 0;
        };
        // Other characters go out in runs, escaped whole: a character beyond the first 65536
        // (an emoji) is two halves that are only valid together.
        QString run;
        auto flushRun = [&] {
            out += xmlEscaped(run);
            run.clear();
        };
        for (QChar c : line) {
            if (c == QLatin1Char(' ')) {
                // Whatever came before the blank must be written before the blank is counted, or
                // the two would swap places.
                flushRun();
                ++blanks;
                continue;
            }
            flushBlanks();
            if (c == QLatin1Char('\t')) {
                flushRun();
                out += u("<text:tab/>");
            } else if (c != QLatin1Char('\r')) {
                run += c;
            }
        }
        // At most one of the two still holds something here, since a blank empties the run and
        // another character empties the blanks.
        flushRun();
        flushBlanks();
        out += u("</text:p>");
    }
    return out;
}
} // namespace

bool writeOds(const QString &path, const TextTable &rows, QString *error)
{
    // The widest row sets the width of the table; shorter rows are filled up to it.
    int cols = 0;
    for (const QStringList &r : rows)
        cols = std::max(cols, int(r.size()));
    QString content = u(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles><style:style style:name=\"co1\" style:family=\"table-column\">"
        "<style:table-column-properties style:use-optimal-column-width=\"true\"/></style:style>"
        "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"Visagerie\">");
    // A repeat count must be at least 1, so a table without cells gets no column element.
    if (cols > 0)
        content += u("<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"")
                   + QString::number(cols) + u("\"/>");
    for (const QStringList &r : rows) {
        content += u("<table:table-row>");
        for (int c = 0; c < cols; ++c) {
            // value() gives an empty string past the end of a short row, so each row gets exactly
            // cols cells.
            const QString text = r.value(c);
            if (text.isEmpty())
                content += u("<table:table-cell/>");
            else
                content += u("<table:table-cell office:value-type=\"string\">") + paragraphs(text) + u("</table:table-cell>");
        }
        content += u("</table:table-row>");
    }
    content += u("</table:table></office:spreadsheet></office:body></office:document-content>");

    ZipWriter zip(path);
    // An OpenDocument package has its mimetype as the first entry, uncompressed, so that its type
    // can be told from the first bytes; this call must stay ahead of the others.
    zip.add(u("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", true);
    // The manifest names the parts of the package; a part added to the archive later needs an
    // entry here too.
    zip.add(u("META-INF/manifest.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
            "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
            "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
            "</manifest:manifest>");
    zip.add(u("content.xml"), content.toUtf8());
    return zip.finish(error);
}

} // namespace ombrix::office
