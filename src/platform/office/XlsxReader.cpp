// Reading .xlsx workbooks: the workbook part lists the sheets, its relations give each sheet's
// part, the shared strings and the cell styles' number formats give the texts shown.
#include <QHash>
#include <QVector>
#include <QXmlStreamReader>
#include <quazip.h>

#include "platform/xml/ParserErrors.h"
#include "platform/office/CellText.h"
#include "platform/office/Spreadsheet.h"
#include "platform/office/ZipEntry.h"

namespace ombrix::office::detail {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The row and column of a reference such as "AB12" (0 when absent).
void splitRef(QStringView ref, int &row, int &col)
{
    // Letters count in base 26 with A as 1: in "AB12", A gives 1, then B gives 1 * 26 + 2 = 28,
    // and the digits give row 12.
    row = col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        // Holding the value one past the horizon prevents overflow on a long run of letters while
        // still marking the column as out of range. The row below is held the same way.
        if (col > kColumnHorizon + 1)
            col = kColumnHorizon + 1;
    }
    for (; i < ref.size() && ref[i].isDigit(); ++i) {
        row = row * 10 + (ref[i].unicode() - u'0');
        if (row > kRowHorizon + 1)
            row = kRowHorizon + 1;
    }
}

// Holds the package open for its whole life. load() must succeed before sheets are read; after
// that they can be asked for in any order, and the shared strings are read only when the first one
// is.
class XlsxReader final : public WorkbookReader {
public:
    explicit XlsxReader(const QString &path) : m_path(path), m_zip(path) {}

    bool load(SheetError &err)
    {
        if (!m_zip.open(QuaZip::mdUnzip)) {
            err = unreadable(m_path, u("le fichier est endommagé."));
            return false;
        }
        // `err` is left untouched here, unlike in the other failures, so the caller can tell
        // "another kind of file" from "a faulty .xlsx".
        if (!hasEntry(m_zip, QStringLiteral("xl/workbook.xml")))
            return false; // not an .xlsx package: the caller tries the other kinds
        QHash<QString, QString> targets;
        // Relations come first, since readWorkbook() resolves each sheet's id through `targets`.
        // The first failure stops the rest and keeps its own message.
        if (!readRelations(targets, err) || !readWorkbook(targets, err) || !readStyles(err))
            return false;
        return true;
    }

    int sheetCount() const override { return int(m_sheetParts.size()); }

    bool readSheet(int n, SheetCells &cells, SheetError &err) override
    {
        cells.clear();
        if (n < 1 || n > m_sheetParts.size()) {
            err = noSuchSheet();
            return false;
        }
        // Placed before the sheet's entry is opened, so the two entries are never read from the
        // archive at the same time, and before any cell needs the strings.
        if (!m_sharedRead && !readSharedStrings(err))
            return false;
        ZipEntry entry(m_zip, m_sheetParts[n - 1], kMaxEntryBytes);
        if (!entry.found()) {
            err = unreadable(m_path, u("une feuille du classeur est absente."));
            return false;
        }
        QXmlStreamReader x(&entry);
        int row = 0, col = 0;
        QString type, value, inline_;
        int style = 0;
        // These flags say which element the reader is inside, and so where the text it meets
        // belongs.
        bool inCell = false, inValue = false, inInline = false, inPhonetic = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                const QStringView name = x.name();
                if (name == u"row") {
                    const QString r = x.attributes().value(QLatin1String("r")).toString();
                    // The number is optional: a row without one follows the last, so after row 5
                    // comes 6. The column restarts at 0 for the same rule on cells.
                    row = r.isEmpty() ? row + 1 : r.toInt();
                    col = 0;
                } else if (name == u"c") {
                    inCell = true;
                    const auto a = x.attributes();
                    int rr = 0, cc = 0;
                    splitRef(a.value(QLatin1String("r")), rr, cc);
                    // A cell without a reference goes right after the previous one: after C3,
                    // column 3, it lands in column 4. When there is a reference it wins, for the
                    // row too.
                    col = cc > 0 ? cc : col + 1;
                    if (rr > 0)
                        row = rr;
                    type = a.value(QLatin1String("t")).toString();
                    style = a.value(QLatin1String("s")).toInt();
                    // Both buffers serve every cell; without clearing them, a cell with no value
                    // would show the previous cell's.
                    value.clear();
                    inline_.clear();
                } else if (inCell && name == u"v") {
                    inValue = true;
                } else if (inCell && name == u"is") {
                    inInline = true;
                } else if (inInline && name == u"rPh") {
                    inPhonetic = true;
                }
            } else if (t == QXmlStreamReader::Characters) {
                // Appended, not assigned, because the XML reader may deliver one text in several
                // pieces. Phonetic guides inside inline strings are left out.
                if (inValue)
                    value += x.text();
                else if (inInline && !inPhonetic)
                    inline_ += x.text();
            } else if (t == QXmlStreamReader::EndElement) {
                const QStringView name = x.name();
                if (name == u"v") {
                    inValue = false;
                } else if (name == u"rPh") {
                    inPhonetic = false;
                } else if (name == u"is") {
                    inInline = false;
                } else if (name == u"c" && inCell) {
                    inCell = false;
                    if (type == u"s" && !sharedStringFound(value)) {
                        // Imported as an empty cell, a name or a class would vanish without a word.
                        err = unreadable(m_path, m_sharedFound ? u("un texte d'une cellule manque dans la table des textes du classeur.")
                                                              : u("la table des textes du classeur est absente."));
                        return false;
                    }
                    // set() refusing a cell means the sheet is too large, and the reading stops
                    // there.
                    if (!cells.set(row, col, shown(type, value, inline_, style))) {
                        err = tooLarge();
                        return false;
                    }
                }
            }
        }
        // Comes before the XML test, so an entry that passed its bound is told "too large" even if
        // its XML is broken as well.
        if (entry.exceeded()) {
            err = tooLarge();
            return false;
        }
        if (x.hasError()) {
            err = unreadable(m_path, u("le contenu d'une feuille est endommagé (") + ParserErrors::xmlCause(x) + u(")."));
            return false;
        }
        return true;
    }

