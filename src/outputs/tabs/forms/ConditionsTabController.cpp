/*
 * Turns clicks on the conditions tab into calls on `m_editor`, then has `refresh` redraw the
 * controls from it. The editor holds the lines, the equation and the selected line; the widgets
 * supply only the choices read at the moment of a click. A handler that changes the editor must
 * therefore end in `refresh`, or the tab shows an old state.
 */
#include "outputs/tabs/forms/ConditionsTabController.h"

#include "platform/boxes/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace ombrix::outputtabs {

namespace {
// Empty for a null list or when no item is current, so the callers need no test of their own.
QString currentText(const QListWidget *list)
{
    const QListWidgetItem *item = list ? list->currentItem() : nullptr;
    return item ? item->text() : QString();
}
} // namespace

// `c` copies the pointers, not the controls, which must outlive their use here. `tabs` and
// `valueLabel` may be null; `equation`, `value`, `lines`, `et`, `ou` and `parenthesis` are used
// untested.
ConditionsTabController::ConditionsTabController(const ConditionsControls &controls, QObject *parent)
    : QObject(parent), c(controls)
{
    c.equation->setReadOnly(true);
    connect(c.fields, &QListWidget::itemClicked, this, [this] { lstConditions_Click(0); });
    connect(c.operators, &QListWidget::itemClicked, this, [this] { lstConditions_Click(1); });
    connect(c.lines, &QListWidget::itemClicked, this, [this] { lstListeConditions_Click(); });
    connect(c.parenthesis, &QPushButton::clicked, this, [this] { cmdParenthese_Click(); });
    connect(c.erase, &QPushButton::clicked, this, [this] { cmdErase_Click(); });
    connect(c.add, &QPushButton::clicked, this, [this] { cmdAddCondition_Click(); });
    connect(c.remove, &QPushButton::clicked, this, [this] { cmdCancelCondition_Click(); });
    // Spaces alone count as no equation; with any other text "4 - Conditions" becomes "4 -
    // Conditions (*)".
    connect(c.equation, &QLineEdit::textChanged, this, [this] {
        // The caption follows every change of the equation, whoever makes it.
        if (c.tabs && c.tabIndex >= 0)
            c.tabs->setTabText(c.tabIndex, c.equation->text().trimmed().isEmpty() ? c.tabCaption
                                                                                  : c.tabCaption + QStringLiteral(" (*)"));
    });
}

void ConditionsTabController::load(const QStringList &lines, const QString &equation)
{
    m_editor.load(lines, equation);
    refresh();
}

void ConditionsTabController::refresh()
{
    {
        // Silences the list's own signals while it is rebuilt. The block ends before the equation
        // is set, whose `textChanged` must get through.
        const QSignalBlocker block(c.lines);
        const QStringList &lines = m_editor.lines();
        // Rebuilds the list only when it differs. The count is compared first: going from 2 lines
        // to 3 skips the loop, and `item(i)` is never asked for a missing row.
        bool same = c.lines->count() == lines.size();
        for (int i = 0; same && i < lines.size(); ++i)
            same = c.lines->item(i)->text() == lines[i];
        if (!same) {
            c.lines->clear();
            c.lines->addItems(lines);
        }
        c.lines->setCurrentRow(m_editor.selectedLine());
        if (m_editor.selectedLine() < 0)
            c.lines->clearSelection();
    }
    if (c.equation->text() != m_editor.equation())
        c.equation->setText(m_editor.equation());
    // Needed besides the `textChanged` handler, which stays silent when the equation text has not
    // changed, as on loading an empty one.
    if (c.tabs && c.tabIndex >= 0)
        c.tabs->setTabText(c.tabIndex, m_editor.tabCaption(c.tabCaption));
    c.parenthesis->setEnabled(!m_editor.parenthesisOpen());
    c.et->setEnabled(m_editor.connectorsEnabled());
    c.ou->setEnabled(m_editor.connectorsEnabled());
}

// Both lists act alike, so the index is ignored: a new field or operator drops the typed value and
// the selected line. The operator is read from its list even when a field was clicked.
void ConditionsTabController::lstConditions_Click(int)
{
    c.value->clear();
    m_editor.select(-1);
    refresh();
    const bool needs = ConditionsEditor::needsValue(currentText(c.operators));
    c.value->setEnabled(needs);
    if (c.valueLabel)
        c.valueLabel->setEnabled(needs);
}

void ConditionsTabController::lstListeConditions_Click()
{
    const int line = c.lines->currentRow();
    if (line < 0)
        return;
    // `et` alone decides the connector: unchecked passes false, and `ou` is not consulted.
    m_editor.clickLine(line, c.et->isChecked());
    refresh();
}

void ConditionsTabController::cmdParenthese_Click()
{
    m_editor.openParenthesis(c.et->isChecked());
    refresh();
}

void ConditionsTabController::cmdErase_Click()
{
    m_editor.erase();
    refresh();
}

void ConditionsTabController::cmdAddCondition_Click()
{
    const auto r = m_editor.addCondition(currentText(c.fields), currentText(c.operators), c.value->text());
    // A message leaves the typed value and the lists as they are, so the user can correct the
    // entry.
    if (!r.message.isEmpty()) {
        MsgBox(r.message, r.style, r.title);
        return;
    }
    if (r.added)
        c.value->clear();
    refresh();
}

void ConditionsTabController::cmdCancelCondition_Click()
{
    // A row can be current without being highlighted; it then counts as -1, no selection.
    m_editor.select(c.lines->currentRow() >= 0 && c.lines->currentItem() && c.lines->currentItem()->isSelected()
                        ? c.lines->currentRow()
                        : -1);
    if (!m_editor.removeSelected())
        return;
    refresh();
}

} // namespace ombrix::outputtabs
