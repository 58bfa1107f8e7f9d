/*
 * Reads the bytes of a whole PDF file into objects that can be looked up by number. The recursive
 * parseValue turns text at a position into a Value and moves the position past it, and load uses
 * it to follow startxref to the cross-reference table, then each table entry to its object, then
 * the trailer. Stream data is cut out in a second pass, since a length may sit in another object.
 * The page methods walk from the trailer through resolve, so they need a load that succeeded.
 */
#include "PdfParser.h"

namespace pdftest {

namespace {
// Lookups hand this out by reference when they find nothing, so it has to outlive every caller.
const Value kNull;

bool isSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == 0; }
bool isDelim(char c) { return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '/' || c == '%' || c == '{' || c == '}'; }

// Stops at white space or a delimiter without consuming it, and does not skip leading space. An
// empty result therefore means pos was already on such a character or at the end.
QByteArray readToken(const QByteArray &b, qsizetype &pos)
{
    qsizetype start = pos;
    while (pos < b.size() && !isSpace(b[pos]) && !isDelim(b[pos]))
        ++pos;
    return b.mid(start, pos - start);
}

// Expects pos on the opening parenthesis. Balanced inner parentheses need no escape and stay in
// the text: (a(b)c) gives a(b)c. Returns false if the data ends before the outer one closes.
bool parseString(const QByteArray &b, qsizetype &pos, QByteArray &out)
{
    ++pos; // "("
    int depth = 1;
    while (pos < b.size()) {
        char c = b[pos++];
        if (c == '\\') {
            if (pos >= b.size())
                return false;
            char e = b[pos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            // A backslash before a line end continues the string on the next line, so nothing is
            // added; CR LF counts as one line end.
            case '\r': if (pos < b.size() && b[pos] == '\n') ++pos; break;
            case '\n': break;
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    // At most three octal digits in all: \101 gives 1, then 8, then 65, the letter
                    // A, and a fourth digit would be ordinary text.
                    for (int i = 0; i < 2 && pos < b.size() && b[pos] >= '0' && b[pos] <= '7'; ++i)
                        v = v * 8 + (b[pos++] - '0');
                    out += char(v);
                } else {
                    // Covers escaped parentheses and the backslash itself, which must not touch
                    // the depth count.
                    out += e;
                }
            }
        } else if (c == '(') {
            ++depth;
            out += c;
        } else if (c == ')') {
            if (--depth == 0)
                return true;
            out += c;
        } else {
            out += c;
        }
    }
    return false;
}
} // namespace

// A missing key and a lookup on something other than a dictionary both give the null value, so
// lookups can be chained without checks in between.
const Value &Value::operator[](const char *key) const
{
    if (type != Dict)
        return kNull;
    auto it = dict.constFind(QByteArray(key));
    return it == dict.constEnd() ? kNull : it.value();
}

// White space and comments may alternate, hence the loop. A comment ends before its line end,
// which the next turn takes as space.
void skipSpace(const QByteArray &b, qsizetype &pos)
{
    while (pos < b.size()) {
        if (isSpace(b[pos])) {
            ++pos;
        } else if (b[pos] == '%') {
            while (pos < b.size() && b[pos] != '\r' && b[pos] != '\n')
                ++pos;
        } else {
            break;
        }
    }
}

