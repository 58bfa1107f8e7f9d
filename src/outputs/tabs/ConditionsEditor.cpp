/*
 * Keeps a numbered list of condition lines and the equation that joins their numbers with ET, OU
 * and parentheses. Lines are added or removed one at a time, while clicks on them extend the
 * equation. The equation knows lines only by number, so removing a line renumbers the rest and
 * clears it. Loading replaces both and drops the selection.
 */
#include "outputs/tabs/ConditionsEditor.h"

#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

namespace ombrix::outputtabs {

namespace {

QString connector(bool et) { return et ? QStringLiteral(" ET ") : QStringLiteral(" OU "); }

bool startsWithJoin(const QString &line)
{
    const QString two = line.left(2).toLower();
    return two == QLatin1String("et") || two == QLatin1String("ou");
}

} // namespace

const QStringList &ConditionsEditor::operators()
{
    static const QStringList ops = {
        QStringLiteral("égal à"),          QStringLiteral("commence par"),   QStringLiteral("termine par"),
        QStringLiteral("contient"),        QStringLiteral("ne contient pas"), QStringLiteral("plus petit que"),
        QStringLiteral("plus grand que"), QStringLiteral("vide"),           QStringLiteral("non vide")};
    return ops;
}

bool ConditionsEditor::needsValue(const QString &op)
{
    return op != QLatin1String("vide") && op != QLatin1String("non vide");
}

QString ConditionsEditor::lineText(int number, const QString &field, const QString &op, const QString &value)
{
    const QChar sep = Win1252::sepCondition();
    // Number 2 with Ville, égal à and Paris gives "2:", "Ville", "égal à" and "Paris", joined by
    // chr(160). For an operator without a value the text would end with that separator; trimmed()
    // removes it, as Qt counts the no-break space as a space.
    return (QString::number(number) + QLatin1Char(':') + sep + field + sep + op + sep + value).trimmed();
}

QString ConditionsEditor::tabCaption(const QString &base) const
{
    // The mark depends on the equation alone: lines that no equation uses do not show on the tab.
    return m_equation.trimmed().isEmpty() ? base : base + QStringLiteral(" (*)");
}

void ConditionsEditor::load(const QStringList &lines, const QString &equation)
{
    m_lines = lines;
    m_equation = equation;
    m_parenthesisOpen = false;
    m_selected = -1;
}

ConditionsEditor::AddResult ConditionsEditor::addCondition(const QString &field, const QString &op, const QString &value)
{
    AddResult r;
    // Trimming comes before the separator test, so a no-break space at either end is dropped and
    // only one inside the value is refused.
    const QString v = value.trimmed();
    if (needsValue(op) && v.isEmpty()) {
        r.message = QStringLiteral("Vous devez définir une valeur de référence\r\npour votre condition sur le champ "
                                   "sélectionné.");
        r.title = QStringLiteral("OMBRIX - Conditions");
        r.style = vbInformation;
        return r;
    }
    // The stored list joins the lines with chr(159) and the parts of a line with chr(160): a value
    // holding either would come back as other lines or other parts.
    if (v.contains(Win1252::sepList()) || v.contains(Win1252::sepCondition())) {
        r.message = QStringLiteral("La valeur de référence ne peut pas contenir le caractère « %1 » ni l'espace "
                                   "insécable.\r\nVeuillez modifier votre valeur de référence.")
                        .arg(Win1252::sepList());
        r.title = QStringLiteral("OMBRIX - Conditions");
        r.style = vbInformation;
        return r;
    }
    // The result has neither a message nor the added flag, so the caller can tell this case from a
    // refusal.
    if (op.isEmpty() || field.isEmpty())
        return r; // no field or operator chosen: nothing to add
    m_lines << lineText(int(m_lines.size()) + 1, field, op, v);
    r.added = true;
    return r;
}

bool ConditionsEditor::removeSelected()
{
    if (m_selected < 0 || m_selected >= m_lines.size())
        return false;
    const bool first = m_selected == 0;
    m_lines.removeAt(m_selected);
    if (first && !m_lines.isEmpty() && startsWithJoin(m_lines[0]))
        m_lines[0] = m_lines[0].mid(3);
    const QChar sep = Win1252::sepCondition();
    for (int i = 0; i < m_lines.size(); ++i) {
        QString line = m_lines[i];
        // Drops an old join word and the space after it, three characters in all.
        if (startsWithJoin(line))
            line = line.mid(3);
        const int cut = line.indexOf(sep);
        if (cut >= 0 && line.left(cut).endsWith(QLatin1Char(':')))
            line = line.mid(cut + 1);
        m_lines[i] = QString::number(i + 1) + QLatin1Char(':') + sep + line;
    }
    // Selects the last line, or gives -1 when the list is now empty.
    m_selected = int(m_lines.size()) - 1;
    erase();
    return true;
}

void ConditionsEditor::clickLine(int line, bool et)
{
    if (line < 0 || line >= m_lines.size())
        return;
    m_selected = line;
    const QString n = QString::number(line + 1);
    // Three characters are enough to tell an empty equation, one that ends with an opening
    // parenthesis and its space, and one that ends with a number or a closed parenthesis.
    const QString tail = m_equation.right(3).trimmed();
    if (tail.isEmpty()) {
        m_equation = n;
    } else if (tail == QLatin1String("(")) {
        m_equation += n;
    } else {
        m_equation += connector(et) + n;
        if (m_parenthesisOpen) {
            m_equation += QStringLiteral(" ) ");
            m_parenthesisOpen = false;
        }
    }
}

void ConditionsEditor::openParenthesis(bool et)
{
    // Tells clickLine to close the parenthesis at the next line it adds with a connector.
    m_parenthesisOpen = true;
    if (m_equation.isEmpty())
        m_equation = QStringLiteral("( ");
    else
        m_equation += connector(et) + QStringLiteral("( ");
}

// The condition lines and the selection stay, so the equation can be built again from the same
// lines.
void ConditionsEditor::erase()
{
    m_equation.clear();
    m_parenthesisOpen = false;
}

QStringList ConditionsEditor::storedLines(const QString &list)
{
    if (list.isEmpty())
        return {};
    QStringList pieces = list.split(Win1252::sepList());
    // Only one empty piece at the end is dropped, the one a closing separator leaves: A, B and a
    // last separator give A and B. Empty pieces further in are kept as lines.
    const QString lastPiece = pieces.takeLast();
    if (!lastPiece.isEmpty())
        pieces << lastPiece;
    return pieces;
}

} // namespace ombrix::outputtabs
