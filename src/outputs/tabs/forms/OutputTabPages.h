#pragma once
// The pages of the fields, conditions and sort tabs as the output dialogs show them: one builder
// for each, so that every dialog lays out the same controls the same way and binds them to the
// shared controllers (FieldsTabController, ConditionsTabController, SortTabController).
//
// The dialogs (print, PDF, web pages) inherit the `...TabWidgets` structures below: their controls
// keep the names the program and its tests know them by, and a tab is built and wired in one place.
#include "outputs/tabs/forms/ConditionsTabController.h"
#include "outputs/tabs/forms/SortTabController.h"

#include <array>

// The controllers' headers declare the other controls' classes.
class QCheckBox;
class QWidget;

namespace ombrix {
class FixedRowProxy;
}

namespace ombrix::outputtabs {

class FieldsTabController;

// The shown-fields tab: the grid (`flgNameCol`) and its two check boxes.
struct FieldsTabWidgets {
    QTableView *flgNameCol = nullptr;
    FlexGridModel *flgNameColModel = nullptr;
    // The rows of `flgNameColModel` below its title row, as `flgNameCol` shows them.
    FixedRowProxy *flgNameColRows = nullptr;
    QCheckBox *chkSousLabel = nullptr;
    QCheckBox *chkTextIntro = nullptr;
};

// Builds the fields page: the prompt over the grid (named "lblFiltre"), the grid with its mark
// column, then the two boxes with their captions, ticked when `ticked`. The grid's model belongs to
// `owner`; the grid keeps the Tab key for the focus chain.
struct FieldsPageTexts {
    QString prompt;
    QString sousLabel = QStringLiteral("Afficher les libellés hors ceux décochés ci-dessus");
    QString textIntro = QStringLiteral("Afficher devant les libellés les textes introductifs saisis ci-dessus");
    bool ticked = true;
};
QWidget *buildFieldsPage(FieldsTabWidgets &c, QObject *owner, const FieldsPageTexts &texts);

// Builds the conditions page; fills every control of `c` but the tab fields (tabs, tabIndex,
// tabCaption), which the dialog sets. The operator list holds the editor's nine operators.
QWidget *buildConditionsPage(ConditionsControls &c);

struct SortPageControls {
    SortTabControls sort;
    std::array<QGroupBox *, 4> fraTri{};
    std::array<QCheckBox *, 4> chkTri{};   // level 1: page break; level 2: new row; 3 and 4 never shown
};

// Builds the sort page: four level frames side by side (`columns` 4) or two by two (`columns` 2),
// each with its column list, directions, break box, value-order grid (hidden), in-cell chooser and
// alphabetical-order button. The grids' models belong to `owner`.
QWidget *buildSortPage(SortPageControls &c, QObject *owner, int columns = 4);

// The conditions tab's controls under the dialogs' names.
struct ConditionsTabWidgets {
    std::array<QListWidget *, 2> lstConditions{};
    QLabel *lblValeurCondition = nullptr;
    QLineEdit *txtValeurCondition = nullptr;
    QPushButton *cmdAddCondition = nullptr;
    QPushButton *cmdCancelCondition = nullptr;
    QListWidget *lstListeConditions = nullptr;
    QLineEdit *txtEquaCond = nullptr;
    QPushButton *cmdErase = nullptr;
    std::array<QRadioButton *, 2> optETOU{};
    QPushButton *cmdParenthese = nullptr;

    // The controls as the controller takes them; the tab `tabIndex` of `tabs` bears `caption`.
    ConditionsControls conditionsControls(QTabWidget *tabs, int tabIndex, const QString &caption) const;
};

// Builds the conditions page (buildConditionsPage) into the named controls.
QWidget *buildConditionsTab(ConditionsTabWidgets &c);
// The board's fields in the field list, the first field and the first operator selected.
void showConditionFields(ConditionsTabWidgets &c, const QStringList &fields);

// The sort tab's controls under the dialogs' names.
struct SortTabWidgets {
    std::array<QGroupBox *, 4> fraTri{};
    std::array<QComboBox *, 4> cboTri{};
    std::array<QRadioButton *, 8> optTri{};
    std::array<QCheckBox *, 4> chkTri{};
    std::array<QTableView *, 4> flgTri{};
    std::array<FlexGridModel *, 4> flgTriModel{};
    std::array<QComboBox *, 4> cboTriHierar{};
    std::array<QPushButton *, 4> cmdOrder{};

    // The controls as the controller takes them.
    SortTabControls sortControls() const;
};

// Builds the sort page (buildSortPage) into the named controls.
QWidget *buildSortTab(SortTabWidgets &c, QObject *owner, int columns = 4);
// The four levels' column lists refilled with `columns`, silently: `ready` is false meanwhile.
void fillSortLists(SortTabWidgets &c, const QStringList &columns, bool &ready);

// A sort level's column chosen in `c.cboTri[level]`, unless `ready` is false (the dialog is filling
// the lists): the break box of levels 1 and 2 shows for a data column only; at level 1, when
// `levelOneRule`, the name or the first name turns the page break and the category images
// (`images`, when the dialog has them) off and any other column turns the page break on; then the
// cascade of the levels and the level's value-order grid. `ready` is false meanwhile. False when
// nothing was done.
bool chooseSortColumn(SortTabWidgets &c, SortTabController &sort, int level, bool &ready, bool levelOneRule,
                      QCheckBox *images);

// The controls of the three tabs every output dialog shows: fields, conditions, sort.
struct FilterTabsWidgets : FieldsTabWidgets, ConditionsTabWidgets, SortTabWidgets {};

} // namespace ombrix::outputtabs
