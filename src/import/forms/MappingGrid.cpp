#include "import/forms/MappingGrid.h"

#include "import/TextImport.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "platform/grid/widgets/TitledGridView.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <cmath>

namespace ombrix::import {

MappingGrid::MappingGrid(QWidget *parent, const QString &sourceTitle, int width, int height) : QObject(parent)
{
    m_grid = new FlexGridModel(this);
    m_grid->setRows(2);
    m_grid->setCols(2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    // The title row is the table's header: a screen reader hears the titles as the columns' and
    // each cell with its value ("vide" for a field not chosen yet), never the titles as a first row.
    m_view = new TitledGridView(m_grid, parent);
    m_view->setObjectName(QStringLiteral("flgGrid"));
    m_view->setAccessibleName(QStringLiteral("Correspondance des champs et des colonnes"));
    m_view->setFixedSize(width, height);
    m_combo = new QComboBox(parent);
    m_combo->setObjectName(QStringLiteral("cboGrid"));
    m_combo->hide();
    m_combo->installEventFilter(this);

    // A quarter of the width for the labels, the rest for the sources.
    const int widthTwips = Units::pixelsToTwips(m_view->width() - 20);
    const int first = int(std::lround(widthTwips / 4.0));
    m_grid->setColWidth(0, first);
    m_grid->setColWidth(1, widthTwips - first);
    m_grid->setTextMatrix(0, 0, QStringLiteral("Colonne"));
    m_grid->setTextMatrix(0, 1, sourceTitle);
    for (int c = 0; c < 2; ++c) {
        m_grid->setCellFontBold(0, c, true);
        m_grid->setCellAlignment(0, c, FlexGridModel::AlignCenter);
    }
    // The bold titles get the rows' height, so that they are shown whole.
    m_grid->setRowHeight(0, rowHeightTwips());
    // The current cell stands in the column the user chooses, never on a label: the table taken by
    // Tab tells the field of the first column ("Champ n°1"), and the arrows go on in that column.
    m_grid->setRow(1);
    m_grid->setCol(1);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_combo, &QWidget::hide);
    // The list is named as the column it fills, for screen readers (its dropped-down list too).
    m_combo->setAccessibleName(sourceTitle);
    m_combo->view()->setAccessibleName(sourceTitle);

    connect(m_view, &TitledGridView::MouseDown, this, [this](int button, int row, int col) {
        if (button != 1)
            return;
        m_openedByKeys = false;
        emit cellChosen(row, col);
    });
    connect(m_view, &TitledGridView::KeyDown, this, [this](int &keyCode, int shift) {
        const int row = m_grid->Row();
        if (shift || (keyCode != 13 && keyCode != 32 && keyCode != 113) || row <= 0 || row >= m_grid->Rows())
            return;
        keyCode = 0; // the key opens the list, and does nothing else
        emit cellChosen(row, 1);
        m_openedByKeys = m_combo->isVisible();
    });
}

int MappingGrid::rowHeightTwips() const
{
    return Units::pixelsToTwips(m_combo->sizeHint().height());
}

void MappingGrid::labelRow(int r, const QString &label)
{
    m_grid->setTextMatrix(r, 0, label.isEmpty() ? defaultColumnName(r) : label);
    m_grid->setCellFontBold(r, 0, false);
    m_grid->setCellAlignment(r, 0, FlexGridModel::AlignLeft);
    m_grid->setRowHeight(r, rowHeightTwips());
    m_view->applyGridSizes();
}

void MappingGrid::click(int row, int col, const std::function<int(const QString &)> &itemOf)
{
    if (row <= 0 || col <= 0 || row >= m_grid->Rows()) {
        m_combo->hide();
        return;
    }
    m_editedRow = row;
    m_grid->setRow(row);
    m_grid->setCol(1);
    const QString cell = m_grid->TextMatrix(row, 1);
    m_combo->resize(m_combo->width(), m_combo->sizeHint().height());
    TextInFlexGrid::Place_Editeur_Cellule(m_view, *m_grid, m_combo, 32);
    const int k = itemOf ? itemOf(cell) : -1;
    if (k > 0 && k < m_combo->count())
        m_combo->setCurrentIndex(k);
}

void MappingGrid::commit()
{
    if (m_committing || m_combo->isHidden() || m_editedRow <= 0 || m_editedRow >= m_grid->Rows())
        return;
    m_committing = true;
    m_openedByKeys = false;
    const bool hadFocus = m_combo->hasFocus();
    setChoice(m_editedRow, m_combo->currentText(), m_combo->currentData());
    if (hadFocus) // before the list hides, which would hand the focus on to the next control
        m_view->setFocus(Qt::OtherFocusReason);
    m_combo->hide();
    m_grid->setRow(m_editedRow);
    m_grid->setCol(1);
    m_grid->setCellAlignment(m_editedRow, 1, FlexGridModel::AlignLeft);
    m_committing = false;
}

void MappingGrid::setChoice(int r, const QString &text, const QVariant &data)
{
    m_grid->setTextMatrix(r, 1, text);
    m_grid->setRowData(r, data);
}

QVariant MappingGrid::choice(int r) const
{
    return m_grid->RowData(r);
}

bool MappingGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_combo) {
        // The focus going into the list's own drop-down is not leaving it (some platforms give that
        // move another reason than a popup's).
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
            && !m_combo->view()->isVisible())
            commit();
        else if (event->type() == QEvent::KeyPress && m_combo->isVisible()) {
            // Opened by keys, the arrows (Home, End, pages) move the choice; any other key, and any
            // key in a list opened by a click, commits the choice shown before it could change it.
            if (m_openedByKeys && KeyboardAccess::isMoveKey(static_cast<QKeyEvent *>(event)))
                return false;
            commit();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ombrix::import
