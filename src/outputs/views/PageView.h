#pragma once
// The page view's state without a window (`frmDiapo`): the sort column, value filter and direction
// that rebuild the ordered person list, the cell counts and colours of [SlideShow], the page shown,
// the toolbar's page moves, a click on a person and what closing the view leaves behind.
#include <QColor>
#include <QString>
#include <QStringList>

#include "outputs/views/PageLayout.h"

class QDomDocument;

namespace ombrix {
class FlexGridModel;
class OrderedPersonList;
struct GridSortState;
} // namespace ombrix

namespace ombrix::views {

// The [SlideShow] section of the settings file.
namespace SlideShow {
// "Nombre cases X" (axis 0, default 5) and "Nombre cases Y" (axis 1, default 4): the number at the
// start of the text; a count outside 1 to 10 gives the default.
int cellCount(int axis);
void setCellCount(int axis, int count);
// "Backcolor" (default white) and "Fontcolor" (default black), colour numbers with red in the low
// byte, written after one blank.
QColor backColour();
QColor fontColour();
enum class Colour { Back, Font };
void setColour(Colour which, QColor colour);
// The colour dialog on one of the two keys (`Choix_Couleur_Fond_Diapo`,
// `Choix_Couleur_Police_Diapo`): starts on the key's colour with 16 greys as custom colours; a
// chosen colour is stored, a cancelled dialog changes nothing. Returns true on a choice.
bool chooseSlideShowColour(Colour which);
} // namespace SlideShow

// The number at the start of a text, leading blanks skipped; 0 when there is none.
int leadingNumber(const QString &text);

// The items of the value filter for the column at `position` among the column definitions:
// "(Toutes les personnes)" first; for the name and the first name the letters A to Z; otherwise
// the column's assisted-input values ("<vide>" for an empty one), in natural order, dates in date
// order shown as dd/mm/yyyy.
QStringList filterItems(const QDomDocument &doc, int position);
// The position shown first for the person grid's sort column `Col_Tri`.
int positionOfSortColumn(int sortCol);

class PageView {
public:
    PageView(FlexGridModel &grid, OrderedPersonList &list, GridSortState &sort);

    // Load: counts from [SlideShow], direction from the shared sort state, column from `Col_Tri`.
    // Returns the column position to select (its filter items are then set by chooseColumn).
    int load();

    // The column chosen: the filter becomes "(Toutes les personnes)", Fiche_Colonne_Tri the column,
    // the list is rebuilt, page 1. Returns the filter's items.
    QStringList chooseColumn(const QDomDocument &doc, int position);
    // A filter value chosen from the list (Fiche_Colonne_Tri set) or typed (not set); an empty typed
    // text stands for "(Toutes les personnes)". Rebuilds, page 1.
    void chooseFilter(const QString &text);
    void typeFilter(const QString &text);
    // "Trier": pressed sorts descending (and sets the shared direction). Rebuilds, page 1.
    void setDescending(bool descending);
    // A cell count chosen (1 to 10; 0 counts as 1): stored in [SlideShow], page kept.
    void setCellCount(int axis, int count);
    // Page moves of the toolbar keys "Debut", "Previous", "Next", "Fin"; any other key: nothing.
    void toolbar(const QString &key);

    // The page laid out for a page of `size` (limits the page to the page count).
    PageLayout layout(const QSizeF &size, const TextMeasure &measure);
    // Another page laid out as `layout` lays out the page shown, nothing changed; a page beyond the
    // page count gives the last page. `photosOnly`: its cells' places and photos, no fitted lines
    // (the pages read ahead).
    PageLayout layoutOf(int page, const QSizeF &size, const TextMeasure &measure, bool photosOnly = false) const;

    // A left click at `point` of a page of `size`: the position clicked, made the card's current
    // position with the grid's selected row; -1 past the last entry and on a cell whose person no
    // row holds any more (the grid's selected row unchanged).
    int click(const QPointF &point, const QSizeF &size);

    // Closing: the list rebuilt on `Col_Tri` over every person in the shared direction, the browsing
    // range over the whole list at the grid's selected row, Fiche_Colonne_Tri = Col_Tri.
    void unload();

    int across() const { return m_across; }
    int down() const { return m_down; }
    int page() const { return m_page; }
    int pages() const { return m_pages; }
    int count() const;
    int position() const { return m_position; }
    QString filter() const { return m_filter; }
    bool descending() const { return m_descending; }

private:
    void rebuild();
    int pageCount() const;

    FlexGridModel &m_grid;
    OrderedPersonList &m_list;
    GridSortState &m_sort;
    int m_across = 5, m_down = 4;
    int m_page = 1, m_pages = 1;
    int m_position = 0;
    QString m_filter;
    bool m_descending = false;
};

} // namespace ombrix::views
