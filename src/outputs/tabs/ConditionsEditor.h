#pragma once
// The filter-conditions editor shared by the output dialogs (print, PDF, web): the numbered
// condition lines ("<n>:" chr(160) field chr(160) operator chr(160) value), the equation that joins
// them (condition numbers, "ET", "OU" and one level of parentheses), and the state of the "("
// button. The equation is never typed: it is built by clicks on the lines and on "(", and emptied
// by the erase button and by every deletion of a line, so that its numbers always name the
// current lines. Plain logic: the dialogs bind their controls to it (ConditionsTabController).
#include "platform/boxes/MsgBox.h"
#include <QString>
#include <QStringList>

namespace ombrix::outputtabs {

class ConditionsEditor {
public:
    // The nine operators, in the order of the operator list.
    static const QStringList &operators();
    // False for "vide" and "non vide", which take no reference value.
    static bool needsValue(const QString &op);
    // One condition line as the list shows it and the board stores it.
    static QString lineText(int number, const QString &field, const QString &op, const QString &value);
    // The lines of a stored list (`LIST_CONDITIONS`): each piece ending at a chr(159) is a line, even
    // an empty one; the piece after the last separator is a line when it is not empty.
    static QStringList storedLines(const QString &list);

    // What adding a condition gave: the line was added, or the message to show (nothing added).
    struct AddResult {
        bool added = false;
        QString message;
        QString title;
        MsgBoxStyle style;
    };

    const QStringList &lines() const { return m_lines; }
    const QString &equation() const { return m_equation; }
    // The "(" button is disabled while a parenthesis waits for its closing.
    bool parenthesisOpen() const { return m_parenthesisOpen; }
    int selectedLine() const { return m_selected; }
    // The ET/OU buttons are enabled while at least one line exists.
    bool connectorsEnabled() const { return !m_lines.isEmpty(); }
    // `base` with " (*)" while the equation holds something ("4 - Conditions (*)").
    QString tabCaption(const QString &base) const;

    // The stored lines and equation; the "(" button is enabled whatever the equation holds.
    void load(const QStringList &lines, const QString &equation);
    void select(int line) { m_selected = (line >= 0 && line < m_lines.size()) ? line : -1; }

    // "Ajouter la condition": a reference value is required unless the operator is "vide" or
    // "non vide"; a value holding a list separator (chr(159) or chr(160)) is refused too, since
    // the stored lines could not be read back. The equation is not changed.
    AddResult addCondition(const QString &field, const QString &op, const QString &value);
    // Deletes the selected line (nothing when none is), renumbers the rest, selects the last line
    // and empties the equation. Returns true when a line was deleted.
    bool removeSelected();

    // A click on line `line` (0-based): its number is appended to the equation, after the connector
    // (ET when `et`, else OU) unless the equation is empty or ends with "("; a pending parenthesis
    // is closed by that connector's operand.
    void clickLine(int line, bool et);
    // "(": opens a parenthesis, after the connector when the equation is not empty.
    void openParenthesis(bool et);
    // The erase button.
    void erase();

private:
    QStringList m_lines;
    QString m_equation;
    bool m_parenthesisOpen = false;
    int m_selected = -1;
};

} // namespace ombrix::outputtabs
