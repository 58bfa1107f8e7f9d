// Column titles and the one-column sort of the person grid as the grid's own code uses them. The
// main window installs the full sort engine through the hooks; the built-in sort below orders the
// rows on the column's text (empty cells first), equal values by name and first name.
#include "persons/PersonGrid.h"

#include "core/GridLayout.h"
#include "core/board/BoardDocument.h"
#include "platform/FlexGrid.h"
#include "persons/BoardPersons.h"

#include <QCollator>
#include <algorithm>

namespace ombrix::persons {

void PersonGrid::writeTitles()
{
    if (m_hooks.writeTitles) {
        m_hooks.writeTitles(*this);
        return;
    }
    const QString mark = Tri_Croissant ? QStringLiteral("^ ") : QStringLiteral("v ");
    const QVector<QDomElement> cols = colElements(m_board.DocXML());
    for (int i = 0; i <= m_nbrColonnesLibres + 2 && i < cols.size(); ++i) {
        const int c = GridLayout::gridColumnOf(i);
        QString title = cols[i].attribute(QStringLiteral("NameCOL"));
        if (c == Col_Tri)
            title = mark + title;
        m_grid.setTextMatrix(0, c, title);
        m_grid.setCellAlignment(0, c, FlexGridModel::AlignCenter);
    }
}

void PersonGrid::sortRows(int col)
{
    if (m_hooks.sortOneColumn) {
        m_hooks.sortOneColumn(*this, col);
        return;
    }
    if (col < 0)
        return;
    const int rows = m_grid.Rows();
    QCollator coll(QLocale(QLocale::French, QLocale::France));
    coll.setCaseSensitivity(Qt::CaseSensitive);
    struct Key {
        bool empty;
        QCollatorSortKey value;
        QCollatorSortKey names;
        int row;
    };
    QVector<Key> keys;
    keys.reserve(rows - 1);
    for (int r = 1; r < rows; ++r) {
        const QString v = m_grid.TextMatrix(r, col);
        keys.append({v.trimmed().isEmpty(), coll.sortKey(v),
                     coll.sortKey(m_grid.TextMatrix(r, 0) + m_grid.TextMatrix(r, 1)), r});
    }
    const bool up = Tri_Croissant;
    std::stable_sort(keys.begin(), keys.end(), [up](const Key &a, const Key &b) {
        if (a.empty != b.empty)
            return up ? a.empty : b.empty;
        const int c = a.value.compare(b.value);
        if (c != 0)
            return up ? c < 0 : c > 0;
        return a.names.compare(b.names) < 0;
    });
    QVector<int> order;
    order.reserve(keys.size());
    for (const Key &k : keys)
        order.append(k.row);
    m_grid.setFixedRows(1);
    m_grid.reorderRows(order);

    writeTitles();
    m_grid.setRow(1);
    lblNumPersonne = QString::number(m_grid.Row());
    refreshPreview();
    Couleur_Lignes();
}

} // namespace ombrix::persons
