/*
 * Holds the state of the page view (page, cells each way, filter, direction) and applies the
 * user's choices to the list, grid and sort state given to its constructor. load comes first and
 * returns the column position to start with, which chooseColumn then takes. A new column, filter
 * or direction makes the list again through rebuild and goes back to page 1, while layout
 * refreshes the list and limits the page before placing the cells. unload finally leaves a list
 * made for the grid's own sort column. The cell counts and colours are kept as settings by the
 * SlideShow functions.
 */
#include "outputs/views/PageView.h"

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "core/routines/Colours.h"
#include "sort/GridSort.h"
#include "sort/OneColumnList.h"
#include "sort/OrderedPersonList.h"
#include "sort/SortKeys.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"

#include <QDomDocument>
#include <algorithm>

namespace ombrix::views {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
const QString kSection = QStringLiteral("SlideShow");
const QString kToutes = QStringLiteral("(Toutes les personnes)");
QString countKey(int axis) { return axis == 0 ? QStringLiteral("Nombre cases X") : QStringLiteral("Nombre cases Y"); }
QString colourKey(SlideShow::Colour which)
{
    return which == SlideShow::Colour::Back ? QStringLiteral("Backcolor") : QStringLiteral("Fontcolor");
}
QColor colourDefault(SlideShow::Colour which) { return which == SlideShow::Colour::Back ? Qt::white : Qt::black; }

QColor readColour(SlideShow::Colour which)
{
    const QString text = LireINI(kSection, colourKey(which));
    if (text.isEmpty())
        return colourDefault(which);
    return toQColor(leadingNumber(text));
}
} // namespace

// Reads the number a text begins with and ignores what follows: " 255abc" gives 255, "abc" gives
// 0. Leading blanks must be accepted, since setColour writes a space before its number.
int leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    // isDigit also accepts the digits of other scripts; the bound keeps to 0 to 9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + text[i++].digitValue();
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        // Above 2147483647 the whole reading gives 0.
        if (value > 0x7FFFFFFF)
            return 0;
    }
    return int(negative ? -value : value);
}

namespace SlideShow {

int cellCount(int axis)
{
    const int n = leadingNumber(LireINI(kSection, countKey(axis)));
    // A missing setting reads as 0 and so takes the default too: 5 across, 4 down.
    if (n < 1 || n > 10)
        return axis == 0 ? 5 : 4;
    return n;
}

void setCellCount(int axis, int count) { EcrireINI(kSection, countKey(axis), QString::number(count)); }

QColor backColour() { return readColour(Colour::Back); }
QColor fontColour() { return readColour(Colour::Font); }

void setColour(Colour which, QColor colour)
{
    EcrireINI(kSection, colourKey(which), QLatin1Char(' ') + QString::number(vbColour(colour)));
}

bool chooseSlideShowColour(Colour which)
{
    QList<QColor> greys;
    // Sixteen greys in steps of 15, from (15, 15, 15) to (240, 240, 240), offered with the colour
    // choice.
    for (int k = 0; k < 16; ++k)
        greys.append(QColor(15 * (k + 1), 15 * (k + 1), 15 * (k + 1)));
    std::int32_t colour = vbColour(readColour(which));
    if (!chooseColour(colour, &greys))
        return false;
    setColour(which, toQColor(colour));
    return true;
}

} // namespace SlideShow

QStringList filterItems(const QDomDocument &doc, int position)
{
    QStringList items;
    // The first two positions are filtered by initial letter; the others by the values listed in
    // the column's own definition, if it has any.
    if (position == 0 || position == 1) {
        for (char c = 'A'; c <= 'Z'; ++c)
            items.append(QString(QLatin1Char(c)));
    } else {
        const QVector<QDomElement> cols = persons::colElements(doc);
        const QString list = position >= 0 && position < cols.size()
            ? persons::childText(cols[position], QStringLiteral("SaisieCOL"))
            : QString();
        if (!list.isEmpty()) {
            // Each value is listed by its sort text (a date by its key yyyymmdd) and shown as
            // itself (a date as dd/mm/yyyy).
            QVector<ListItem> sorted;
            QStringList shown;
            for (const QString &part : list.split(QChar(0x0178))) {
                // An empty value gets a visible text, so that it can still be picked.
                QString text = part.isEmpty() ? u("<vide>") : part;
                QString display = text;
                if (Est_Date(part)) {
                    const QString key = Date_vers_Cle(part);
                    if (!key.isEmpty()) {
                        text = key;
                        display = Cle_vers_Date(key);
                    }
                }
                // The item carries its index in `shown`, by which the text to display is found
                // again once the order has changed.
                sorted.append({text, qint32(shown.size())});
                shown.append(display);
            }
            // A stable sort: values that differ only in case keep the order of the document before
            // the next pass.
            std::stable_sort(sorted.begin(), sorted.end(), [](const ListItem &a, const ListItem &b) {
                return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
            });
            Tri_Liste_Naturel(sorted);
            for (const ListItem &it : std::as_const(sorted))
                items.append(shown[it.data]);
        }
    }
    // Added after the sorting, so that it stays at the top.
    items.prepend(kToutes);
    return items;
}

// No sort column, or the sort key column, counts as the first position.
int positionOfSortColumn(int sortCol)
{
    if (sortCol < 0 || sortCol == GridLayout::kColSortKey)
        return 0;
    return GridLayout::colElementIndex(sortCol);
}