bool parseValue(const QByteArray &b, qsizetype &pos, Value &out)
{
    skipSpace(b, pos);
    if (pos >= b.size())
        return false;
    const char c = b[pos];
    // Clears whatever the caller's Value held, so a reused one carries nothing over.
    out = Value();
    if (c == '(') {
        out.type = Value::String;
        return parseString(b, pos, out.text);
    }
    if (c == '/') {
        ++pos;
        out.type = Value::Name;
        out.text = readToken(b, pos);
        return true;
    }
    if (c == '[') {
        ++pos;
        out.type = Value::Array;
        for (;;) {
            skipSpace(b, pos);
            if (pos >= b.size())
                return false;
            if (b[pos] == ']') {
                ++pos;
                return true;
            }
            Value item;
            if (!parseValue(b, pos, item))
                return false;
            // "n g R" becomes one reference
            if (item.type == Value::Keyword && item.text == "R" && out.items.size() >= 2) {
                // The generation number is dropped. In [3 0 R 5 0 R], the first R finds 3 and 0 at
                // the end of the list and replaces both with a reference to 3.
                Value ref;
                ref.type = Value::Ref;
                ref.ref = out.items[out.items.size() - 2].toInt();
                out.items.removeLast();
                out.items.removeLast();
                out.items.append(ref);
            } else {
                out.items.append(item);
            }
        }
    }
    if (c == '<' && pos + 1 < b.size() && b[pos + 1] == '<') {
        pos += 2;
        out.type = Value::Dict;
        for (;;) {
            skipSpace(b, pos);
            // Closing takes two characters, so a single one left means the dictionary is cut
            // short.
            if (pos + 1 >= b.size())
                return false;
            if (b[pos] == '>' && b[pos + 1] == '>') {
                pos += 2;
                return true;
            }
            Value key;
            if (!parseValue(b, pos, key) || key.type != Value::Name)
                return false;
            Value val;
            if (!parseValue(b, pos, val))
                return false;
            // a reference "n g R"
            qsizetype save = pos;
            // A number may start a reference, which shows only two tokens later. With /Length 42
            // /Type the next value is a name, so pos goes back to just after 42 and the number
            // stands.
            if (val.type == Value::Number) {
                Value g, r;
                if (parseValue(b, pos, g) && g.type == Value::Number && parseValue(b, pos, r)
                    && r.type == Value::Keyword && r.text == "R") {
                    val.type = Value::Ref;
                    val.ref = int(val.number);
                } else {
                    pos = save;
                }
            }
            out.dict.insert(key.text, val);
        }
    }
    if (c == '<') { // hex string
        ++pos;
        QByteArray hex;
        while (pos < b.size() && b[pos] != '>')
            hex += b[pos++];
        ++pos;
        out.type = Value::String;
        out.text = QByteArray::fromHex(hex);
        return true;
    }
    QByteArray token = readToken(b, pos);
    if (token.isEmpty()) {
        ++pos;
        return false;
    }
    bool ok = false;
    double d = token.toDouble(&ok);
    if (ok) {
        out.type = Value::Number;
        out.number = d;
        return true;
    }
    if (token == "true" || token == "false") {
        out.type = Value::Bool;
        out.number = token == "true";
        return true;
    }
    // The default Value set above already stands for null.
    if (token == "null")
        return true;
    out.type = Value::Keyword;
    out.text = token;
    return true;
}

const Object &Document::object(int n) const
{
    static const Object none;
    auto it = m_objects.constFind(n);
    return it == m_objects.constEnd() ? none : it.value();
}

// Follows one reference only. An unknown number ends at the empty object's value, so callers test
// the type of the result rather than a separate error.
const Value &Document::resolve(const Value &v) const
{
    if (v.type == Value::Ref)
        return object(v.ref).value;
    return v;
}