private:
    bool sharedStringFound(const QString &value) const
    {
        bool ok = false;
        const int i = value.trimmed().toInt(&ok);
        // The index counts from 0. An empty or non-numeric value also counts as not found, so a
        // shared-string cell without an index fails the sheet.
        return ok && i >= 0 && i < m_shared.size();
    }

    // Turns a cell's raw value into the text shown. The declared type decides first; what remains
    // is a number, whose style chooses the format.
    QString shown(const QString &type, const QString &value, const QString &inlineText, int style) const
    {
        if (type == u"s") {
            bool ok = false;
            const int i = value.trimmed().toInt(&ok);
            return ok && i >= 0 && i < m_shared.size() ? m_shared[i] : QString();
        }
        if (type == u"inlineStr")
            return inlineText;
        if (type == u"str" || type == u"e")
            return value;
        // Any value but "0" is true; a boolean cell with no value stays empty.
        if (type == u"b")
            return value.isEmpty() ? QString() : frenchBoolean(value.trimmed() != u"0");
        // Cells that carry only a style have no value and must not be shown as 0.
        if (value.isEmpty())
            return {};
        if (type == u"d")
            return frenchIsoDate(value);
        bool ok = false;
        const double v = value.trimmed().toDouble(&ok);
        // A value that is not a number is shown as it stands, not lost.
        if (!ok)
            return value;
        // A style outside the list, as when the package has no styles, falls back to the default
        // format.
        const NumberFormat f = style >= 0 && style < m_formats.size() ? m_formats[style] : NumberFormat{};
        return formatNumber(v, f, m_epoch1904);
    }

    // Called once an entry's loop is over, because both troubles end the loop without a word.
    // `what` is the French subject of the message.
    bool finishEntry(ZipEntry &entry, QXmlStreamReader &x, SheetError &err, const char *what)
    {
        if (entry.exceeded()) {
            err = tooLarge();
            return false;
        }
        if (x.hasError()) {
            err = unreadable(m_path, u(what) + u(" est endommagé (") + ParserErrors::xmlCause(x) + u(")."));
            return false;
        }
        return true;
    }

    bool readRelations(QHash<QString, QString> &targets, SheetError &err)
    {
        ZipEntry entry(m_zip, QStringLiteral("xl/_rels/workbook.xml.rels"), kMaxEntryBytes);
        // Not an error: readWorkbook() then falls back on the usual part names.
        if (!entry.found())
            return true;
        QXmlStreamReader x(&entry);
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship") {
                const auto a = x.attributes();
                QString target = a.value(QLatin1String("Target")).toString();
                // Targets are either absolute in the package or relative to xl/:
                // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both become
                // "xl/worksheets/sheet1.xml".
                if (target.startsWith(QLatin1Char('/')))
                    target = target.mid(1);
                else
                    target = QStringLiteral("xl/") + target;
                targets.insert(a.value(QLatin1String("Id")).toString(), target);
                // Only the end of the type is compared, so the namespace in front of it does not
                // matter.
                if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                    m_sharedPart = target;
            }
        return finishEntry(entry, x, err, "la liste des parties du classeur");
    }

    bool readWorkbook(const QHash<QString, QString> &targets, SheetError &err)
    {
        ZipEntry entry(m_zip, QStringLiteral("xl/workbook.xml"), kMaxEntryBytes);
        QXmlStreamReader x(&entry);
        int i = 0;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == u"workbookPr") {
                const QString d = x.attributes().value(QLatin1String("date1904")).toString();
                // Tells formatNumber() that the workbook's dates count from 1904.
                m_epoch1904 = d == u"1" || d == u"true";
            } else if (x.name() == u"sheet") {
                ++i;
                QString id;
                // Compares the local name, so the relation's id is found whatever its prefix. The
                // attribute sheetId has another name and is not mistaken for it.
                for (const auto &a : x.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                // Parts are kept in the order the workbook lists its sheets, which gives
                // readSheet() its numbers. An id without a relation is guessed by position: the
                // second sheet becomes sheet2.xml.
                m_sheetParts.append(targets.value(id, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i)));
                // Stops at the 4097th sheet, which bounds the list.
                if (m_sheetParts.size() > 4096)
                    break;
            }
        }
        if (!finishEntry(entry, x, err, "la description du classeur"))
            return false;
        if (m_sheetParts.isEmpty()) {
            err = unreadable(m_path, u("le classeur ne contient aucune feuille."));
            return false;
        }
        return true;
    }

    bool readStyles(SheetError &err)
    {
        ZipEntry entry(m_zip, QStringLiteral("xl/styles.xml"), kMaxEntryBytes);
        // Without styles m_formats stays empty and every number takes the default format.
        if (!entry.found())
            return true;
        QXmlStreamReader x(&entry);
        QHash<int, QString> codes;
        bool inXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == u"numFmt")
                    codes.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(), x.attributes().value(QLatin1String("formatCode")).toString());
                else if (x.name() == u"cellXfs")
                    inXfs = true;
                else if (inXfs && x.name() == u"xf" && m_formats.size() < 65536) {
                    // A cell's style is a position in cellXfs, so each xf must be appended in
                    // order, even a plain one. Those outside cellXfs are ignored, as they would
                    // shift the positions.
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    // Built-in formats have no code in the styles, so `code` lookups for them give
                    // an empty text and the id alone has to decide. The custom codes must have
                    // been read by now; the format places them ahead of cellXfs.
                    m_formats.append(classifyNumberFormat(id, codes.value(id)));
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == u"cellXfs") {
                inXfs = false;
            }
        }
        return finishEntry(entry, x, err, "la feuille de styles");
    }

    bool readSharedStrings(SheetError &err)
    {
        m_sharedRead = true;
        // The part named by the relations wins over the usual name.
        const QString part = m_sharedPart.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : m_sharedPart;
        ZipEntry entry(m_zip, part, kMaxEntryBytes);
        // A workbook without shared strings is valid. m_sharedFound stays false, and only a cell
        // that refers to the table turns this into an error.
        if (!entry.found())
            return true;
        m_sharedFound = true;
        QXmlStreamReader x(&entry);
        QString current;
        bool inItem = false, inText = false, inPhonetic = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == u"si") {
                    inItem = true;
                    current.clear();
                } else if (x.name() == u"rPh") {
                    inPhonetic = true;
                } else if (inItem && x.name() == u"t") {
                    inText = true;
                }
            } else if (t == QXmlStreamReader::Characters && inText && !inPhonetic) {
                // One item may be split into several formatted runs; their texts are joined into
                // one string, without the phonetic guides.
                current += x.text();
            } else if (t == QXmlStreamReader::EndElement) {
                if (x.name() == u"t") {
                    inText = false;
                } else if (x.name() == u"rPh") {
                    inPhonetic = false;
                } else if (x.name() == u"si") {
                    inItem = false;
                    // Bounds the memory the table can take, before the string is added.
                    if (m_shared.size() >= kMaxCells) {
                        err = tooLarge();
                        return false;
                    }
                    // Empty items are added too: cells refer to strings by position, so leaving
                    // one out would shift all those after it.
                    m_shared.append(current);
                }
            }
        }
        return finishEntry(entry, x, err, "la table des textes");
    }

    QString m_path;
    QuaZip m_zip;
    QStringList m_sheetParts;
    QVector<NumberFormat> m_formats;
    QStringList m_shared;
    bool m_sharedRead = false;
    // Only serves to choose between two messages: a text absent from the table, or no table at
    // all.
    bool m_sharedFound = false;
    QString m_sharedPart; // the shared strings' part named by the workbook's relations
    bool m_epoch1904 = false;
};
} // namespace

std::unique_ptr<WorkbookReader> openXlsx(const QString &path, SheetError &err)
{
    auto r = std::make_unique<XlsxReader>(path);
    // A null result leaves `err` as the caller passed it when the file is simply not an .xlsx
    // package; otherwise `err` says what is wrong.
    if (!r->load(err))
        return nullptr;
    return r;
}

} // namespace ombrix::office::detail
