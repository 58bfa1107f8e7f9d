#include "persons/NameSearch.h"

#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "persons/NameText.h"
#include "core/routines/TextFold.h"

namespace ombrix::persons {

namespace {
QStringView trimmedSpaces(QStringView t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && t.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && t.at(e - 1) == QLatin1Char(' '))
        --e;
    return t.mid(b, e - b);
}

// The compared text of a row in a mode, as its two parts (the second one empty in the one-part
// modes) joined by a space.
struct ComparedParts {
    QStringView first, second;
    bool joined = false;
    qsizetype size() const { return first.size() + (joined ? 1 + second.size() : 0); }
    QChar at(qsizetype i) const
    {
        if (i < first.size())
            return first.at(i);
        return i == first.size() ? QChar(QLatin1Char(' ')) : second.at(i - first.size() - 1);
    }
    QString text() const
    {
        return joined ? first.toString() + QLatin1Char(' ') + second.toString() : first.toString();
    }
};

ComparedParts comparedParts(const QString &name, const QString &firstName, int mode)
{
    const QStringView n = trimmedSpaces(name), p = trimmedSpaces(firstName);
    switch (mode) {
    case SearchByName: return {n, {}, false};
    case SearchByFirstName: return {p, {}, false};
    case SearchByNameThenFirstName: return {n, p, true};
    case SearchByFirstNameThenName: return {p, n, true};
    default: return {};
    }
}

// The start of the compared text, folded, as long as the searched text at most: only as much of a
// name as is compared is read (the fold drops the accents, so a start folds as the whole would).
QString foldedStart(const ComparedParts &parts, qsizetype length)
{
    QString start;
    const qsizetype n = parts.size();
    for (qsizetype i = 0; i < n && start.size() < length; ++i) {
        const QChar c = parts.at(i);
        if (c.isHighSurrogate() && i + 1 < n && parts.at(i + 1).isLowSurrogate()) {
            const QChar pair[2] = {c, parts.at(i + 1)};
            start += foldAccents(QStringView(pair, 2));
            ++i;
        } else {
            start += foldAccents(QStringView(&c, 1));
        }
    }
    start.truncate(length);
    return start;
}
} // namespace

SearchOutcome Recherche_Nom(FlexGridModel &grid, int startRow, int mode, const SearchPanel &panel, int lastCol,
                            int gridHeightTwips, int &editedRow)
{
    SearchOutcome out;
    const QString searched = foldAccents(trimSpaces(panel.text));

    if (searched.isEmpty()) {
        grid.setTopRow(1);
        grid.setRowSel(grid.Row());
        grid.setColSel(grid.Col());
        out.addEnabled = false;
    } else {
        const int cellHeight = qMax(1, grid.RowHeight(grid.Row()));
        const int visible = static_cast<qint16>(gridHeightTwips / cellHeight - 3);
        const QString wanted = upperChars(searched);
        const int step = panel.downwards ? 1 : -1;
        const int last = panel.downwards ? grid.Rows() - 1 : 1;
        for (int i = startRow; panel.downwards ? i <= last : i >= last; i += step) {
            if (i < 0 || i >= grid.Rows())
                break;
            const QString name = grid.TextMatrix(i, 0), firstName = grid.TextMatrix(i, 1);
            const ComparedParts parts = comparedParts(name, firstName, mode);
            bool match;
            // At the start, only as much of the compared text as is searched is folded: a name of
            // megabytes is not copied and folded whole at each row and each key.
            const QString start =
                panel.atStart ? foldedStart(parts, searched.size()) : foldAccents(parts.text());
            if (panel.atStart)
                match = trimSpaces(upperChars(start)).contains(wanted);
            else
                match = upperChars(start).contains(wanted);
            if (match) {
                grid.setRow(i);
                grid.setCol(0);
                grid.setRowSel(i);
                grid.setColSel(lastCol);
                grid.setTopRow(qMax(1, i - visible / 2));
                editedRow = i;
                out.foundRow = i;
                break;
            }
        }
        if (out.foundRow < 0) {
            grid.setRowSel(grid.Row());
            grid.setColSel(grid.Col());
        }
        out.addEnabled = out.foundRow < 0;
    }
    // The title row is never left current when a person row exists.
    if (grid.Row() == 0 && grid.Rows() > 1)
        grid.setRow(1);
    out.personNumber = QString::number(grid.Row());
    grid.setLeftCol(0);
    return out;
}

