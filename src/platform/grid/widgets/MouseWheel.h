#pragma once
// The mouse wheel over the person grid: one row per notch. While active, every wheel turn whose
// pointer lies strictly inside the grid's rectangle (its title row included) moves the grid's
// TopRow by one row per notch: away from the user up to row 1, toward the user down to Rows - 1
// (and only when the grid has more than one person row). The pointer alone decides, so a turn over
// another window of the program lying above the grid also moves it. A turn received by the grid
// itself goes no further (the grid's own scrolling would add to it); others carry on as usual.
#include <QWidget>

namespace ombrix {

class FlexGridModel;
class FlexGridView;

// Installs the behaviour for `grid` (the widget whose rectangle counts) showing `model`, on the
// window `form`. A second call replaces the first.
void Molette_Activer(QWidget *form, QWidget *grid, FlexGridModel *model);
void Molette_Activer(QWidget *form, FlexGridView *grid);
// Removes it.
void Molette_Desactiver();
// The TopRow after one notch (`away`: turned away from the user) on a grid of `rows` rows.
int wheelTopRow(int topRow, int rows, bool away);

} // namespace ombrix
