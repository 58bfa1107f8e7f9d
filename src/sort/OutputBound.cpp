#include "sort/OutputBound.h"

#include "platform/FlexGrid.h"
#include "sort/OrderedPersonList.h"

#include <algorithm>

namespace ombrix {

namespace {
qsizetype boundOf(int column)
{
    return column == BoundedOutput::kPhotoColumn ? BoundedOutput::kPathChars : FlexGridModel::kShownChars;
}

bool gridHasLongText(const FlexGridModel &grid)
{
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.TextMatrix(r, c).size() > boundOf(c))
                return true;
    return false;
}

// An entry whose level values or names pass the bound, written again with each of its parts (the
// texts between its separators) cut as a cell is; the others as they are. Read in one pass, so that
// an entry of megabytes is never copied whole.
QString boundedEntry(const QString &entry)
{
    const qsizetype bound = FlexGridModel::kShownChars;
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
    constexpr qsizetype kCaptionChars = 60;
    const auto shortened = [](const QString &text) {
        const QString t = boundedText(text, 4 * kCaptionChars).simplified();
        return t.size() > kCaptionChars ? boundedText(t, kCaptionChars) + QStringLiteral("…") : t;
    };
    return (shortened(firstName) + u' ' + shortened(name)).trimmed() + QStringLiteral(" (ligne %1)").arg(row);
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

BoundedOutput::BoundedOutput(const FlexGridModel &grid, const QStringList &entries) : m_grid(grid)
{
    m_entries.reserve(entries.size());
    for (const QString &e : entries)
        m_entries.append(boundedEntry(e));
    if (!gridHasLongText(grid))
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
            cut = cut || t.size() > boundOf(c);
            m_copy->setTextMatrix(r, c, boundedText(t, boundOf(c)));
        }
        m_copy->setRowData(r, grid.RowData(r));
        if (cut && r >= grid.FixedRows())
            m_cutPersons.append(personCaption(m_copy->TextMatrix(r, 0), m_copy->TextMatrix(r, 1), r));
    }
}

BoundedOutput::~BoundedOutput() = default;

const FlexGridModel &BoundedOutput::grid() const
{
    return m_copy ? *m_copy : m_grid;
}

QString cutPersonsReport(const QStringList &persons)
{
    if (persons.isEmpty())
        return QString();
    constexpr int kShown = 20;
    QString text = QStringLiteral("Des textes de ces personnes sont trop longs pour être placés en entier : seuls "
                                  "leurs %1 premiers caractères sont repris :")
                       .arg(FlexGridModel::kShownChars);
    for (qsizetype i = 0; i < persons.size() && i < kShown; ++i)
        text += QStringLiteral("\r\n - ") + persons[i];
    if (persons.size() > kShown)
        text += QStringLiteral("\r\n ... et %1 autres personnes").arg(persons.size() - kShown);
    return text;
}

} // namespace ombrix
