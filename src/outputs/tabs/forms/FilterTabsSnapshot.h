#pragma once
// What the fields and sort tabs of an output dialog hold, copied into the dialog's settings
// snapshot. The settings types of the print, PDF and web dialogs name these members alike.
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/OutputTabPages.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "platform/grid/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace ombrix::outputtabs {

// The introductory texts and marks of the fields grid into the rows `s.flgNameCol` (the grid's row
// r + 1 is the field r), and the two boxes under the grid, with their greyed state when `greyable`.
template <typename Settings>
void takeFieldsTab(const FieldsTabWidgets &w, Settings &s, bool greyable)
{
    for (int r = 0; r < s.flgNameCol.size(); ++r) {
        s.flgNameCol[r].intro = w.flgNameColModel->TextMatrix(r + 1, 1);
        s.flgNameCol[r].shown = w.flgNameColModel->TextMatrix(r + 1, 2);
    }
    s.chkSousLabel = greyable ? form::triState(w.chkSousLabel) : form::tickValue(w.chkSousLabel);
    s.chkTextIntro = greyable ? form::triState(w.chkTextIntro) : form::tickValue(w.chkTextIntro);
}

// The four sort levels: the column, descending or not, the break box (with its greyed state when
// `greyable`) and the value order of a level sorted on a free column (position 3 and after).
template <typename Settings>
void takeSortLevels(const SortTabWidgets &w, const SortTabController &sort, Settings &s, bool greyable)
{
    for (int l = 0; l < 4; ++l) {
        const size_t i = size_t(l);
        s.cboTri[i] = qMax(0, w.cboTri[i]->currentIndex());
        s.optTri[i] = w.optTri[2 * i + 1]->isChecked() ? 1 : 0;
        s.chkTri[i] = greyable ? form::triState(w.chkTri[i]) : form::tickValue(w.chkTri[i]);
        s.flgTri[i] = s.cboTri[i] >= 3 ? sort.rows(l) : QStringList();
    }
}

} // namespace ombrix::outputtabs
