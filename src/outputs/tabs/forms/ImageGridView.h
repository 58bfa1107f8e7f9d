#pragma once
// The category-images grid of the print and PDF dialogs on screen: the grid filled for the chosen
// column (outputtabs::PRINT_Remplir_flgImages), measured with the view's font and width, and its
// column widths handed to the view.
#include <QString>

class QDomDocument;
class QPushButton;
class QTableView;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

// Fills `model` (shown by `view`) for position `index` of the category list, whose text is
// `header`; `eraseButton` is the removal button beside a chosen row (hidden here).
void fillImageGrid(QTableView *view, FlexGridModel &model, QPushButton *eraseButton, const QDomDocument *doc,
                         int index, const QString &header);

} // namespace ombrix::outputtabs
