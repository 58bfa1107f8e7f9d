/*
 * Drives the value grids of the sort levels: it fills each grid from `m_levels`, lets a value be
 * moved through a combo box laid over the clicked cell, and hands changed orders to the save
 * callback. Edits follow one path: a handler changes `m_levels`, the grid is redrawn from it, and
 * the board is saved if a change was reported. `m_assistedLine` carries the clicked row from
 * flgTri_Click to cboTriHierar_LostFocus, and all levels share it. The dialog must call
 * levelColumnChanged, optTri_Click and cascade itself, since no signal of the column lists or
 * direction buttons is connected here.
 */
#include "outputs/tabs/forms/SortTabController.h"

#include "platform/grid/widgets/TextInFlexGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"

#include <QComboBox>
#include <QGroupBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

namespace ombrix::outputtabs {

SortTabController::SortTabController(const SortTabControls &controls, QDomDocument *doc, Saver save, QObject *parent)
    : QObject(parent), c(controls), m_levels(doc), m_save(std::move(save))
{
    for (int l = 0; l < ValueOrderLevels::kLevels; ++l) {
        const size_t i = size_t(l);
        QComboBox *chooser = c.cboTriHierar[i];
        chooser->hide();
        chooser->setEditable(false);
        // Leaving the chooser without picking an entry emits no `activated`, so the filter catches
        // its loss of focus; both routes end in cboTriHierar_LostFocus.
        chooser->installEventFilter(this);
        connect(chooser, &QComboBox::activated, this, [this, l] { cboTriHierar_LostFocus(l); });
        connect(c.flgTri[i], &QTableView::clicked, this,
                [this, l](const QModelIndex &index) { flgTri_Click(l, index.row(), index.column()); });
        connect(c.flgTri[i]->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, l] { flgTri_Scroll(l); });
        connect(c.cmdOrder[i], &QPushButton::clicked, this, [this, l] { cmdOrder_Click(l); });
        c.flgTri[i]->verticalHeader()->hide();
        c.flgTri[i]->horizontalHeader()->hide();
        // The value column fills the grid, however wide the grid was when it was filled.
        c.flgTri[i]->horizontalHeader()->setStretchLastSection(true);
        c.flgTri[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
}

// Rebuilds the grid of level `l` from its rows; row 0 holds the headings, so value `rows[r - 1]`
// stands in grid row `r`, and 3 values make 4 rows. It also hides and refills the chooser, so
// whatever was selected there is lost.
void SortTabController::showLevel(int l)
{
    const size_t i = size_t(l);
    const ValueOrderLevel &lv = m_levels.level(l);
    FlexGridModel &g = *c.flgTriModel[i];
    const int n = int(lv.rows.size());
    g.setCols(2);
    g.setRows(n + 1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 0, QStringLiteral("Ordre"));
    g.setTextMatrix(0, 1, QStringLiteral("Champ"));
    for (int col = 0; col < 2; ++col) {
        g.setCellAlignment(0, col, FlexGridModel::AlignCenter);
        g.setCellFontBold(0, col, true);
    }
    for (int r = 1; r <= n; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setCellAlignment(r, 0, FlexGridModel::AlignCenter);
        g.setTextMatrix(r, 1, lv.rows[r - 1]);
        g.setCellAlignment(r, 1, FlexGridModel::AlignLeft);
    }
    // A fifth of the viewport goes to the rank: 200 pixels give 40 and 160, while the minimums of
    // 24 and 40 keep both columns from collapsing in a very narrow view.
    const int width = c.flgTri[i]->viewport()->width();
    c.flgTri[i]->setColumnWidth(0, qMax(24, width / 5));
    c.flgTri[i]->setColumnWidth(1, qMax(40, width - width / 5));
    QComboBox *chooser = c.cboTriHierar[i];
    chooser->hide();
    chooser->clear();
    chooser->addItems(m_levels.chooserValues(l));
    c.flgTri[i]->setVisible(lv.hasGrid());
    c.cmdOrder[i]->setVisible(lv.hasGrid());
}

void SortTabController::showAll()
{
    for (int l = 0; l < ValueOrderLevels::kLevels; ++l)
        showLevel(l);
}

void SortTabController::saveBoard()
{
    QString error;
    if (m_save && !m_save(&error))
        MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré.\r\n%1").arg(error), vbCritical,
               QStringLiteral("OMBRIX - Erreur"));
}

void SortTabController::levelColumnChanged(int l)
{
    const size_t i = size_t(l);
    // A list with no selection (-1) counts as position 0, and the direction is ascending unless
    // the level's odd button is checked, `optTri[5]` for level 2.
    PRINT_Init_flgTri(m_levels, l, qMax(0, c.cboTri[i]->currentIndex()), !c.optTri[2 * i + 1]->isChecked());
    showLevel(l);
}

void SortTabController::levelReset(int l)
{
    m_levels.setPosition(l, 0);
    m_levels.fill(l);
    showLevel(l);
}

void SortTabController::cascade(int l, const std::array<QGroupBox *, 4> &frames)
{
    const size_t i = size_t(l);
    if (qMax(0, c.cboTri[i]->currentIndex()) >= 1) {
        c.optTri[2 * i]->setEnabled(true);
        c.optTri[2 * i + 1]->setEnabled(true);
        // The last level has no frame after it: `frames[4]` would be out of range.
        if (l <= 2)
            frames[i + 1]->show();
        return;
    }
    for (int k = l; k < 4; ++k) {
        c.optTri[size_t(2 * k)]->setEnabled(false);
        c.optTri[size_t(2 * k + 1)]->setEnabled(false);
    }
    // With level 1 emptied, the loop above disables the directions of levels 1 to 3, while this
    // one hides and resets 2 and 3 alone.
    for (int k = l + 1; k < 4; ++k) {
        frames[size_t(k)]->hide();
        c.cboTri[size_t(k)]->setCurrentIndex(0);
        levelReset(k);
    }
}

void SortTabController::optTri_Click(int l)
{
    const size_t i = size_t(l);
    c.cboTriHierar[i]->hide();
    const bool changed = m_levels.setDirection(l, !c.optTri[2 * i + 1]->isChecked());
    showLevel(l);
    if (changed)
        saveBoard();
}

void SortTabController::cmdOrder_Click(int l)
{
    const bool changed = m_levels.sortAlphabetically(l);
    showAll();
    if (changed)
        saveBoard();
}

void SortTabController::flgTri_Click(int l, int row, int col)
{
    const size_t i = size_t(l);
    FlexGridModel &g = *c.flgTriModel[i];
    QComboBox *chooser = c.cboTriHierar[i];
    if (row < 1 || col < 1 || row >= g.Rows()) {
        chooser->hide();
        return;
    }
    m_assistedLine = row;
    const QString value = g.TextMatrix(row, 1);
    g.setRow(row);
    g.setCol(1);
    TextInFlexGrid::Place_Editeur_Cellule(c.flgTri[i], g, chooser, 32);
    // The chooser shows the cell's value (the first entry when none is equal).
    const int at = chooser->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        chooser->setCurrentIndex(at);
}

void SortTabController::cboTriHierar_LostFocus(int l)
{
    const size_t i = size_t(l);
    QComboBox *chooser = c.cboTriHierar[i];
    // Hiding the chooser can bring a focus loss back here; the flag and the hidden test stop the
    // same edit from running twice.
    if (m_closing || chooser->isHidden())
        return;
    m_closing = true;
    chooser->hide();
    // The text must be read before showAll, which clears the chooser.
    const bool changed = m_levels.moveValue(l, m_assistedLine, chooser->currentText());
    showAll();
    FlexGridModel &g = *c.flgTriModel[i];
    if (m_assistedLine >= 1 && m_assistedLine < g.Rows()) {
        g.setRow(m_assistedLine);
        g.setCol(1);
    }
    m_closing = false;
    if (changed)
        saveBoard();
}

// The chooser does not follow its cell when the rows move, so it is closed; no value is moved
// here.
void SortTabController::flgTri_Scroll(int l) { c.cboTriHierar[size_t(l)]->hide(); }

bool SortTabController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Opening the chooser's own list is no loss of focus.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            for (int l = 0; l < ValueOrderLevels::kLevels; ++l)
                if (watched == c.cboTriHierar[size_t(l)])
                    cboTriHierar_LostFocus(l);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ombrix::outputtabs
