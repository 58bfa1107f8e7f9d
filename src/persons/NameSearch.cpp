#include "persons/NameSearch.h"

#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "persons/NameText.h"

namespace ombrix::persons {

namespace {
QString comparedText(const FlexGridModel &grid, int row, int mode)
{
    const QString name = trimSpaces(grid.TextMatrix(row, 0));
    const QString firstName = trimSpaces(grid.TextMatrix(row, 1));
    switch (mode) {
    case SearchByName: return name;
    case SearchByFirstName: return firstName;
    case SearchByNameThenFirstName: return name + QLatin1Char(' ') + firstName;
    case SearchByFirstNameThenName: return firstName + QLatin1Char(' ') + name;
    default: return QString();
    }
}
} // namespace

SearchOutcome Recherche_Nom(FlexGridModel &grid, int startRow, int mode, const SearchPanel &panel, int lastCol,
                            int gridHeightTwips, int &editedRow)
{
    SearchOutcome out;
    QString searched = trimSpaces(panel.text);
    Supprime_Accents(searched);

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
            QString compared = comparedText(grid, i, mode);
            Supprime_Accents(compared);
            bool match;
            if (panel.atStart)
                match = trimSpaces(upperChars(compared.left(searched.size()))).contains(wanted);
            else
                match = upperChars(compared).contains(wanted);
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
    QString t = trimSpaces(lowerChars(text));
    Supprime_Accents(t);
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

void Verif_Doublon_Personne(const FlexGridModel &grid, const QString &name, const QString &firstName, int &answer,
                            int editedRow)
{
    const QString n = nameCompareForm(name);
    const QString p = nameCompareForm(firstName);
    for (int i = 1; i < grid.Rows(); ++i) {
        if (i == editedRow)
            continue;
        answer = vbYes;
        // First names first: they differ more often than names, so most rows stop at one compare.
        if (nameCompareForm(grid.TextMatrix(i, 1)) == p && nameCompareForm(grid.TextMatrix(i, 0)) == n) {
            MsgBox(duplicateMessage(grid.TextMatrix(i, 0), grid.TextMatrix(i, 1)), vbInformation,
                   QStringLiteral("OMBRIX - Modification de la base de données"));
            answer = vbNo;
            return;
        }
    }
}

} // namespace ombrix::persons
