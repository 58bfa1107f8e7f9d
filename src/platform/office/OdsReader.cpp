// Reading .ods workbooks: the tables of content.xml, their rows and cells with the repeat counts
// the format uses for runs of equal rows and cells. Empty repeated rows and cells only move the
// position; a filled one is repeated up to the horizons and no further.
#include <algorithm>
#include <cmath>
#include <QXmlStreamReader>
#include <quazip.h>

#include "platform/xml/ParserErrors.h"
#include "platform/office/CellText.h"
#include "platform/office/OdsStyles.h"
#include "platform/office/ShownNumber.h"
#include "platform/office/Spreadsheet.h"
#include "platform/office/ZipEntry.h"

namespace ombrix::office::detail {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// Names are matched by namespace address and not by prefix, because a file is free to choose its
// own prefixes.
const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");

// Reads a repeat count that is at least 1 and at most `cap`. A missing, unreadable or non-positive
// count means 1. It is parsed as 64 bits so that a count too big for an int is capped: 5000000000
// under a cap of 1 << 30 gives 1073741824.
int repeatOf(const QXmlStreamAttributes &a, QStringView name, int cap)
{
    const QStringView v = a.value(kTableNs, name.toString());
    if (v.isEmpty())
        return 1;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < 1)
        return 1;
    return int(std::min<qlonglong>(n, cap));
}

// The text of a paragraph, with its spaces, tabs and line breaks.
void paragraphText(QXmlStreamReader &x, QString &out)
{
    // Starts just after the paragraph's opening tag and ends on its closing one. Spans and links
    // need no case of their own: their tags are passed over and their characters added.
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::Characters) {
            out += x.text();
        } else if (t == QXmlStreamReader::StartElement) {
            if (x.namespaceUri() == kTextNs && x.name() == u"s") {
                const QString c = x.attributes().value(kTextNs, QLatin1String("c")).toString();
                // A space element without a count is one space. The clamp turns 0 or an unreadable
                // count into 1, and bounds how much text a single element can produce.
                out += QString(std::clamp(c.isEmpty() ? 1 : c.toInt(), 1, 1000), QLatin1Char(' '));
            } else if (x.namespaceUri() == kTextNs && x.name() == u"tab") {
                out += QLatin1Char('\t');
            } else if (x.namespaceUri() == kTextNs && x.name() == u"line-break") {
                out += QLatin1Char('\n');
            } else if (x.namespaceUri() == kOfficeNs && x.name() == u"annotation") {
                // A cell comment holds paragraphs of its own; if it were not skipped, the end of
                // the first would be taken for the end of this one.
                x.skipCurrentElement();
            }
        } else if (t == QXmlStreamReader::EndElement && x.namespaceUri() == kTextNs
                   && (x.name() == u"p" || x.name() == u"h")) {
            return;
        }
    }
}

// Keeps the package open and parses content.xml again for each sheet asked for, so no sheet is
// held in memory here. load must succeed first: it fills the sheet count and the styles that
// readSheet depends on.
class OdsReader final : public WorkbookReader {
public:
    explicit OdsReader(const QString &path) : m_path(path), m_zip(path) {}

    bool load(SheetError &err)
    {
        if (!m_zip.open(QuaZip::mdUnzip)) {
            err = unreadable(m_path, u("le fichier est endommagé."));
            return false;
        }
        if (!hasEntry(m_zip, QStringLiteral("content.xml"))) {
            // A package without content.xml is reported as protected when it carries this entry,
            // and as no workbook at all otherwise.
            if (hasEntry(m_zip, QStringLiteral("EncryptedPackage")))
                err = protectedWorkbook(m_path);
            else
                err = unreadable(m_path, u("ce fichier n'est pas un classeur."));
            return false;
        }
        // Asked before any other part is parsed, since encrypted parts are not readable XML and
        // would be reported as damaged.
        if (isEncrypted()) {
            err = protectedWorkbook(m_path);
            return false;
        }
        // Both parts feed the same m_styles, shared styles first and then the ones content.xml
        // defines for its cells.
        if (!readStyles(QStringLiteral("styles.xml"), err) || !readStyles(QStringLiteral("content.xml"), err))
            return false;
        // The counting pass stores no cells, but walk needs a container to refer to.
        SheetCells none;
        return walk(0, none, err);
    }

