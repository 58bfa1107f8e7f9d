#pragma once
// The conditions tab of an output dialog (print, PDF, web) bound to the conditions editor: the
// field and operator lists, the reference value, the add and delete buttons, the condition lines,
// the equation with its ET/OU buttons, its "(" and erase buttons, and the tab caption that marks an
// active equation. The dialogs build the controls; this controller gives them their behaviour and
// keeps the lines and the equation shown as the editor holds them.
#include "outputs/tabs/ConditionsEditor.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ombrix::outputtabs {

struct ConditionsControls {
    QListWidget *fields = nullptr;        // `lstConditions(0)`
    QListWidget *operators = nullptr;     // `lstConditions(1)`
    QLineEdit *value = nullptr;           // `txtValeurCondition`
    QLabel *valueLabel = nullptr;         // `lblValeurCondition` (may be null)
    QPushButton *add = nullptr;           // `cmdAddCondition`
    QPushButton *remove = nullptr;        // `cmdCancelCondition`
    QListWidget *lines = nullptr;         // `lstListeConditions`
    QLineEdit *equation = nullptr;        // `txtEquaCond`
    QPushButton *erase = nullptr;         // `cmdErase`
    QRadioButton *et = nullptr;           // `optETOU(0)`
    QRadioButton *ou = nullptr;           // `optETOU(1)`
    QPushButton *parenthesis = nullptr;   // `cmdParenthese(0)`
    QTabWidget *tabs = nullptr;
    int tabIndex = -1;
    QString tabCaption;                   // the caption without its mark, "4 - Conditions"
};

class ConditionsTabController : public QObject {
    Q_OBJECT
public:
    ConditionsTabController(const ConditionsControls &controls, QObject *parent = nullptr);

    // The stored lines and equation.
    void load(const QStringList &lines, const QString &equation);
    const ConditionsEditor &editor() const { return m_editor; }

    void lstConditions_Click(int index);
    void lstListeConditions_Click();
    void cmdParenthese_Click();
    void cmdErase_Click();
    void cmdAddCondition_Click();
    void cmdCancelCondition_Click();

private:
    void refresh();

    ConditionsControls c;
    ConditionsEditor m_editor;
};

} // namespace ombrix::outputtabs
