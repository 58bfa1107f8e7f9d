/*
 * Shows the state of SortDialogModel as four framed sort levels and turns clicks and keys into
 * calls on that model. Each handler changes the model first, then calls refresh, which copies the
 * model back into the widgets, so the widgets hold no sort state of their own. The exception is
 * the value editor, a combo box laid over a cell of a level's value grid: it opens in
 * onValueCellClicked and ends in commitEditor or by Esc. Keys and focus changes of all the
 * controls pass through eventFilter, and done closes the model once.
 */
#include "editing/forms/FrmTrier.h"

#include "platform/access/QuietOpening.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

namespace ombrix {

namespace {

constexpr int kTwipsPerPixel = 15;
// Integer division drops the remainder: 3900 twips give 260 pixels. Used for heights and gaps,
// which keep their designed size, while hx also applies m_stretch.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

const char *const kFrameTitles[kSortLevelCount] = {"Niveau 1 de tri ", "Niveau 2 de tri  ", "Niveau 3 de tri ",
                                                   "Niveau 4 de tri "};

} // namespace

// The order matters: the stretch is needed by buildLevel, the widgets must exist before refresh
// fills them, and the event filters go last so that they find every child.
FrmTrier::FrmTrier(FlexGridModel &grid, GridSortState &state, PersonGridHooks hooks, ValueOrderStore &store,
                   OrderedPersonList &list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(grid, state, std::move(hooks), store, list)
{
    // Its levels filled here tell a screen reader nothing: the window opens heard as its name, then
    // its first field.
    const KeyboardAccess::QuietFill quiet;
    setWindowTitle(QStringLiteral("Trier les données"));
    setModal(true);
    // The frames are made wider than designed where the font needs it for the two direction buttons
    // side by side, and the window with them.
    const int directions = QRadioButton(QStringLiteral("Croissant")).sizeHint().width()
                           + QRadioButton(QStringLiteral("Décroissant")).sizeHint().width() + 3 * px(120);
    // At least 1, so a small font never narrows the frames. Buttons of 90 and 100 pixels with
    // three gaps of 8 ask for 214 pixels, and the factor is that need over the designed frame
    // width.
    m_stretch = qMax(1.0, double(directions) / px(SortDialogModel::kFrameWidth));
    for (int L = 0; L < kSortLevelCount; ++L)
        buildLevel(L);
    // The column entries are read from the model only after it has loaded.
    m_model.load();
    m_updating = true;
    for (int L = 0; L < kSortLevelCount; ++L) {
        m_levels[size_t(L)].cboTri->clear();
        m_levels[size_t(L)].cboTri->addItems(m_model.columnEntries());
    }
    m_updating = false;
    refresh();
    // Only the height is centred here, once, when refresh has fixed the size; the horizontal place
    // is set by refresh whenever it runs.
    if (const QScreen *screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        move(x(), avail.top() + (avail.height() - height()) / 2);
    }
    // Every key reaches the window first, so that F1 works from any control.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// The buttons are numbered in pairs by level: 0 and 1 are the two directions of the first level,
// and 5 is the descending button of the third.
QRadioButton *FrmTrier::optTri(int i) const
{
    const LevelWidgets &l = m_levels[size_t(i / 2)];
    return i % 2 == 0 ? l.croissant : l.decroissant;
}

// Creates the widgets of level L and connects them. The value grid, its A-Z button and the editor
// start hidden; refresh shows the first two when the model asks for them.
void FrmTrier::buildLevel(int L)
{
    LevelWidgets &w = m_levels[size_t(L)];
    w.fraTri = new QGroupBox(QString::fromUtf8(kFrameTitles[L]), this);
    w.fraTri->setGeometry(hx(SortDialogModel::kFrameLeft[L]), px(120), hx(SortDialogModel::kFrameWidth), px(3900));
    w.cboTri = new QComboBox(w.fraTri);
    w.cboTri->setGeometry(px(120), px(300), hx(2415), px(315));
    w.croissant = new QRadioButton(QStringLiteral("Croissant"), w.fraTri);
    // Both direction buttons share this height, which grows past 255 twips when the font needs
    // more.
    const int rowHeight = qMax(px(255), w.croissant->sizeHint().height());
    w.croissant->setGeometry(px(120), px(720), w.croissant->sizeHint().width(), rowHeight);
    w.croissant->setChecked(true);
    w.decroissant = new QRadioButton(QStringLiteral("Décroissant"), w.fraTri);
    // QRect::right is the last pixel inside the rectangle, hence the 1 added before the gap.
    w.decroissant->setGeometry(w.croissant->geometry().right() + 1 + px(120), px(720), w.decroissant->sizeHint().width(),
                               rowHeight);
    w.flgTri = new QTableWidget(0, 2, w.fraTri);
    w.flgTri->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    // The grid of the value order, under its A-Z button (which leaves the grid's headers uncovered).
    w.flgTri->setGeometry(px(120), px(1380), hx(2415), px(2400));
    w.flgTri->setToolTip(QStringLiteral("Cliquer sur une cellule pour modifier l'ordre de tri"));
    w.flgTri->setHorizontalHeaderLabels({QStringLiteral("Ordre"), QStringLiteral("Champ")});
    QFont titleFont(QStringLiteral("MS Sans Serif"), 8);
    titleFont.setBold(true);
    w.flgTri->horizontalHeader()->setFont(titleFont);
    w.flgTri->verticalHeader()->hide();
    w.flgTri->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rank column takes a fifth of the grid, 32 of 161 pixels without stretch, and the value
    // column fills the rest.
    w.flgTri->setColumnWidth(0, hx(2415) / 5);
    w.flgTri->horizontalHeader()->setStretchLastSection(true);
    w.flgTri->hide();
    w.cmdOrder = new QToolButton(w.fraTri);
    w.cmdOrder->setText(QStringLiteral("A-Z"));
    w.cmdOrder->setToolTip(QStringLiteral("Mettre les champs dans l'ordre alphabétique"));
    w.cmdOrder->setGeometry(px(120), px(1050), px(700), px(285));
    w.cmdOrder->hide();
    // A child of the viewport, so that a cell's visualRect can serve directly as the editor's
    // geometry.
    w.cboTriHierar = new QComboBox(w.flgTri->viewport());
    w.cboTriHierar->hide();

    // activated comes from the user's choice, even of the entry already shown, and not from
    // setCurrentIndex; refresh can therefore set the list without sorting again.
    connect(w.cboTri, &QComboBox::activated, this, [this, L](int k) {
        if (m_updating)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.chooseColumn(L, k);
        QApplication::restoreOverrideCursor();
        refresh();
    });
    // Shared by both buttons and copied into their handlers, since this local is gone when they
    // run.
    auto direction = [this, L](bool ascending) {
        if (m_updating)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.chooseDirection(L, ascending);
        QApplication::restoreOverrideCursor();
        refresh();
    };
    connect(w.croissant, &QRadioButton::clicked, this, [direction] { direction(true); });
    connect(w.decroissant, &QRadioButton::clicked, this, [direction] { direction(false); });
    connect(w.flgTri, &QTableWidget::cellClicked, this, [this, L](int row, int col) {
        onValueCellClicked(L, row + 1, col); // the title row is the header: grid rows count from 1
    });
    // Picking an entry in the editor moves the value at once, without waiting for Enter or a loss
    // of focus.
    connect(w.cboTriHierar, &QComboBox::activated, this, [this, L](int) { commitEditor(L); });
    connect(w.cmdOrder, &QToolButton::clicked, this, [this, L] {
        m_model.alphabeticalOrder(L);
        refresh();
    });
}

// Brings every level in line with the model, then fits the window's width to it. m_updating is
// raised meanwhile so that the handlers that test it ignore signals caused by this code.
void FrmTrier::refresh()
{
    m_updating = true;
    for (int L = 0; L < kSortLevelCount; ++L) {
        const SortDialogModel::Level &lev = m_model.level(L);
        LevelWidgets &w = m_levels[size_t(L)];
        w.fraTri->setVisible(lev.frameVisible);
        if (w.cboTri->currentIndex() != lev.listIndex)
            w.cboTri->setCurrentIndex(lev.listIndex);
        w.croissant->setChecked(lev.ascending);
        w.decroissant->setChecked(!lev.ascending);
        w.croissant->setEnabled(lev.directionEnabled);
        w.decroissant->setEnabled(lev.directionEnabled);
        w.flgTri->setVisible(lev.orderVisible);
        w.cmdOrder->setVisible(lev.orderVisible);
        refreshGrid(L);
        if (!m_model.editorVisible(L))
            w.cboTriHierar->hide();
    }
    // The width can change with the model's state, so the window is centred again across the
    // screen while its vertical place is kept.
    const int width = hx(m_model.windowWidthTwips());
    setFixedSize(width, px(4230));
    if (const QScreen *screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.left() + (avail.width() - width) / 2, y());
    }
    m_updating = false;
}

// Writes the level's values with ranks counted from 1 and brings the editor's entries up to date.
// The table owns its items: setItem deletes the one it replaces, and a smaller row count deletes
// the surplus.
void FrmTrier::refreshGrid(int L)
{
    const SortDialogModel::Level &lev = m_model.level(L);
    QTableWidget *g = m_levels[size_t(L)].flgTri;
    g->setRowCount(int(lev.rows.size()));
    for (int r = 0; r < lev.rows.size(); ++r) {
        auto *rank = new QTableWidgetItem(QString::number(r + 1));
        rank->setTextAlignment(Qt::AlignCenter);
        g->setItem(r, 0, rank);
        auto *value = new QTableWidgetItem(lev.rows[r]);
        value->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        g->setItem(r, 1, value);
    }
    QComboBox *editor = m_levels[size_t(L)].cboTriHierar;
    const QStringList items = lev.editorItems;
    QStringList current;
    for (int i = 0; i < editor->count(); ++i)
        current << editor->itemText(i);
    // Refilling would reset the editor's current entry, so it is done only when the entries
    // differ.
    if (current != items) {
        editor->clear();
        editor->addItems(items);
    }
}

// row counts from 1, as the model expects, while the table's index counts from 0: row 3 is placed
// over index 2. The model decides whether the click opens an editor, and whichever column was
// clicked, the editor covers the value column.
void FrmTrier::onValueCellClicked(int L, int row, int col)
{
    const QString value = m_model.clickValueCell(L, row, col);
    LevelWidgets &w = m_levels[size_t(L)];
    if (!m_model.editorVisible(L)) {
        w.cboTriHierar->hide();
        return;
    }
    // The editor covers the cell, shows red text, becomes visible and takes the focus.
    const QRect cell = w.flgTri->visualRect(w.flgTri->model()->index(row - 1, 1));
    w.cboTriHierar->setGeometry(cell);
    QPalette pal = w.cboTriHierar->palette();
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    pal.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    w.cboTriHierar->setPalette(pal);
    // The match respects case, so values differing only in capitals stay apart. A value not found
    // gives -1 and leaves the editor without a selection.
    const int index = w.cboTriHierar->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    w.cboTriHierar->setCurrentIndex(index);
    w.cboTriHierar->show();
    w.cboTriHierar->setFocus(Qt::MouseFocusReason);
}

// Reached from a choice in the list, from Enter and from a loss of focus, so one edit can call it
// more than once. The model's editorVisible is the test that stops a call when no edit is open.
void FrmTrier::commitEditor(int L)
{
    QComboBox *editor = m_levels[size_t(L)].cboTriHierar;
    if (!m_model.editorVisible(L))
        return;
    m_model.commitValueMove(L, editor->currentText());
    editor->hide();
    refresh();
}

bool FrmTrier::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here; otherwise an unused F1 would climb to the parent
    // widgets, which carry the same filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        emit helpRequested(kHelpTopic);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // In a value's editor, Enter moves the value and Esc leaves the order as it was; either
        // ends the edit and nothing more.
        for (int L = 0; L < kSortLevelCount; ++L) {
            LevelWidgets &w = m_levels[size_t(L)];
            if (watched != w.cboTriHierar || !w.cboTriHierar->isVisible() || (!enter && key != Qt::Key_Escape))
                continue;
            if (enter) {
                commitEditor(L);
            } else {
                // The model is told before the editor is hidden, because hiding a focused widget
                // sends FocusOut, which leads back to commitEditor below.
                m_model.cancelValueEdit(L);
                w.cboTriHierar->hide();
            }
            // The hidden editor can't keep the focus; the grid takes it so that the arrows go on
            // from there. Consuming the key also keeps Esc from reaching QDialog, which would
            // close the window.
            w.flgTri->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // The window has no default button: Enter in a level's column list only chooses the column
        // shown (and sorts, as a choice does), and the window stays open for the direction and the
        // next levels; Enter elsewhere does nothing. Esc closes the window as its close box does.
        for (int L = 0; enter && L < kSortLevelCount; ++L) {
            QComboBox *list = m_levels[size_t(L)].cboTri;
            // With the drop-down open, Enter belongs to the popup, which makes the choice itself.
            if (watched != list || list->view()->isVisible())
                continue;
            // Sends the signal a mouse choice would send, so Enter takes the same path through
            // chooseColumn and refresh. With no current entry there is nothing to choose.
            if (list->currentIndex() >= 0)
                emit list->activated(list->currentIndex());
            return true;
        }
        // An Enter that a control leaves unused climbs to the dialog and is stopped here, before
        // QDialog handles it.
        if (enter && watched == this)
            return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto *fe = static_cast<QFocusEvent *>(event);
        // Leaving the editor commits its value. Opening its own drop-down also takes the focus
        // away, with the popup reason, and must not end the edit.
        for (int L = 0; L < kSortLevelCount; ++L) {
            if (watched == m_levels[size_t(L)].cboTriHierar && fe->reason() != Qt::PopupFocusReason)
                commitEditor(L);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc and the close box arrive here through reject. The flag lets the model close only once if
// done is called again, and the model is closed before exec can return to the caller.
void FrmTrier::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        m_model.close();
    }
    QDialog::done(result);
}

} // namespace ombrix
