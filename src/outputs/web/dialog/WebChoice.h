#pragma once
// The entries of the web group choice window: the values of sort level 1 in the order chosen on the
// sort tab (dates shown dd/mm/yyyy), or the persons when level 1 is the name or the first name,
// each ticked to begin with. The same list as the PDF choice window's, and the list the page
// generator selects its persons by.
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/web/WebExportSettings.h"

namespace ombrix::web {

pdfdialog::PdfChoiceList buildWebChoiceList(const WebExportSettings &s, const FlexGridModel *persons);

// The ticks as the page generator takes them.
ChoiceList webTicks(const pdfdialog::PdfChoiceList &choice);

} // namespace ombrix::web
