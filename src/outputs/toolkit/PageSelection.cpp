/*
 * Decides whether a page is output by combining membership of the page list with a parity choice,
 * and expands typed text into such a list. The print and PDF tests give the same answer for the
 * same values but take their arguments in a different order.
 */
#include "outputs/toolkit/PageSelection.h"

#include "outputs/toolkit/PrintText.h"

#include <cmath>

namespace ombrix {

namespace {
bool parityRule(int parity, int page)
{
    switch (parity) {
    case 0: return true;
    case 1: return page % 2 != 0;
    case 2: return page % 2 == 0;
    default: return false;
    }
}

bool listed(const QStringList &pageList, int page)
{
    // Compares numbers, not text, so an element typed with leading zeros can still match its page.
    for (const QString &element : pageList)
        if (print::leadingNumber(element) == double(page))
            return true;
    return false;
}
} // namespace

bool PRINT_Page_A_Publier(bool allPages, int parity, const QStringList &pageList, int pageNumber)
{
    if (allPages)
        return parityRule(parity, pageNumber);
    return listed(pageList, pageNumber) && parityRule(parity, pageNumber);
}

bool PDF_Page_Publiee(const QStringList &pageList, int pageNumber, bool allPages, int parity)
{
    if (!allPages && !listed(pageList, pageNumber))
        return false;
    return parityRule(parity, pageNumber);
}

QStringList buildPageList(const QString &typed)
{
    QStringList out;
    for (const QString &raw : print::splitNonEmpty(print::trimBlanks(typed), QStringLiteral(";"))) {
        const QString part = print::trimBlanks(raw);
        const qsizetype dash = part.indexOf(u'-');
        if (dash < 0) {
            out.append(part);
            continue;
        }
        // Nothing is refused here, unlike in parsePageList: a range whose start exceeds its end,
        // such as "19-13", simply adds no page because the loop never runs.
        const double a = std::floor(print::leadingNumber(print::trimBlanks(part.left(dash))));
        const double b = std::min(std::floor(print::leadingNumber(print::trimBlanks(part.mid(dash + 1)))), 32767.0);
        for (double p = a; p <= b; ++p)
            out.append(QString::number(qint64(p)));
    }
    return out;
}

} // namespace ombrix
