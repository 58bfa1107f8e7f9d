// Row colours of the person grid: a three-colour cycle (rows 1, 4, 7, ... take the first colour),
// the hidden sort-key column drawn in its row's colour so that it never shows.
#include "persons/PersonGrid.h"

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "platform/grid/FlexGrid.h"

namespace ombrix::persons {

// The number holds red in its lowest byte, then green, then blue; higher bits are ignored. Decimal
// 13434828 (hex CCFFCC) gives 204, 255, 204, and "&HCCFFFF&" gives red 255, green 255, blue 204.
// Empty, unreadable or negative text gives the fallback.
QColor colourFromNumberText(const QString &text, QColor fallback)
{
    QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        v = t.toLongLong(&ok, 16);
    } else {
        v = t.toLongLong(&ok);
    }
    if (!ok || v < 0)
        return fallback;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace {
QColor cycleColour(int index)
{
    const AppState &s = appState();
    switch (index) {
    case 0: return colourFromNumberText(s.Couleur_Ligne1, QColor(204, 255, 204));
    case 1: return colourFromNumberText(s.Couleur_Ligne2, QColor(255, 255, 204));
    default: return colourFromNumberText(s.Couleur_Ligne3, QColor(255, 204, 255));
    }
}

QString colorRowsOption()
{
    const QString v = LireINI(QStringLiteral("Colors"), QStringLiteral("Color rows"));
    // An empty setting counts as "1", so the rows are coloured by default.
    return v.isEmpty() ? QStringLiteral("1") : v;
}
} // namespace

QColor PersonGrid::rowColour(int row) const
{
    if (row <= 0)
        return m_grid.BackColorFixed();
    return cycleColour((row - 1) % 3);
}

void PersonGrid::Couleur_Ligne(int row)
{
    // Works once per change of sort column: the new column is noted before the option and the row
    // are tested, so a second call with the same column returns here even if the first painted
    // nothing.
    if (m_sort.Col_Tri == m_sort.Col_Tri_Precedent)
        return;
    m_sort.Col_Tri_Precedent = m_sort.Col_Tri;
    if (colorRowsOption() == QLatin1String("0"))
        return;
    if (row < 1 || row >= m_grid.Rows())
        return;
    // The earlier state is put back at the end rather than forced on, so a caller that had
    // switched redrawing off keeps it off.
    const bool redraw = m_grid.Redraw();
    m_grid.setRedraw(false);
    const QColor c = rowColour(row);
    for (int g = 0; g < m_grid.Cols(); ++g)
        m_grid.setCellBackColor(row, g, c);
    m_grid.setCellForeColor(row, GridLayout::kColSortKey, c);
    m_grid.setRedraw(redraw);
}

void PersonGrid::Couleur_Lignes()
{
    const QString option = colorRowsOption();
    const QColor first = m_grid.CellBackColor(1, 0);
    // Cell (1, 0) stands for the whole grid: if it is still coloured while the option is "0", the
    // pass goes on and paints the rows white.
    const bool firstWhite = !first.isValid() || first == QColor(Qt::white);
    if (firstWhite && option == QLatin1String("0"))
        return;

    busy(true);
    if (m_hooks.setPreviewVisible)
        m_hooks.setPreviewVisible(false);
    const bool redraw = m_grid.Redraw();
    m_grid.setRedraw(false);
    QColor colours[3];
    for (int i = 0; i < 3; ++i)
        colours[i] = option == QLatin1String("1") ? cycleColour(i) : QColor(Qt::white);
    const int cols = m_grid.Cols();
    for (int r = 1; r < m_grid.Rows(); ++r) {
        if ((r - 1) % 3 == 0)
            pump();
        const QColor &c = colours[(r - 1) % 3];
        for (int g = 0; g < cols; ++g)
            m_grid.setCellBackColor(r, g, c);
        m_grid.setCellForeColor(r, GridLayout::kColSortKey, c);
    }
    m_grid.setRedraw(redraw);
    // A full pass moves the current row to 1; the early return above leaves it where it was.
    m_grid.setRow(1);
    if (m_hooks.setPreviewVisible)
        m_hooks.setPreviewVisible(true);
    busy(false);
}

} // namespace ombrix::persons
