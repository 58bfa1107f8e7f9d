/*
 * Creates the widgets of the fields, conditions and sort pages and records their pointers in
 * structs owned by the caller. The tab builders run a page builder on a temporary struct and copy
 * its pointers to the dialogs' member names; conditionsControls and sortControls copy them back
 * into the form a controller takes. No signal is connected here. Once the pages exist,
 * fillSortLists and chooseSortColumn change them, and both use the caller's ready flag to keep a
 * change made by code from being handled as a choice of the user.
 */
#include "outputs/tabs/forms/OutputTabPages.h"

#include "platform/grid/widgets/CheckMarkDelegate.h"
#include "outputs/tabs/SortSettings.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/grid/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrix::outputtabs {

using form::withName;

// The page is returned without a parent and the caller has to place it; the layout makes the
// controls its children, so the pointers in c are good only while the page lives. The model hangs
// on owner instead and is not deleted with the page.
QWidget *buildFieldsPage(FieldsTabWidgets &c, QObject *owner, const FieldsPageTexts &texts)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(withName(new QLabel(texts.prompt), QStringLiteral("lblFiltre")));
    c.flgNameColModel = new FlexGridModel(owner);
    c.flgNameCol = withName(new QTableView, QStringLiteral("flgNameCol"));
    c.flgNameCol->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    // The title row is the view's header (heard as the column headers), the marks of column 2
    // checkable cells heard as their state; the grid keeps its title row and its stored marks.
    c.flgNameColRows = new FixedRowProxy(c.flgNameColModel, c.flgNameCol);
    c.flgNameColRows->setMarkColumn(2);
    c.flgNameCol->setModel(c.flgNameColRows);
    c.flgNameCol->verticalHeader()->hide();
    QHeaderView *titles = c.flgNameCol->horizontalHeader();
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    c.flgNameCol->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not take ownership of a column delegate, hence the grid as its parent. The
    // column must stay the one given to setMarkColumn above.
    c.flgNameCol->setItemDelegateForColumn(2, new CheckMarkDelegate(c.flgNameCol));
    v->addWidget(c.flgNameCol, 1);
    c.chkSousLabel = withName(new QCheckBox(texts.sousLabel), QStringLiteral("chkSousLabel"));
    c.chkTextIntro = withName(new QCheckBox(texts.textIntro), QStringLiteral("chkTextIntro"));
    c.chkSousLabel->setChecked(texts.ticked);
    c.chkTextIntro->setChecked(texts.ticked);
    v->addWidget(c.chkSousLabel);
    v->addWidget(c.chkTextIntro);
    return w;
}