PageView::PageView(FlexGridModel &grid, OrderedPersonList &list, GridSortState &sort)
    : m_grid(grid), m_list(list), m_sort(sort)
{
}

int PageView::load()
{
    // The list is not made here and m_position is not set; both are left to chooseColumn.
    m_page = 1;
    m_across = SlideShow::cellCount(0);
    m_down = SlideShow::cellCount(1);
    m_descending = !m_sort.Tri_Croissant;
    m_filter = kToutes;
    return positionOfSortColumn(m_sort.Col_Tri);
}

QStringList PageView::chooseColumn(const QDomDocument &doc, int position)
{
    m_position = position;
    const QStringList items = filterItems(doc, position);
    m_filter = kToutes;
    m_list.Fiche_Colonne_Tri = GridLayout::gridColumnOf(position);
    rebuild();
    return items;
}

void PageView::chooseFilter(const QString &text)
{
    m_list.Fiche_Colonne_Tri = GridLayout::gridColumnOf(m_position);
    m_filter = text;
    rebuild();
}

void PageView::typeFilter(const QString &text)
{
    m_filter = text.trimmed().isEmpty() ? kToutes : text;
    rebuild();
}

void PageView::setDescending(bool descending)
{
    m_descending = descending;
    // Also written to the shared sort state, from which unload takes the direction for the list it
    // leaves.
    m_sort.Tri_Croissant = !descending;
    rebuild();
}

void PageView::setCellCount(int axis, int count)
{
    // The setting may be stored as 0, but at least 1 is used, as pageCount divides by the product
    // of the two counts.
    count = qBound(0, count, 10);
    SlideShow::setCellCount(axis, count);
    (axis == 0 ? m_across : m_down) = qMax(1, count);
    m_pages = pageCount();
    // The page is kept where it still exists: with 45 persons, page 3 of 5 x 4 becomes page 2 when
    // there are 10 across.
    m_page = qMin(m_page, m_pages);
}

void PageView::toolbar(const QString &key)
{
    // Counted afresh, because the list may have changed since the last layout; an unknown key
    // leaves the page as it is.
    m_pages = pageCount();
    if (key == u"Debut")
        m_page = 1;
    else if (key == u"Previous")
        m_page = qMax(1, m_page - 1);
    else if (key == u"Next")
        m_page = qMin(m_pages, m_page + 1);
    else if (key == u"Fin")
        m_page = m_pages;
}

int PageView::count() const { return m_list.count(); }

int PageView::pageCount() const
{
    const int n = m_list.count(), cells = m_across * m_down;
    return qMax(1, n / cells + (n % cells ? 1 : 0));
}

PageLayout PageView::layoutOf(int page, const QSizeF &size, const TextMeasure &measure, bool photosOnly) const
{
    PageInput in;
    in.grid = &m_grid;
    in.list = &m_list;
    in.across = m_across;
    in.down = m_down;
    in.page = page;
    in.size = size;
    in.sortPosition = m_position;
    in.photosOnly = photosOnly;
    return Affiche_Page_Diapo(in, measure);
}

PageLayout PageView::layout(const QSizeF &size, const TextMeasure &measure)
{
    // Rows removed, added or sorted, or a name changed since the list was made: it is made again.
    if (m_list.refresh(m_grid, m_grid.Row()))
        m_pages = pageCount();
    PageLayout out = layoutOf(m_page, size, measure);
    m_pages = out.pages;
    // The page as limited by the layout is taken back, so that click counts from the page really
    // drawn.
    m_page = out.page;
    m_list.Tri_Pos_Premier = 0;
    // An empty list gives -1 here, a last position before the first.
    m_list.Tri_Pos_Dernier = out.count - 1;
    return out;
}

int PageView::click(const QPointF &point, const QSizeF &size)
{
    // `size` must be the one the page was laid out with, or the point falls in another cell.
    const int p = positionAt(point, size, m_across, m_down, m_page, m_list.count());
    if (p < 0)
        return -1;
    m_list.Tri_Pos_Courant = p;
    m_list.Tri_Pos_Premier = 0;
    m_list.Tri_Pos_Dernier = m_list.count() - 1;
    const int row = m_list.Index_Tri_vers_Ligne(m_grid, p);
    // Row 0 is refused as well as -1: persons start at row 1.
    if (row < 1 || row >= m_grid.Rows())
        return -1; // a cell whose person is no longer there opens nobody's card
    m_grid.setRow(row);
    return p;
}

void PageView::unload()
{
    int col = m_sort.Col_Tri;
    TriBeforeCreate_1colonne(m_list, m_grid, col, QStringLiteral("(toutes les personnes)"), m_sort.Tri_Croissant ? 0 : 1);
    m_list.Tri_Pos_Premier = 0;
    m_list.Tri_Pos_Dernier = m_list.count() - 1;
    // Looked up after the list is made again, since the position of the grid's current row depends
    // on the new order.
    m_list.Tri_Pos_Courant = m_list.Ligne_vers_Index_Tri(m_grid, m_grid.Row());
    m_list.Fiche_Colonne_Tri = m_sort.Col_Tri;
}

void PageView::rebuild()
{
    int col = GridLayout::gridColumnOf(m_position);
    TriBeforeCreate_1colonne(m_list, m_grid, col, m_filter, m_descending ? 1 : 0);
    // The old page number means nothing in a list with another order or filter.
    m_page = 1;
    m_pages = pageCount();
}

} // namespace ombrix::views
