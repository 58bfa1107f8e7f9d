/*
 * Walks the ordered entries once and gives each a page, line and cell. After each placement it
 * compares the next entry's sort keys and the cells used, and decides whether that entry continues
 * the line, opens a line or opens a page. The decision reaches the next pass through flags, and
 * the page total comes out of the same walk. A separate reader turns a typed page list into page
 * numbers or refuses it whole.
 */
#include "outputs/toolkit/PagePlanner.h"

#include "outputs/toolkit/PrintText.h"

namespace ombrix::print {

bool sortLevelGroups(int listIndex)
{
    return listIndex != 0 && listIndex != 1 && listIndex != 2;
}

namespace {
struct Keys {
    QString level1;
    QString level2;
};

// Reads two levels, lowercased so that a difference of case does not split a group; a level the
// entry lacks reads as empty text.
Keys planKeys(const QString &entry)
{
    const QStringList v = OrderedEntry::read(entry).levels;
    return {v.value(0).toLower(), v.value(1).toLower()};
}
} // namespace

PagePlan planPages(const PagePlanSettings &s, const QStringList &entries, int across, int down)
{
    PagePlan plan;
    if (across < 0 || down < 1) {
        plan.error = QStringLiteral("Le nombre de cases par page doit être d'au moins une case en largeur et en hauteur.");
        return plan;
    }
    // A comments page placed elsewhere than after the cover stays out of this count, and so out of
    // the cell page numbers and totalPages.
    plan.frontPages = (s.coverPage ? 1 : 0)
        + ((!trimBlanks(s.commentsText).isEmpty() && s.commentsPosition == 0) ? 1 : 0);

    const bool rangees = s.format == FormatRangees;
    const bool groups1 = sortLevelGroups(s.sortLevel1);
    const bool groups2 = sortLevelGroups(s.sortLevel2);

    // P counts completed pages, so the page being filled is P + 1: with a cover alone in front,
    // the first entry stands on page 2 and the closing ++P makes a one-page body total 2. With no
    // entries the total stays at the front pages.
    int P = plan.frontPages;
    int L = 0;
    int C = 0;
    bool newLine = false;
    bool newPage = true;
    bool titlePending = false;
    plan.cells.reserve(entries.size());

    Keys cur = entries.isEmpty() ? Keys() : planKeys(entries.first());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        PlannedCell cell;
        if (newLine && !newPage) {
            ++L;
            C = 1;
            cell.startsLine = true;
            cell.sortTitleBefore = titlePending;
            if (L > down) {
                newPage = true;
                ++P;
            }
        }
        if (newPage) {
            C = 1;
            L = 1;
            newPage = false;
            cell.startsPage = true;
            cell.startsLine = false;
            cell.sortTitleBefore = false;
        }
        titlePending = false;
        cell.page = P + 1;
        cell.line = L;
        cell.column = C;
        ++C;
        plan.cells.append(cell);

        if (i == entries.size() - 1) {
            ++P;
            break;
        }

        const Keys next = planKeys(entries.at(i + 1));
        auto startNewPage = [&]() {
            ++P;
            newPage = true;
            newLine = false;
        };
        auto startNewLine = [&]() {
            if (L >= down) {
                startNewPage();
            } else {
                newLine = true;
                newPage = false;
            }
        };
        if (cur.level1 == next.level1 || !groups1) {
            // C is already the next free cell: with across = 2 the third entry wraps because C is
            // 3, while across 0 and 1 both give one entry a line.
            if (C > across)
                startNewLine();
            else if (!rangees && s.newLineOnLevel2 && groups2 && cur.level2 != next.level2)
                startNewLine();
            else
                newLine = false;
        } else if (s.newPageOnLevel1) {
            startNewPage();
        } else if (!rangees && s.showSortTitles) {
            startNewLine();
            // newLine is false when the break became a page break, so no title band is requested
            // at the top of a page.
            titlePending = newLine;
        } else if (C > across) {
            startNewLine();
        } else {
            newLine = false;
        }
        cur = next;
    }
    plan.totalPages = P;
    return plan;
}

int Calcul_Pages(const PagePlanSettings &settings, const QStringList &orderedEntries, int across, int down)
{
    const PagePlan plan = planPages(settings, orderedEntries, across, down);
    return plan.isValid() ? plan.totalPages : -1;
}

QString invalidPageListMessage()
{
    return QStringLiteral("Le groupe de pages à publier n'est pas valide.");
}

namespace {
bool readPageNumber(const QString &text, int &number)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty() || t.size() > 5)
        return false;
    for (QChar c : t)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    // Five digits at most reach this conversion, so it cannot overflow before the limit is tested.
    number = t.toInt();
    return number <= 32767;
}
} // namespace

PageList parsePageList(const QString &text, bool blankPartsRefused)
{
    PageList list;
    const QStringList parts = splitNonEmpty(trimBlanks(text), QStringLiteral(";"));
    if (parts.isEmpty())
        return list;
    for (const QString &raw : parts) {
        const QString part = trimBlanks(raw);
        if (part.isEmpty()) {
            if (blankPartsRefused)
                return PageList(); // the print dialog's rule: a part of spaces is no number
            continue;              // "5; ;8" reads as "5;8"
        }
        // Splitting at the first dash makes "1-2-3" fail on its right side "2-3" and "-5" on its
        // empty left side.
        const qsizetype dash = part.indexOf(QLatin1Char('-'));
        if (dash >= 0) {
            int lo = 0;
            int hi = 0;
            if (!readPageNumber(part.left(dash), lo) || !readPageNumber(part.mid(dash + 1), hi) || lo > hi)
                return PageList();
            for (int p = lo; p <= hi; ++p)
                list.pages.append(QString::number(p));
        } else {
            int n = 0;
            if (!readPageNumber(part, n))
                return PageList();
            // Kept as typed, so "007" stays "007", while ranges give plain numbers.
            list.pages.append(part);
        }
    }
    list.valid = !list.pages.isEmpty();
    return list;
}

} // namespace ombrix::print
