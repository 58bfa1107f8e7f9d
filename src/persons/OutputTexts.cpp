#include "persons/OutputTexts.h"

#include "platform/grid/FlexGrid.h"

namespace ombrix::persons {

namespace {
constexpr QChar kSepList(0x0178);      // chr(159)
constexpr QChar kSepLine(0x00A0);      // chr(160)
constexpr QChar kSepCell(0x00A4);      // chr(164)

// Blanks (spaces only) off both ends: chr(160) stays.
QString trimBlanks(const QString &t)
{
    qsizetype a = 0;
    qsizetype b = t.size();
    while (a < b && t.at(a) == u' ')
        ++a;
    while (b > a && t.at(b - 1) == u' ')
        --b;
    return t.mid(a, b - a);
}
bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x2028) || c == QChar(0x2029)
           || c == QChar(0x0085);
}

// A value's own tabs and line breaks (a cell imported or pasted with them), which no layout draws:
// a tab is a blank; a line break becomes `lineEnd` with the blanks around it, a run of breaks counting
// once. Without this, "Lilas<LF>Paris" comes out as "LilasParis".
QString withoutBreaks(const QString &t, QChar lineEnd)
{
    qsizetype i = 0;
    for (; i < t.size(); ++i)
        if (t.at(i) == u'\t' || isBreak(t.at(i)))
            break;
    if (i == t.size())
        return t;
    QString out = t.left(i);
    bool pendingBreak = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isBreak(c)) {
            while (out.endsWith(u' '))
                out.chop(1);
            pendingBreak = true;
            continue;
        }
        if (pendingBreak && (c == u' ' || c == u'\t'))
            continue;
        if (pendingBreak) {
            if (!out.isEmpty() && !out.endsWith(lineEnd))
                out += lineEnd;
            pendingBreak = false;
        }
        out += c == u'\t' ? QChar(u' ') : c;
    }
    return out;
}
} // namespace

OutputRowIndex::OutputRowIndex(const FlexGridModel &grid)
    : m_rows(grid)
{
}

int OutputRowIndex::rowOf(int row) const
{
    return m_rows.rowOf(row);
}

int fieldGridColumn(int k)
{
    return k <= 2 ? k + 1 : k + 3;
}

bool isShownFieldMark(const QString &mark)
{
    return mark == QStringLiteral("þ");
}

QString fieldRowCaption(const QStringList &columnNames, int k)
{
    return columnNames.value(k <= 2 ? k + 1 : k + 2);
}

QString entryValue(const QString &cell, int valueIndex)
{
    if (cell.isEmpty())
        return QString();
    const QStringList values = cell.split(kSepCell, Qt::SkipEmptyParts);
    if (values.size() > 1)
        return valueIndex >= 0 && valueIndex < values.size() ? trimBlanks(values[valueIndex]) : QString();
    return values.value(0);
}

OutputTexts outputTexts(const OutputTextOptions &o, const FlexGridModel &grid, int row, int valueIndex,
                        const NameFormatOptions &names, bool particleIndexKey)
{
    OutputTexts t;
    // Names stand on one line wherever they are written (cells, bookmarks, the names index).
    t.name = withoutBreaks(grid.TextMatrix(row, 0), u' ');
    t.firstName = withoutBreaks(grid.TextMatrix(row, 1), u' ');
    Format_Nom_Sortie(t.name, o.capitals ? 1 : 0, names);
    Format_Nom_Sortie(t.firstName, 0, names);
    if (t.firstName.isEmpty())
        t.display = t.name;
    else
        t.display = o.firstNameFirst ? t.firstName + u' ' + t.name : t.name + u' ' + t.firstName;
    if (o.twoLines)
        t.nameBlocks = o.firstNameFirst ? QStringList{t.firstName, t.name} : QStringList{t.name, t.firstName};
    else
        t.nameBlocks = QStringList{t.display};
    t.bookmark = trimBlanks(t.display);
    t.bookmark.replace(kSepLine, u' ');

    QString keyName = t.name.toUpper();
    QString keyFirstName = t.firstName;
    if (particleIndexKey) {
        for (QString *k : {&keyName, &keyFirstName}) {
            k->remove(u' ');
            k->remove(kSepLine);
        }
    }
    t.indexKey = keyName + u' ' + keyFirstName;

    QStringList lines;
    for (const OutputTextOptions::Field &f : o.fields) {
        // A line break in a value breaks the label's line, as the lines of a linked value
        // (chr(160)) do: where a layout writes a field on one line, chr(160) is a blank.
        const QString value = withoutBreaks(entryValue(grid.TextMatrix(row, f.gridColumn), valueIndex), kSepLine);
        const QString intro = trimBlanks(withoutBreaks(f.intro, u' '));
        QString text = (o.textIntro && !intro.isEmpty()) ? intro + u' ' + value : value;
        text = trimBlanks(text);
        text.replace(kSepCell, QStringLiteral(" - "));
        t.fieldTexts.append(text);
        if (!text.isEmpty())
            lines.append(text);
    }
    t.fieldLines = lines.join(kSepLine);
    return t;
}

QString nameIndexEntry(const OutputTexts &t, int page)
{
    return t.indexKey + kSepList + t.name + u' ' + t.firstName + kSepList + QString::number(page);
}

} // namespace ombrix::persons