// Returns false at the first problem, with a reason if error is given. Objects read up to then
// stay in place, so a failed load leaves a partial document.
bool Document::load(const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    m_bytes = bytes;
    m_objects.clear();
    if (!bytes.startsWith("%PDF-"))
        return fail("no header");
    if (!bytes.endsWith("%%EOF\r\n") && !bytes.endsWith("%%EOF\n") && !bytes.endsWith("%%EOF"))
        return fail("no %%EOF at the end");
    const qsizetype sx = bytes.lastIndexOf("startxref");
    if (sx < 0)
        return fail("no startxref");
    qsizetype pos = sx + 9;
    Value v;
    if (!parseValue(bytes, pos, v) || v.type != Value::Number)
        return fail("bad startxref");
    m_startxref = qint64(v.number);
    // The same letters also occur inside "startxref" and may occur in stream data, so the search
    // goes on until a hit equals the stored offset; -1 means none did.
    m_xrefPos = bytes.indexOf("xref", 0);
    while (m_xrefPos >= 0 && m_xrefPos != m_startxref)
        m_xrefPos = bytes.indexOf("xref", m_xrefPos + 1);
    if (!bytes.mid(m_startxref).startsWith("xref"))
        return fail(QString("startxref %1 does not point at xref").arg(m_startxref));
    pos = m_startxref + 4;
    Value first, count;
    if (!parseValue(bytes, pos, first) || !parseValue(bytes, pos, count))
        return fail("bad subsection");
    skipSpace(bytes, pos);
    m_size = count.toInt();
    const qsizetype tableStart = pos;
    // Entries have a fixed width of 20 bytes, line end included. The k-th describes object first +
    // k, and pos moves on before free entries are skipped so that the count stays in step.
    for (int k = 0; k < m_size; ++k) {
        const QByteArray entry = bytes.mid(pos, 20);
        if (entry.size() != 20 || !entry.endsWith("\r\n"))
            return fail(QString("xref entry %1 is not 20 bytes").arg(k));
        pos += 20;
        const qint64 off = entry.left(10).toLongLong();
        if (entry[17] != 'n')
            continue;
        Object o;
        o.number = first.toInt() + k;
        o.offset = off;
        qsizetype p = off;
        skipSpace(bytes, p); // comments before the object (the writer's marker lines)
        o.objOffset = p;
        Value num, gen, kw;
        // Outside arrays and dictionaries nothing is folded into a reference, so "5 0 obj" comes
        // back as three separate values.
        if (!parseValue(bytes, p, num) || !parseValue(bytes, p, gen) || !parseValue(bytes, p, kw)
            || num.toInt() != o.number || kw.text != "obj")
            return fail(QString("object %1 not found at offset %2").arg(o.number).arg(off));
        if (!parseValue(bytes, p, o.value))
            return fail(QString("object %1 does not parse").arg(o.number));
        qsizetype after = p;
        skipSpace(bytes, after);
        if (bytes.mid(after, 6) == "stream") {
            o.hasStream = true;
            p = after + 6;
            // The line end after the keyword is not part of the data, and Length does not count
            // it.
            if (bytes.mid(p, 2) == "\r\n")
                p += 2;
            else if (bytes[p] == '\n')
                p += 1;
            const qsizetype dataStart = p;
            // Length may be indirect: resolve it once all objects are known (second pass).
            o.stream = QByteArray::number(dataStart); // placeholder: start offset
        }
        m_objects.insert(o.number, o);
    }
    m_rawXref = bytes.mid(m_startxref, pos - m_startxref);
    Q_UNUSED(tableStart);
    skipSpace(bytes, pos);
    if (!bytes.mid(pos).startsWith("trailer"))
        return fail("no trailer after the table");
    pos += 7;
    if (!parseValue(bytes, pos, m_trailer) || m_trailer.type != Value::Dict)
        return fail("bad trailer");
    // Streams: read Length bytes and check "endstream" follows.
    for (Object &o : m_objects) {
        if (!o.hasStream)
            continue;
        const qsizetype start = o.stream.toLongLong();
        // Works for a direct number as well as a reference such as 9 0 R, now that the whole table
        // has been read.
        const Value &len = resolve(o.value["Length"]);
        if (len.type != Value::Number)
            return fail(QString("object %1: no stream length").arg(o.number));
        const qsizetype length = qsizetype(len.number);
        if (start + length > bytes.size())
            return fail(QString("object %1: stream past the end").arg(o.number));
        o.stream = bytes.mid(start, length);
        // With start 100 and length 50, the keyword must come at 150 or after white space from
        // there, which proves the length right.
        qsizetype p = start + length;
        skipSpace(bytes, p);
        if (bytes.mid(p, 9) != "endstream")
            return fail(QString("object %1: no endstream after %2 bytes").arg(o.number).arg(length));
    }
    return true;
}

// Takes the direct children of the root page node in order, without going down into nested nodes.
QList<int> Document::pageObjects() const
{
    QList<int> pages;
    const Value &root = resolve(m_trailer["Root"]);
    const Value &tree = resolve(root["Pages"]);
    for (const Value &kid : tree["Kids"].items)
        pages.append(kid.ref);
    return pages;
}

// The index counts from 0, and one out of range gives an empty array. The bytes come as stored in
// the file, with no filter undone.
QByteArray Document::pageContent(int pageIndex) const
{
    const QList<int> pages = pageObjects();
    if (pageIndex < 0 || pageIndex >= pages.size())
        return {};
    const Value &page = object(pages[pageIndex]).value;
    return object(page["Contents"].ref).stream;
}

} // namespace pdftest
