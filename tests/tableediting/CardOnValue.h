#pragma once
// The person card as the key tests take it: active, with its value `value` made the current cell and
// the focus on its grid. When the card lacks its grid, its editor or that value, the test fails and
// the card is closed.
#include "platform/grid/FlexGrid.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

namespace ombrix::test {

struct CardOnValue {
    TitledGridView *grid = nullptr;
    QLineEdit *edit = nullptr;
    int row = -1;
};

inline bool takeCardOnValue(FrmFiche *d, const QString &value, CardOnValue &card)
{
    d->activateWindow();
    QApplication::processEvents();
    card.grid = d->findChild<TitledGridView *>(QStringLiteral("Grid"));
    card.edit = d->findChild<QLineEdit *>(QStringLiteral("txtEdit"));
    if (!card.grid || !card.edit) {
        ADD_FAILURE() << "no grid or editor on the card";
        static_cast<QDialog *>(d)->reject();
        return false;
    }
    FlexGridModel &m = card.grid->grid();
    for (int r = 1; r < m.Rows(); ++r)
        if (m.TextMatrix(r, 1) == value)
            card.row = r;
    if (card.row < 0) {
        ADD_FAILURE() << "no row of " << value.toStdString() << " on the card";
        static_cast<QDialog *>(d)->reject();
        return false;
    }
    m.setRow(card.row);
    m.setCol(1);
    card.grid->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace ombrix::test