// Rows 0 and 1 put the field list, the operator list and the value controls side by side; the
// condition lines and the equation come below across the full width. The operators are filled here
// because they are fixed, while the fields wait for showConditionFields.
QWidget *buildConditionsPage(ConditionsControls &c)
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(withName(new QLabel(QStringLiteral("Champ dans la colonne :")), QStringLiteral("lblConditions"), 0), 0, 0);
    g->addWidget(withName(new QLabel(QStringLiteral("Opérateurs :")), QStringLiteral("lblConditions"), 1), 0, 1);
    c.valueLabel = withName(new QLabel(QStringLiteral("Valeur de référence :")), QStringLiteral("lblValeurCondition"));
    g->addWidget(c.valueLabel, 0, 2);
    c.fields = withName(new QListWidget, QStringLiteral("lstConditions"), 0);
    c.operators = withName(new QListWidget, QStringLiteral("lstConditions"), 1);
    c.operators->addItems(ConditionsEditor::operators());
    g->addWidget(c.fields, 1, 0);
    g->addWidget(c.operators, 1, 1);
    auto *vv = new QVBoxLayout;
    c.value = withName(new QLineEdit, QStringLiteral("txtValeurCondition"));
    c.add = withName(new QPushButton(QStringLiteral("Ajouter la condition")), QStringLiteral("cmdAddCondition"));
    c.remove = withName(new QPushButton(QIcon::fromTheme(QStringLiteral("edit-delete")), QStringLiteral("Supprimer")),
                     QStringLiteral("cmdCancelCondition"));
    c.remove->setToolTip(QStringLiteral("Supprimer la condition sélectionnée"));
    vv->addWidget(c.value);
    vv->addWidget(c.add);
    vv->addWidget(c.remove);
    vv->addStretch();
    g->addLayout(vv, 1, 2);
    g->addWidget(withName(new QLabel(QStringLiteral("Libellés des conditions :")), QStringLiteral("lblConditions"), 2), 2, 0, 1, 3);
    c.lines = withName(new QListWidget, QStringLiteral("lstListeConditions"));
    g->addWidget(c.lines, 3, 0, 1, 3);
    g->addWidget(withName(new QLabel(QStringLiteral("Equation sur les conditions :")), QStringLiteral("lblConditions"), 3), 4, 0);
    auto *he = new QHBoxLayout;
    c.equation = withName(new QLineEdit, QStringLiteral("txtEquaCond"));
    // The user cannot type in the equation, so its text changes only when code sets it.
    c.equation->setReadOnly(true);
    c.erase = withName(new QPushButton(QStringLiteral("Effacer")), QStringLiteral("cmdErase"));
    c.erase->setToolTip(QStringLiteral("Effacer l'équation des conditions"));
    // The nested layout makes both buttons direct children of the page, and radio buttons with the
    // same parent exclude each other without a button group. Another radio button placed directly
    // on this page would join the pair.
    c.et = withName(new QRadioButton(QStringLiteral("ET")), QStringLiteral("optETOU"), 0);
    c.ou = withName(new QRadioButton(QStringLiteral("OU")), QStringLiteral("optETOU"), 1);
    c.et->setChecked(true);
    c.parenthesis = withName(new QPushButton(QStringLiteral("(")), QStringLiteral("cmdParenthese"));
    c.parenthesis->setToolTip(QStringLiteral("Parenthèse ouvrante"));
    he->addWidget(c.equation, 1);
    he->addWidget(c.erase);
    he->addWidget(c.et);
    he->addWidget(c.ou);
    he->addWidget(c.parenthesis);
    g->addLayout(he, 4, 1, 1, 2);
    g->addWidget(withName(new QLabel(QStringLiteral("Info : ET est prioritaire sur OU sinon mettre des parenthèses")),
                       QStringLiteral("lblInfoPriorite")),
                 5, 0, 1, 3);
    return w;
}

