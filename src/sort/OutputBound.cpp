#include "sort/OutputBound.h"

#include "platform/grid/FlexGrid.h"
#include "sort/OrderedPersonList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ombrix {

namespace {
qsizetype boundOf(int column, qsizetype chars)
{
    return column == BoundedGrid::kPhotoColumn ? BoundedGrid::kPathChars : chars;
}

bool gridHasLongText(const FlexGridModel &grid, qsizetype chars)
{
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.TextMatrix(r, c).size() > boundOf(c, chars))
                return true;
    return false;
}

// An entry whose level values or names pass the bound, written again with each of its parts (the
// texts between its separators) cut as a cell is; the others as they are. Read in one pass, so that
// an entry of megabytes is never copied whole.
QString boundedEntry(const QString &entry, qsizetype bound)
{
    if (entry.size() <= bound)
        return entry;
    const auto separator = [](QChar c) {
        const char16_t u = c.unicode();
        return u == kLevelSeparator || u == kSepParties || u == kNameSeparator;
    };
    QString out;
    qsizetype from = 0;
    bool cut = false;
    for (qsizetype i = 0; i <= entry.size(); ++i) {
        if (i < entry.size() && !separator(entry.at(i)))
            continue;
        const QString part = boundedText(QStringView(entry).mid(from, std::min(i - from, bound + 1)).toString(), bound);
        cut = cut || part.size() < i - from;
        out += part;
        if (i < entry.size())
            out += entry.at(i);
        from = i + 1;
    }
    return cut ? out : entry;
}

// The person as a box names it: the first words of the first name and name, and the row.
QString personCaption(const QString &name, const QString &firstName, int row)
{
    return (boxListedText(firstName) + u' ' + boxListedText(name)).trimmed() + QStringLiteral(" (ligne %1)").arg(row);
}
} // namespace

QString boundedText(const QString &text, qsizetype chars)
{
    if (text.size() <= chars)
        return text;
    qsizetype n = chars;
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

QString boxListedText(const QString &text)
{
    constexpr qsizetype kChars = 60;
    const QString t = boundedText(text, 4 * kChars).simplified();
    return t.size() > kChars ? boundedText(t, kChars) + QStringLiteral("…") : t;
}

BoundedGrid::BoundedGrid(const FlexGridModel &grid, qsizetype chars) : m_grid(grid), m_chars(chars)
{
    if (!gridHasLongText(grid, chars))
        return;
    m_copy = std::make_unique<FlexGridModel>();
    m_copy->setRedraw(false);
    m_copy->setCols(grid.Cols());
    m_copy->setRows(grid.Rows());
    m_copy->setFixedRows(grid.FixedRows());
    m_copy->setFixedCols(grid.FixedCols());
    for (int r = 0; r < grid.Rows(); ++r) {
        bool cut = false;
        for (int c = 0; c < grid.Cols(); ++c) {
            const QString t = grid.TextMatrix(r, c);
            cut = cut || t.size() > boundOf(c, chars);
            m_copy->setTextMatrix(r, c, boundedText(t, boundOf(c, chars)));
        }
        m_copy->setRowData(r, grid.RowData(r));
        if (cut && r >= grid.FixedRows())
            m_cutPersons.append(personCaption(m_copy->TextMatrix(r, 0), m_copy->TextMatrix(r, 1), r));
    }
}

BoundedGrid::~BoundedGrid() = default;

const FlexGridModel &BoundedGrid::grid() const
{
    return m_copy ? *m_copy : m_grid;
}

QStringList boundedEntries(const QStringList &entries, qsizetype chars)
{
    QStringList out;
    out.reserve(entries.size());
    for (const QString &e : entries)
        out.append(boundedEntry(e, chars));
    return out;
}

BoundedOutput::BoundedOutput(const FlexGridModel &grid, const QStringList &entries, qsizetype chars)
    : m_grid(grid, chars), m_entries(boundedEntries(entries, chars))
{
}

qsizetype cellCapacity(double widthMm, double heightMm)
{
    // One point is 0.3528 mm; the narrowest letter of the standard fonts is about 0.19 of the size
    // (a quote, an "i"), and a line at one point no less than the size itself.
    constexpr double kPointMm = 25.4 / 72;
    constexpr double kNarrowest = 0.19 * kPointMm;
    const double perLine = std::ceil(std::max(widthMm, 0.0) / kNarrowest);
    const double lines = std::ceil(std::max(heightMm, 0.0) / kPointMm);
    const double most = std::min(perLine * std::max(lines, 1.0), 1.0e9);
    return std::max(FlexGridModel::kShownChars, qsizetype(most));
}

QString cutPersonsReport(const QStringList &persons, qsizetype chars)
{
    if (persons.isEmpty())
        return QString();
    // Every person is named: a person left out of the list would not know her text was cut.
    QString text = QStringLiteral("Des textes de ces personnes sont trop longs pour être placés en entier : seuls "
                                  "leurs %1 premiers caractères sont repris :")
                       .arg(QLocale(QLocale::French).toString(chars));
    for (const QString &person : persons)
        text += QStringLiteral("\r\n - ") + person;
    return text;
}

} // namespace ombrix
