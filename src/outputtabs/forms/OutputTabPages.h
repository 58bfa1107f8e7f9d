#pragma once
// The pages of the conditions and sort tabs as the output dialogs show them: one builder for
// each, so that every dialog lays out the same controls the same way and binds them to the shared
// controllers (ConditionsTabController, SortTabController).
#include "outputtabs/forms/ConditionsTabController.h"
#include "outputtabs/forms/SortTabController.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace ombrix::outputtabs {

// Builds the conditions page; fills every control of `c` but the tab fields (tabs, tabIndex,
// tabCaption), which the dialog sets. The operator list holds the editor's nine operators.
QWidget *buildConditionsPage(ConditionsControls &c);

struct SortPageControls {
    SortTabControls sort;
    std::array<QGroupBox *, 4> fraTri{};
    std::array<QCheckBox *, 4> chkTri{};   // level 1: page break; level 2: new row; 3 and 4 never shown
};

// Builds the sort page: four level frames side by side (`columns` 4) or two by two (`columns` 2),
// each with its column list, directions, break box, value-order grid (hidden), in-cell chooser and
// alphabetical-order button. The grids' models belong to `owner`.
QWidget *buildSortPage(SortPageControls &c, QObject *owner, int columns = 4);

} // namespace ombrix::outputtabs
