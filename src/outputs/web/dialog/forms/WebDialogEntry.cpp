#include "outputs/web/dialog/forms/WebDialogEntry.h"

#include "outputs/tabs/forms/OutputDialogEntry.h"
#include "outputs/web/WebExport.h"
#include "outputs/web/dialog/forms/frmExportHTML.h"

namespace ombrix::web {

void showWebDialog(QWidget *parent, const FlexGridModel *persons)
{
    // "Créer les pages" writes the pages from this person grid.
    outputtabs::showOnOpenBoard<frmExportHTML, WebBoardContext>(
        parent, persons, [](auto grid) { installWebExport(std::move(grid)); });
}

} // namespace ombrix::web
