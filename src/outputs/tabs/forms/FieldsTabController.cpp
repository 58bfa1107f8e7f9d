#include "outputs/tabs/forms/FieldsTabController.h"

#include "platform/grid/FixedRowProxy.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "platform/access/CheckCells.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/grid/widgets/TextInFlexGrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

namespace ombrix::outputtabs {

namespace {
const QString kShown = QStringLiteral("þ");
const QString kHidden = QStringLiteral("q");
} // namespace

FieldsTabController::FieldsTabController(QTableView *view, FlexGridModel *grid, std::function<void()> changed,
                                         QObject *parent)
    : QObject(parent), m_view(view), m_grid(grid), m_rows(qobject_cast<FixedRowProxy *>(view->model())),
      m_changed(std::move(changed))
{
    m_edit = new QLineEdit(view->parentWidget() ? view->parentWidget() : view);
    m_edit->setObjectName(QStringLiteral("txtEdit"));
    m_edit->setFrame(false);
    m_edit->hide();
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { endEdit(true); });
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(view, &QTableView::clicked, this,
            [this](const QModelIndex &index) { flgNameCol_Click(gridRow(index.row()), index.column()); });
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { flgNameCol_Scroll(); });
    // Space on a row toggles its mark, through the same toggle as a press on it.
    CheckCells::attach(view, 2, [this](int row) {
        const int r = gridRow(row);
        if (r > 0 && r < m_grid->Rows())
            Cocher_Champ_PDF(r, 2);
    });
}

int FieldsTabController::gridRow(int viewRow) const
{
    if (viewRow < 0)
        return -1;
    return m_rows ? m_rows->gridRow(viewRow) : viewRow;
}

void FieldsTabController::Cocher_Champ_PDF(int row, int col)
{
    m_grid->setTextMatrix(row, col, m_grid->TextMatrix(row, col) == kHidden ? kShown : kHidden);
    if (m_changed)
        m_changed();
}

void FieldsTabController::setTitles(int fieldCount)
{
    FlexGridModel &g = *m_grid;
    g.setCols(3);
    g.setRows(fieldCount + 1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QStringList heads = {QStringLiteral("Libellé à afficher"), QStringLiteral("Texte introductif"),
                               QStringLiteral("A afficher")};
    for (int c = 0; c < 3; ++c) {
        g.setTextMatrix(0, c, heads.at(c));
        g.setCellAlignment(0, c, FlexGridModel::AlignCenter);
    }
}

void FieldsTabController::setRow(int row, const QString &label, const QString &intro, const QString &shown)
{
    FlexGridModel &g = *m_grid;
    g.setTextMatrix(row, 0, label);
    g.setTextMatrix(row, 1, intro);
    g.setTextMatrix(row, 2, shown);
    g.setCellAlignment(row, 2, FlexGridModel::AlignCenter);
}

void FieldsTabController::layoutColumns()
{
    const int width = m_view->viewport()->width();
    const int marks = width / 5 + Units::twipsToPixels(400);
    m_view->setColumnWidth(2, marks);
    const int rest = qMax(0, width - marks);
    m_view->setColumnWidth(0, rest / 2);
    m_view->setColumnWidth(1, rest - rest / 2);
}

void FieldsTabController::flgNameCol_MouseDown(Qt::MouseButton button, int row, int col)
{
    if (button != Qt::LeftButton)
        return;
    if (col == 2 && row > 0 && row < m_grid->Rows())
        Cocher_Champ_PDF(row, col);
}

void FieldsTabController::flgNameCol_Click(int row, int col)
{
    // Columns 0 and 1 share what column 2 leaves.
    const int rest = m_view->viewport()->width() - m_view->columnWidth(2);
    if (rest > 0) {
        m_view->setColumnWidth(0, rest / 2);
        m_view->setColumnWidth(1, rest - rest / 2);
    }
    if (row > 0 && col == 1 && row < m_grid->Rows())
        openEditor(row);
    else
        m_edit->hide();
}

void FieldsTabController::openEditor(int row)
{
    m_assistedLine = row;
    m_grid->setRow(row);
    m_grid->setCol(1);
    m_editing = true;
    // Heard as the text of its field ("Texte introductif, Ville").
    m_edit->setAccessibleName(m_grid->TextMatrix(0, 1) + QStringLiteral(", ") + m_grid->TextMatrix(row, 0));
    TextInFlexGrid::Place_Editeur_Cellule(m_view, *m_grid, m_edit, 32);
}

void FieldsTabController::flgNameCol_Scroll() { m_edit->hide(); }

void FieldsTabController::txtEdit_LostFocus()
{
    // Also after a scroll hid the editor: its text is written back when it loses the focus.
    const bool editing = m_editing;
    m_editing = false;
    if (editing && m_assistedLine > 0 && m_assistedLine < m_grid->Rows())
        m_grid->setTextMatrix(m_assistedLine, 1, m_edit->text().trimmed());
    m_edit->hide();
}

void FieldsTabController::endEdit(bool keep)
{
    if (!keep)
        m_editing = false;
    const bool hadFocus = m_edit->hasFocus();
    if (hadFocus && m_view->isVisible())
        m_view->setFocus(Qt::OtherFocusReason); // the loss of focus writes the text when kept
    txtEdit_LostFocus();
}

bool FieldsTabController::viewKey(QKeyEvent *key)
{
    // Enter or F2 on an introductory text opens its editor; Enter elsewhere is the window's.
    const bool enter = KeyboardAccess::isEnterKey(key);
    if (!(enter || (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier)))
        return false;
    const QModelIndex current = m_view->currentIndex();
    const int row = gridRow(current.row());
    if (!current.isValid() || current.column() != 1 || row <= 0 || row >= m_grid->Rows())
        return false;
    openEditor(row);
    return true;
}

bool FieldsTabController::eventFilter(QObject *watched, QEvent *event)
{
    // While the dialog is destroyed, the editor may lose the focus after the view or the grid is
    // gone, or while it is itself half destroyed (no longer a line edit): the filter then does
    // nothing. The guards are tested without reading the objects through their own types.
    if (m_view.isNull() || m_grid.isNull() || m_edit.isNull())
        return QObject::eventFilter(watched, event);
    const bool onView = watched == static_cast<QObject *>(m_view.get());
    const bool onEditor = watched == static_cast<QObject *>(m_edit.get());
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QTableView *>(watched->parent()) != nullptr
        && watched == static_cast<QObject *>(m_view.get()->viewport())) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QModelIndex idx = m_view->indexAt(me->position().toPoint());
        if (idx.isValid())
            flgNameCol_MouseDown(me->button(), gridRow(idx.row()), idx.column());
    } else if (event->type() == QEvent::Resize && watched == static_cast<QObject *>(m_view.get()->viewport())) {
        layoutColumns(); // the columns fill the grid's width as it is shown
    } else if (event->type() == QEvent::FocusOut && onEditor && qobject_cast<QLineEdit *>(watched) != nullptr) {
        txtEdit_LostFocus();
    } else if (event->type() == QEvent::KeyPress && onEditor && qobject_cast<QLineEdit *>(watched) != nullptr) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            endEdit(false); // the text back as it was, the window stays open
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && onView) {
        if (viewKey(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::FocusIn && onView && !m_view->currentIndex().isValid() && m_view->model()
               && m_view->model()->rowCount() > 0) {
        // Coming in, the first field's mark is current (where Space acts), before the view's own
        // choice (the first field's name).
        m_view->selectionModel()->setCurrentIndex(m_view->model()->index(0, 2), QItemSelectionModel::NoUpdate);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ombrix::outputtabs
