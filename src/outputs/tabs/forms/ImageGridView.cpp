/*
 * Puts the category-images grid on screen: the view's font, viewport width and button size go into
 * a look, the fill writes the model from it, and the column widths come back from twips to pixels
 * for the view.
 */
#include "outputs/tabs/forms/ImageGridView.h"

#include "outputs/tabs/CategoryImages.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTableView>

namespace ombrix::outputtabs {

void fillImageGrid(QTableView *view, FlexGridModel &model, QPushButton *eraseButton, const QDomDocument *doc,
                         int index, const QString &header)
{
    if (eraseButton)
        eraseButton->hide();
    ImageGridLook look;
    const QFontMetrics metrics(view->font());
    // The lambda refers to the local metrics, so look must not be used after this function
    // returns.
    look.textWidth = [&metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    look.gridWidth = Units::pixelsToTwips(view->viewport()->width());
    look.buttonWidth = eraseButton ? Units::pixelsToTwips(eraseButton->sizeHint().width()) : 0;
    PRINT_Remplir_flgImages(model, doc, index, header, look);
    for (int c = 0; c < 2; ++c)
        view->setColumnWidth(c, Units::twipsToPixels(model.ColWidth(c)));
}

} // namespace ombrix::outputtabs
