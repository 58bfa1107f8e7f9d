#pragma once
// Sort settings that the output dialogs (print, PDF, web pages) read and apply alike; each family
// passes its own element prefix ("PRINT", "PDF").
#include "outputs/tabs/StoredElements.h"

#include <cstddef>

namespace ombrix::outputtabs {

// Sort level 1 on the name or the first name (positions 1 and 2 of the sort lists).
inline bool sortsByName(int position) { return position == 1 || position == 2; }

// The column chosen at sort level 1: the name or the first name turns the page break and the
// category images off; any other column turns the page break on.
template <typename Settings>
void levelOneChosen(Settings &s, int position)
{
    s.chkTri[0] = sortsByName(position) ? 0 : 1;
    if (sortsByName(position))
        s.chkIMAGES_View = 0;
}

// The break boxes of the sort levels, stored under `<prefix>Tri_ChangePage` (level 1, "1" when
// empty) and `<prefix>Tri_SautLigne` (levels 2 to 4, "0" when empty), each read by `state`.
template <typename Settings, typename State>
void readBreakBoxes(const QDomDocument &doc, const QString &prefix, Settings &s, State state)
{
    s.chkTri[0] = state(stored::orIfEmpty(
        stored::leafAttribute(doc, prefix + QStringLiteral("Tri_ChangePage"), prefix + QStringLiteral("TriValue_ChangePage")),
        QStringLiteral("1")));
    for (int k = 0; k < 3; ++k)
        s.chkTri[size_t(k + 1)] = state(stored::orIfEmpty(
            stored::leafAttribute(doc, prefix + QStringLiteral("Tri_SautLigne"), prefix + QStringLiteral("TriValue_SautLigne"), k),
            QStringLiteral("0")));
}

} // namespace ombrix::outputtabs
