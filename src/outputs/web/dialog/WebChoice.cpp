/*
 * Builds the group choice list from the level-1 sort column, whose position counts from 1, and
 * unwraps its rows.
 */
#include "outputs/web/dialog/WebChoice.h"

namespace ombrix::web {

pdfdialog::PdfChoiceList buildWebChoiceList(const WebExportSettings &s, const FlexGridModel *persons)
{
    return outputtabs::buildChoiceList(sortSpecOf(s), s.columnNames.value(s.cboTri[0] - 1), persons);
}

ChoiceList webTicks(const pdfdialog::PdfChoiceList &choice)
{
    return choice.rows();
}

} // namespace ombrix::web
