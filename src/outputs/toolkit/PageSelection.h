#pragma once
// The page selection test shared by printing and PDF and the page list that the layouts build from the typed text.
#include <QString>
#include <QStringList>

namespace ombrix {

// Parity choice: 0 odd and even pages, 1 odd pages, 2 even pages (any other value: no page).
bool PRINT_Page_A_Publier(bool allPages, int parity, const QStringList &pageList, int pageNumber);
bool PDF_Page_Publiee(const QStringList &pageList, int pageNumber, bool allPages, int parity);

// "5; 8; 13-19; 21" gives 5, 8, 13, ..., 19, 21: the text trimmed and split on ";" (empty parts
// dropped), each part trimmed, a part holding "-" standing for the inclusive range between the whole
// numbers on its sides, any other part kept unchanged. A range never runs past page 32767 (page
// numbers are 16-bit), so a mistyped "1-999999999" cannot exhaust memory.
QStringList buildPageList(const QString &typed);

} // namespace ombrix