    int sheetCount() const override { return m_tables; }

    bool readSheet(int n, SheetCells &cells, SheetError &err) override
    {
        // Emptied before the number is checked, so that a refused sheet leaves no cells of an
        // earlier one. Sheets are numbered from 1.
        cells.clear();
        if (n < 1 || n > m_tables) {
            err = noSuchSheet();
            return false;
        }
        return walk(n, cells, err);
    }

private:
    // An encrypted package names an encryption in its manifest.
    bool isEncrypted()
    {
        // A package without a manifest counts as not encrypted.
        ZipEntry entry(m_zip, QStringLiteral("META-INF/manifest.xml"), kMaxEntryBytes);
        if (!entry.found())
            return false;
        QXmlStreamReader x(&entry);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"encryption-data")
                return true;
        return false;
    }

    // The number and cell styles of a part, read up to its body (the cells' own styles come first).
    bool readStyles(const QString &part, SheetError &err)
    {
        ZipEntry entry(m_zip, part, kMaxEntryBytes);
        // A missing part is no error here: the cells simply get no format from it.
        if (!entry.found())
            return true;
        QXmlStreamReader x(&entry);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.namespaceUri() == kOfficeNs && x.name() == u"body")
                break;
            m_styles.take(x);
        }
        // Size comes before XML errors, so an entry over the limit is reported as too large even
        // if the parser stopped on an error as well.
        if (entry.exceeded()) {
            err = tooLarge();
            return false;
        }
        // A part that ends too early is accepted with the styles read so far; the counting walk
        // still refuses a content.xml cut short.
        if (x.hasError() && !(x.error() == QXmlStreamReader::PrematureEndOfDocumentError && x.atEnd())) {
            err = unreadable(m_path, u("les styles du classeur sont endommagés (") + ParserErrors::xmlCause(x) + u(")."));
            return false;
        }
        return true;
    }

    // The default cell style of column `col` (the table's column definitions, in runs).
    QString columnStyle(int col) const
    {
        // The runs stand in column order: the last one that starts at or before `col`.
        const auto after = std::upper_bound(m_columnRuns.cbegin(), m_columnRuns.cend(), col,
                                            [](int c, const ColumnRun &run) { return c < run.first; });
        // Columns between two runs have no style. With runs 1 to 3 and 6 to 8, column 5 finds the
        // run 1 to 3, which ends before it, and gets an empty name.
        if (after == m_columnRuns.cbegin() || col > std::prev(after)->last)
            return {};
        return std::prev(after)->style;
    }

    // Walks content.xml: counts the tables (wanted 0) or reads table `wanted` into `cells`.
    bool walk(int wanted, SheetCells &cells, SheetError &err)
    {
        ZipEntry entry(m_zip, QStringLiteral("content.xml"), kMaxEntryBytes);
        QXmlStreamReader x(&entry);
        // `depth` counts the open elements, and `tableDepth` is the depth of the wanted table, or
        // -1 outside it. Whatever consumes an element's end tag itself must lower `depth` by hand,
        // or the table's end would not be recognised.
        int tables = 0, depth = 0, tableDepth = -1;
        int row = 0, col = 0, rowRepeat = 1;
        // The filled cells of the current row, stored once per repeat of the row at its end.
        QVector<QPair<int, QString>> rowCells;
        QString rowStyle;
        int columnCursor = 1;
        // Column styles belong to one table, so those of the sheet read before must go.
        m_columnRuns.clear();
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::EndElement) {
                // Comparing depths keeps the end of a table nested in a cell from ending the
                // sheet. Once the wanted sheet is read, the rest of the part is not parsed.
                if (depth == tableDepth && x.name() == u"table") {
                    tableDepth = -1;
                    if (wanted != 0)
                        break;
                } else if (tableDepth >= 0 && x.namespaceUri() == kTableNs && x.name() == u"table-row") {
                    // Repeats stop at the last row kept. A row already past it gets zero repeats.
                    const int times = std::min(rowRepeat, kRowHorizon - row + 1);
                    // Checked for the whole run before anything is stored: 3 filled cells in a row
                    // repeated 1000 times count as 3000. The product is taken in 64 bits so that
                    // large repeats do not overflow.
                    if (qint64(rowCells.size()) * times + cells.cellCount() > cells.limit()) {
                        err = tooLarge();
                        return false;
                    }
                    for (int i = 0; i < times && !rowCells.isEmpty(); ++i)
                        for (const auto &c : rowCells)
                            if (!cells.set(row + i, c.first, c.second)) {
                                err = tooLarge();
                                return false;
                            }
                    // Stopping one past the horizon keeps the position bounded however many long
                    // runs follow.
                    row = std::min(row + rowRepeat, kRowHorizon + 1);
                }
                --depth;
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            if (x.namespaceUri() != kTableNs)
                continue;
            const QStringView name = x.name();
            if (name == u"table" && tableDepth < 0) {
                ++tables;
                // Skipping the whole table leaves tables nested in it out of the count, which
                // keeps sheet numbers the same when counting and when reading.
                if (wanted == 0) {
                    x.skipCurrentElement();
                    --depth;
                } else if (tables == wanted) {
                    tableDepth = depth;
                    row = 1;
                } else {
                    x.skipCurrentElement();
                    --depth;
                }
            } else if (tableDepth >= 0 && name == u"table-column") {
                const auto a = x.attributes();
                const int repeat = repeatOf(a, u"number-columns-repeated", 1 << 30);
                const QString style = a.value(kTableNs, QLatin1String("default-cell-style-name")).toString();
                // Only definitions with a style make a run, but each one moves the cursor: a
                // styled definition repeated 3 times gives the run 1 to 3, and an unstyled one
                // repeated twice then moves the cursor from 4 to 6.
                if (!style.isEmpty() && columnCursor <= kColumnHorizon && m_columnRuns.size() < 16384)
                    m_columnRuns.append({columnCursor, int(std::min<qint64>(qint64(columnCursor) + repeat - 1, kColumnHorizon)), style});
                columnCursor = int(std::min<qint64>(qint64(columnCursor) + repeat, kColumnHorizon + 1));
            } else if (tableDepth >= 0 && name == u"table-row") {
                // Kept until the row's end tag, where its cells are stored once per repeat.
                rowRepeat = repeatOf(x.attributes(), u"number-rows-repeated", 1 << 30);
                rowStyle = x.attributes().value(kTableNs, QLatin1String("default-cell-style-name")).toString();
                col = 1;
                rowCells.clear();
            } else if (tableDepth >= 0 && (name == u"table-cell" || name == u"covered-table-cell")) {
                const auto a = x.attributes();
                const int repeat = repeatOf(a, u"number-columns-repeated", 1 << 30);
                QString style = a.value(kTableNs, QLatin1String("style-name")).toString();
                // The cell's own style wins, then the row's default, then the column's. `col` must
                // still be the cell's first column at this point.
                if (style.isEmpty())
                    style = rowStyle.isEmpty() ? columnStyle(col) : rowStyle;
                const QString text = cellText(x, m_styles.codeOf(style));
                --depth; // cellText read up to the cell's end
                // An empty cell stores nothing and only moves `col`. A text "x" at column 2
                // repeated 3 times fills columns 2 to 4, and the next cell starts at 5.
                if (!text.isEmpty() && row <= kRowHorizon) {
                    const int times = std::min(repeat, kColumnHorizon - col + 1);
                    // Bounds the row while it is being gathered; the sheet's total is checked at
                    // the row's end.
                    if (qint64(rowCells.size()) + times > cells.limit()) {
                        err = tooLarge();
                        return false;
                    }
                    for (int i = 0; i < times; ++i)
                        rowCells.append({col + i, text});
                }
                col = std::min(col + repeat, kColumnHorizon + 1);
            }
        }
        if (entry.exceeded()) {
            err = tooLarge();
            return false;
        }
        if (x.hasError()) {
            err = unreadable(m_path, u("le contenu du classeur est endommagé (") + ParserErrors::xmlCause(x) + u(")."));
            return false;
        }
        // The count is set only after the whole part was read without error, so after a failed
        // load readSheet finds no sheet to read.
        if (wanted == 0) {
            m_tables = tables;
            if (tables == 0) {
                err = unreadable(m_path, u("le classeur ne contient aucune feuille."));
                return false;
            }
        }
        return true;
    }

    // A number in the general format as the spreadsheet shows it: a whole number is shown with all
    // its digits as far as a number of the file holds them exactly (2^53, sixteen digits: a pupil's
    // national number, a phone number without its leading zero); other numbers as frenchNumber.
    static QString generalNumber(double v)
    {
        constexpr double kExact = 9007199254740992.0; // 2^53
        // 1234567890123456 is written in full, where frenchNumber would give
        // "1,23456789012346E+15". Above 2^53 not every whole number has a double of its own, so
        // the last digits could not be relied on.
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= kExact)
            return QString::number(qint64(v));
        return frenchNumber(v);
    }

    // The text a cell shows, read up to the cell's end: numbers, dates and booleans from their
    // values, written the French way under the cell's number format `code` (the general format
    // when it has none); other kinds as the cell's paragraphs, joined by line feeds.
    static QString cellText(QXmlStreamReader &x, const QString &code)
    {
        // Taken before the reader moves on, because it holds the attributes of the current element
        // only.
        const auto a = x.attributes();
        QString type = a.value(kOfficeNs, QLatin1String("value-type")).toString();
        QString value;
        double serial = 0;
        const bool number = type == u"float" || type == u"percentage" || type == u"currency";
        // Setting the type to "float" makes the last line return this value for percentages and
        // currencies too. Without a code, those two keep their type and show the text stored in
        // the file.
        if (number && !code.isEmpty()) {
            value = shownNumber(a.value(kOfficeNs, QLatin1String("value")).toDouble(), code, false);
            type = u("float");
        } else if (type == u"date" && !code.isEmpty()
                   && odsDateSerial(a.value(kOfficeNs, QLatin1String("date-value")).toString(), serial)) {
            value = shownNumber(serial, code, false);
        } else if (type == u"time" && !code.isEmpty()
                   && odsTimeSerial(a.value(kOfficeNs, QLatin1String("time-value")).toString(), serial)) {
            value = shownNumber(serial, code, false);
            // A time joins the dates for the choice at the end. One without a code, or with a
            // value odsTimeSerial refuses, shows its paragraphs.
            type = u("date");
        } else if (type == u"float") {
            value = generalNumber(a.value(kOfficeNs, QLatin1String("value")).toDouble());
        } else if (type == u"date") {
            // Also the fallback for a date that has a code but whose value odsDateSerial could not
            // turn into a serial.
            value = frenchIsoDate(a.value(kOfficeNs, QLatin1String("date-value")).toString());
        } else if (type == u"boolean") {
            value = frenchBoolean(a.value(kOfficeNs, QLatin1String("boolean-value")) == u"true");
        }
        // The content is read even when a value is already known, because walk expects the reader
        // to stand on the cell's end tag afterwards.
        QString shown;
        int paragraphs = 0;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.namespaceUri() == kTextNs && (x.name() == u"p" || x.name() == u"h")) {
                    if (paragraphs++ > 0)
                        shown += QLatin1Char('\n');
                    paragraphText(x, shown);
                } else {
                    // Comments, drawings and the like are no part of the text. Skipping each whole
                    // also guarantees that the next end tag seen by this loop is the cell's own.
                    x.skipCurrentElement();
                }
            } else if (t == QXmlStreamReader::EndElement) {
                break;
            }
        }
        return type == u"float" || type == u"date" || type == u"boolean" ? value : shown;
    }

    // Columns `first` to `last`, both included and counted from 1. walk appends runs in rising
    // order without overlap, which the binary search in columnStyle relies on.
    struct ColumnRun {
        int first, last;
        QString style;
    };

    QString m_path;
    QuaZip m_zip;
    int m_tables = 0;
    OdsStyles m_styles;
    QVector<ColumnRun> m_columnRuns;
};
} // namespace

// Returns a reader whose sheets can be read at once, or null with the cause in `err`.
std::unique_ptr<WorkbookReader> openOds(const QString &path, SheetError &err)
{
    auto r = std::make_unique<OdsReader>(path);
    if (!r->load(err))
        return nullptr;
    return r;
}

} // namespace ombrix::office::detail