QWidget *buildSortPage(SortPageControls &c, QObject *owner, int columns)
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    const QStringList caps = {QStringLiteral("Niveau 1 de tri "), QStringLiteral("Niveau 2 de tri  "),
                              QStringLiteral("Niveau 3 de tri "), QStringLiteral("Niveau 4 de tri ")};
    for (int k = 0; k < 4; ++k) {
        const size_t i = size_t(k);
        // Each level takes three grid rows: frame, value grid, order button. With two columns, k =
        // 3 gives row (3 / 2) * 3 = 3 and column 1, so its frame, grid and button land in rows 3,
        // 4 and 5; with four columns every level starts at row 0.
        const int row = columns == 4 ? 0 : (k / 2) * 3;
        const int col = columns == 4 ? k : k % 2;
        c.fraTri[i] = withName(new QGroupBox(caps.at(k)), QStringLiteral("fraTri"), k);
        auto *v = new QVBoxLayout(c.fraTri[i]);
        c.sort.cboTri[i] = withName(new QComboBox, QStringLiteral("cboTri"), k);
        v->addWidget(c.sort.cboTri[i]);
        auto *h = new QHBoxLayout;
        // optTri holds two buttons a level, ascending at the even index and descending at the odd
        // one: level index 3 owns 6 and 7. Each pair is exclusive by itself because its group box
        // is its parent.
        c.sort.optTri[2 * i] = withName(new QRadioButton(QStringLiteral("Croissant")), QStringLiteral("optTri"), 2 * k);
        c.sort.optTri[2 * i + 1] = withName(new QRadioButton(QStringLiteral("Décroissant")), QStringLiteral("optTri"), 2 * k + 1);
        c.sort.optTri[2 * i]->setChecked(true);
        h->addWidget(c.sort.optTri[2 * i]);
        h->addWidget(c.sort.optTri[2 * i + 1]);
        v->addLayout(h);
        // All four boxes are created, so chkTri has no null entry and can be indexed by level like
        // the other arrays.
        c.chkTri[i] = withName(new QCheckBox(k == 0 ? QStringLiteral("Changer de page au changement de champ")
                                                 : QStringLiteral("Aller à la ligne au changement de champ")),
                            QStringLiteral("chkTri"), k);
        c.chkTri[i]->setChecked(true);
        c.chkTri[i]->setVisible(k < 2);
        v->addWidget(c.chkTri[i]);
        g->addWidget(c.fraTri[i], row, col);
        c.sort.flgTri[i] = withName(new QTableView, QStringLiteral("flgTri"), k);
        c.sort.flgTri[i]->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
        c.sort.flgTriModel[i] = new FlexGridModel(owner);
        c.sort.flgTri[i]->setModel(c.sort.flgTriModel[i]);
        c.sort.flgTri[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        c.sort.flgTri[i]->setToolTip(QStringLiteral("Cliquer sur une cellule pour modifier l'ordre de tri"));
        // A child hidden explicitly stays hidden when its page is shown, so the grid appears only
        // after a call that shows it; the same holds for the chooser and the order button below.
        c.sort.flgTri[i]->hide();
        g->addWidget(c.sort.flgTri[i], row + 1, col);
        // This chooser goes into no layout, so it gets the page as parent at once and code must
        // set its position and size.
        c.sort.cboTriHierar[i] = withName(new QComboBox(w), QStringLiteral("cboTriHierar"), k);
        c.sort.cboTriHierar[i]->hide();
        c.sort.cmdOrder[i] = withName(new QPushButton(QStringLiteral("A-Z")), QStringLiteral("cmdOrder"), k);
        c.sort.cmdOrder[i]->setToolTip(QStringLiteral("Mettre les champs dans l'ordre alphabétique"));
        c.sort.cmdOrder[i]->hide();
        g->addWidget(c.sort.cmdOrder[i], row + 2, col, Qt::AlignLeft);
    }
    // The spare height goes to the rows of the value grids: row 1, and row 4 for the second pair
    // of levels when there are two columns.
    g->setRowStretch(1, 1);
    if (columns != 4)
        g->setRowStretch(4, 1);
    for (int k = 0; k < columns; ++k)
        g->setColumnStretch(k, 1);
    return w;
}

// Only pointers are copied, one by one. A control added to ConditionsControls needs a line here
// and another in conditionsControls, or it reaches the controller null.
QWidget *buildConditionsTab(ConditionsTabWidgets &c)
{
    ConditionsControls cc;
    QWidget *w = buildConditionsPage(cc);
    c.lstConditions = {cc.fields, cc.operators};
    c.lblValeurCondition = cc.valueLabel;
    c.txtValeurCondition = cc.value;
    c.cmdAddCondition = cc.add;
    c.cmdCancelCondition = cc.remove;
    c.lstListeConditions = cc.lines;
    c.txtEquaCond = cc.equation;
    c.cmdErase = cc.erase;
    c.optETOU = {cc.et, cc.ou};
    c.cmdParenthese = cc.parenthesis;
    return w;
}

// Needs a built page. No signal is blocked, so slots connected to the two lists run during the
// refill. With empty fields the list is left without a current row, which readers of the selection
// must allow for.
void showConditionFields(ConditionsTabWidgets &c, const QStringList &fields)
{
    c.lstConditions[0]->clear();
    c.lstConditions[0]->addItems(fields);
    if (c.lstConditions[0]->count() > 0)
        c.lstConditions[0]->setCurrentRow(0);
    c.lstConditions[1]->setCurrentRow(0);
}