QString nameCompareForm(const QString &text)
{
    QString t = foldAccents(trimSpaces(lowerChars(text)));
    Tiret_Espace_to_Souligne(t);
    return t;
}

QString duplicateMessage(const QString &otherName, const QString &otherFirstName)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Afin de les distinguer dans la grille, deux personnes ne peuvent avoir les mêmes nom et prénom.")
           + crlf + crlf + QStringLiteral("La personne nommée : ") + trimSpaces(otherFirstName) + QLatin1Char(' ')
           + upperChars(trimSpaces(otherName)) + QLatin1Char(' ') + crlf
           + QStringLiteral("est déjà inscrite dans la liste.") + crlf + crlf
           + QStringLiteral("Vous devez modifier le nom et/ou le prénom de cette personne,")
           + QStringLiteral(" ou supprimer/modifier au préalable") + crlf
           + QStringLiteral("la référence à l'autre personne.");
}

namespace {

// The fold of one lower-case character that folds to one character (foldedLatinChar), and the
// hyphen and space as "_": the compared form's character for that character.
char16_t comparedChar(char16_t l)
{
    const char16_t f = foldedLatinChar(l);
    return f == u'-' || f == u' ' ? u'_' : f;
}

// A name as the duplicate check compares it, read without building its compared form where that
// form is made character by character: when every character of the trimmed text is, in lower
// case, below U+0300 and folds to exactly one character, every character gives one character of
// the form. Two such names of other lengths differ, and two of one length are read
// only as far as they differ; a name of megabytes is neither copied nor folded whole. Any other
// name is compared through its built form (made once).
class ComparedName {
public:
    explicit ComparedName(const QString &text) : m_text(text) {}

    bool sameAs(ComparedName &other)
    {
        prepare();
        other.prepare();
        if (!m_simple || !other.m_simple)
            return form() == other.form();
        if (m_trimmed.size() != other.m_trimmed.size())
            return false;
        if (m_trimmed == other.m_trimmed)
            return true;
        for (qsizetype i = 0; i < m_trimmed.size(); ++i) {
            const char16_t a = m_trimmed[i].unicode(), b = other.m_trimmed[i].unicode();
            if (a != b && comparedChar(lower(a)) != comparedChar(lower(b)))
                return false;
        }
        return true;
    }

private:
    static char16_t lower(char16_t u)
    {
        if (u < 0x80)
            return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
        return QChar(u).toLower().unicode();
    }

    void prepare()
    {
        if (m_prepared)
            return;
        m_prepared = true;
        qsizetype b = 0, e = m_text.size();
        while (b < e && m_text.at(b) == QLatin1Char(' '))
            ++b;
        while (e > b && m_text.at(e - 1) == QLatin1Char(' '))
            --e;
        m_trimmed = QStringView(m_text).mid(b, e - b);
        m_simple = true;
        for (const QChar c : m_trimmed) {
            if (c.unicode() >= 0x80 && foldedLatinChar(lower(c.unicode())) == 0) {
                m_simple = false;
                break;
            }
        }
    }

    const QString &form()
    {
        if (!m_built) {
            m_form = nameCompareForm(m_text);
            m_built = true;
        }
        return m_form;
    }

    QString m_text;
    QStringView m_trimmed;
    bool m_prepared = false;
    bool m_simple = false;
    QString m_form;
    bool m_built = false;
};

} // namespace

void Verif_Doublon_Personne(const FlexGridModel &grid, const QString &name, const QString &firstName, int &answer,
                            int editedRow)
{
    ComparedName n(name);
    ComparedName p(firstName);
    for (int i = 1; i < grid.Rows(); ++i) {
        if (i == editedRow)
            continue;
        answer = vbYes;
        // First names first: they differ more often than names, so most rows stop at one compare.
        ComparedName rowFirstName(grid.TextMatrix(i, 1));
        if (!p.sameAs(rowFirstName))
            continue;
        ComparedName rowName(grid.TextMatrix(i, 0));
        if (n.sameAs(rowName)) {
            MsgBox(duplicateMessage(grid.TextMatrix(i, 0), grid.TextMatrix(i, 1)), vbInformation,
                   QStringLiteral("OMBRIX - Modification de la base de données"));
            answer = vbNo;
            return;
        }
    }
}

} // namespace ombrix::persons