// The result owns nothing and is a snapshot: taken before buildConditionsTab has run, its control
// pointers would all be null.
ConditionsControls ConditionsTabWidgets::conditionsControls(QTabWidget *tabs, int tabIndex, const QString &caption) const
{
    ConditionsControls cc;
    cc.fields = lstConditions[0];
    cc.operators = lstConditions[1];
    cc.value = txtValeurCondition;
    cc.valueLabel = lblValeurCondition;
    cc.add = cmdAddCondition;
    cc.remove = cmdCancelCondition;
    cc.lines = lstListeConditions;
    cc.equation = txtEquaCond;
    cc.erase = cmdErase;
    cc.et = optETOU[0];
    cc.ou = optETOU[1];
    cc.parenthesis = cmdParenthese;
    cc.tabs = tabs;
    cc.tabIndex = tabIndex;
    cc.tabCaption = caption;
    return cc;
}

QWidget *buildSortTab(SortTabWidgets &c, QObject *owner, int columns)
{
    SortPageControls sc;
    QWidget *w = buildSortPage(sc, owner, columns);
    c.fraTri = sc.fraTri;
    c.chkTri = sc.chkTri;
    c.cboTri = sc.sort.cboTri;
    c.optTri = sc.sort.optTri;
    c.flgTri = sc.sort.flgTri;
    c.flgTriModel = sc.sort.flgTriModel;
    c.cboTriHierar = sc.sort.cboTriHierar;
    c.cmdOrder = sc.sort.cmdOrder;
    return w;
}

// The level counts from 0 here and must be within 0 to 3, which is not checked. The ready flag
// also guards against re-entry: a call that comes back while the boxes and the cascade change
// other controls returns false at once.
bool chooseSortColumn(SortTabWidgets &c, SortTabController &sort, int level, bool &ready, bool levelOneRule,
                      QCheckBox *images)
{
    if (!ready)
        return false;
    const size_t l = size_t(level);
    // A list without a selection reports -1 and is treated as its first entry.
    const int p = qMax(0, c.cboTri[l]->currentIndex());
    // The first three entries are not data columns: position 2 hides the break box, position 3
    // shows it.
    if (level <= 1)
        c.chkTri[l]->setVisible(p >= 3);
    ready = false;
    if (level == 0 && levelOneRule) {
        const bool byName = sortsByName(p);
        c.chkTri[0]->setChecked(!byName);
        // The images box is only ever unticked here. Going back to another column ticks the page
        // break again but leaves the images as they are.
        if (byName && images)
            images->setChecked(false);
    }
    sort.cascade(level, c.fraTri);
    // The flag is restored before the value grid is handled, so only the cascade and the boxes
    // above run under the guard.
    ready = true;
    // The level's value grid: filled and shown for a data column only.
    sort.levelColumnChanged(level);
    return true;
}

// Blocking covers the signals of the lists themselves, the flag covers handlers reached another
// way. Each list ends on its first entry without its slots having run, so what depends on the
// chosen column is not updated by this call. The flag ends true whatever it was on entry; a caller
// with more to fill must clear it again.
void fillSortLists(SortTabWidgets &c, const QStringList &columns, bool &ready)
{
    ready = false;
    for (QComboBox *list : c.cboTri) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(columns);
    }
    ready = true;
}

// The frames and break boxes are not part of SortTabControls, which is why chooseSortColumn takes
// the whole widget struct and hands fraTri to the cascade itself.
SortTabControls SortTabWidgets::sortControls() const
{
    SortTabControls sc;
    sc.cboTri = cboTri;
    sc.optTri = optTri;
    sc.flgTri = flgTri;
    sc.flgTriModel = flgTriModel;
    sc.cboTriHierar = cboTriHierar;
    sc.cmdOrder = cmdOrder;
    return sc;
}

} // namespace ombrix::outputtabs
