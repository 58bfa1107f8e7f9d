// Person records: every change of a person in the grid is written into the board document, which
// is then saved once. A person is found by its key (name "*" first name, letter case ignored).
//
// Boards made by other tools can hold several persons with one key, or persons without a key. A
// row is then matched to the element whose cells agree with it, so that an edit never lands on
// another person's record, and a person without a key gets the key of its row.
#include "persons/PersonGrid.h"

#include "core/GridLayout.h"
#include "core/board/BoardDocument.h"
#include "core/routines/StringRoutines.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/VbError.h"
#include "platform/XmlDocument.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
#include "persons/ValueLists.h"

namespace ombrix::persons {

namespace {
const QChar kStar = QLatin1Char('*');

QString keyOfElement(const QDomElement &person)
{
    return cleanKeyPart(personCell(person, 0)) + kStar + cleanKeyPart(personCell(person, 1));
}

} // namespace

// Finds and writes the element of a grid row.
class PersonRecordWriter {
public:
    PersonRecordWriter(PersonGrid &g, int row, int editedCol = -1, const QString &oldText = QString())
        : m_g(g), m_doc(g.m_board.docSuivi()), m_row(row), m_editedCol(editedCol), m_oldText(oldText)
    {
    }

    // The element holding `key`: the one whose cells agree best with the row when several do; a
    // person without a key whose name and first name give `key` when none holds it.
    QDomElement find(const QString &key) const
    {
        PersonIndex &index = m_g.personIndex();
        QVector<QDomElement> candidates = index.withKey(keyForm(key));
        if (candidates.isEmpty()) {
            for (const QDomElement &e : index.keyless())
                if (sameKey(keyOfElement(e), key))
                    candidates.append(e);
        }
        if (candidates.size() <= 1)
            return candidates.value(0);
        int best = -1, bestScore = -1;
        for (int i = 0; i < candidates.size(); ++i) {
            const int s = agreement(candidates[i]);
            if (s > bestScore) {
                best = i;
                bestScore = s;
            }
        }
        return candidates[best];
    }

    // Sets the key and every cell of the element from the row (cells as the grid holds them).
    void update(QDomElement person, const QString &key)
    {
        m_g.m_board.personneModifiee(person);
        PersonIndex &index = m_g.personIndex();
        index.remove(person);
        person.setAttribute(keyAttribute(), key);
        const FlexGridModel &grid = m_g.m_grid;
        for (int g = 0; g <= m_g.lastCol(); ++g) {
            if (g == GridLayout::kColSortKey)
                continue;
            const QString text = grid.TextMatrix(m_row, g);
            setElementText(personChild(person, g), text);
            if (g >= 2)
                Ajout_SaisieAssistee(m_doc, g, text);
        }
        index.add(person);
    }

    QDomElement append(const QString &key, bool trimmed)
    {
        QDomElement person = m_doc.createElement(personTag());
        person.setAttribute(keyAttribute(), key);
        m_doc.documentElement().appendChild(person);
        m_g.m_board.personneModifiee(person);
        const FlexGridModel &grid = m_g.m_grid;
        for (int g = 0; g <= m_g.lastCol(); ++g) {
            if (g == GridLayout::kColSortKey)
                continue;
            const QString text = trimmed ? trimSpaces(grid.TextMatrix(m_row, g)) : grid.TextMatrix(m_row, g);
            QDomElement c = m_doc.createElement(colTag(g));
            if (!text.isEmpty())
                c.appendChild(m_doc.createTextNode(text));
            person.appendChild(c);
            if (g >= 2)
                Ajout_SaisieAssistee(m_doc, g, text);
        }
        m_g.personIndex().add(person);
        return person;
    }

    // Removes the element and withdraws its values from the column lists.
    void remove(QDomElement person)
    {
        const QString key = person.attribute(keyAttribute());
        QStringList cells;
        for (int g = 0; g <= m_g.lastCol(); ++g)
            cells.append(g == GridLayout::kColSortKey ? QString() : personCell(person, g));
        PersonIndex &index = m_g.personIndex();
        index.remove(person);
        m_g.m_board.personnesDeplacees();
        person.parentNode().removeChild(person);
        for (int g = 2; g <= m_g.lastCol(); ++g)
            if (g != GridLayout::kColSortKey)
                Ecrit_Colonne_BDD(m_doc, g, cells[g], key, &index);
    }

private:
    // How many free cells of the element agree with the row (the edited cell with its old text).
    int agreement(const QDomElement &person) const
    {
        int score = 0;
        for (int g = 2; g <= m_g.lastCol(); ++g) {
            if (g == GridLayout::kColSortKey)
                continue;
            const QString expected = g == m_editedCol ? m_oldText : m_g.m_grid.TextMatrix(m_row, g);
            if (trimSpaces(personCell(person, g)) == trimSpaces(expected))
                ++score;
        }
        return score;
    }

    PersonGrid &m_g;
    QDomDocument &m_doc;
    int m_row;
    int m_editedCol;
    QString m_oldText;
};

QString PersonGrid::Cle_Nom_Complet(const FlexGridModel &grid, int row)
{
    return cleanKeyPart(grid.TextMatrix(row, 0)) + kStar + cleanKeyPart(grid.TextMatrix(row, 1));
}

bool PersonGrid::Ajout_xmlUTILISATEUR(int row)
{
    const QString key = Cle_Nom_Complet(m_grid, row);
    if (trimSpaces(key) == QStringLiteral("*"))
        return true;
    setRowCountLabel();
    PersonRecordWriter(*this, row).append(key, true);
    Tri_SaisieAssistee(m_board.docSuivi());
    return saveBoard();
}

namespace {
void reportRecordError(int step, const QString &description)
{
    MsgBox(QStringLiteral("Erreur d'exécution n°") + QString::number(VbError::PermissionDenied) + QStringLiteral(" : ")
               + description + QStringLiteral("\r\nà la ligne ") + QString::number(step)
               + QStringLiteral(" dans le module AjoutModif_xmlUTILISATEUR."),
           vbCritical);
}
} // namespace

bool PersonGrid::writeRow(const QString &newKeyIn, const QString &oldKeyIn, int row, int editedCol,
                          const QString &oldText)
{
    QString newKey = newKeyIn, oldKey = oldKeyIn;
    newKey.replace(nbsp(), QLatin1Char(' '));
    oldKey.replace(nbsp(), QLatin1Char(' '));
    PersonRecordWriter w(*this, row, editedCol, oldText);
    QDomDocument &doc = m_board.docSuivi();

    if (newKey == QStringLiteral("*")) {
        // The row lost its name and first name: its person leaves the board. A row that never had a
        // person (its old key is "*" too) changes nothing.
        if (oldKey == QStringLiteral("*"))
            return false;
        const QDomElement person = w.find(oldKey);
        if (person.isNull())
            return false;
        w.remove(person);
        return true;
    }
    QDomElement person = w.find(newKey);
    if (person.isNull() && !sameKey(oldKey, newKey))
        person = w.find(oldKey);
    if (!person.isNull())
        w.update(person, newKey);
    else
        w.append(newKey, false);
    Tri_SaisieAssistee(doc);
    return true;
}

void PersonGrid::AjoutModif_xmlUTILISATEUR(const QString &newKey, const QString &oldKey, int row)
{
    writeRow(newKey, oldKey, row, -1, QString());
    if (!saveBoard())
        reportRecordError(9, m_saveError);
}

bool PersonGrid::Modif_Cellule_BDD(int row, int col, const QString &oldText, const QString &edited)
{
    // The cell shows what the board file keeps: a character the file cannot hold (a control
    // character in a pasted text) is left out of both.
    const QString newText = XmlDocument::storable(Texte_Compose(edited));
    const quint64 revision = m_grid.textRevision();
    const bool counted = row >= 1 && row < m_grid.Rows() && rowHoldsPerson(row);
    m_grid.setTextMatrix(row, col, trimSpaces(newText));
    m_grid.setCellAlignment(row, col, FlexGridModel::AlignCenter);
    const QString nom = trimSpaces(m_grid.TextMatrix(row, 0));
    const QString prenom = trimSpaces(m_grid.TextMatrix(row, 1));
    const QString newKey = nom + kStar + prenom;
    setRowCountLabel(row, revision, counted);

    QDomDocument &doc = m_board.docSuivi();
    if (col == 0 || col == 1) {
        const QString oldKey = col == 0 ? oldText + kStar + prenom : nom + kStar + oldText;
        if (QString::compare(newKey, oldKey, Qt::CaseInsensitive) == 0)
            return true; // only the letter case changed: the board keeps its text
        writeRow(newKey, oldKey, row, col, oldText);
        if (col == 1)
            Ecrit_Colonne_BDD(doc, 1, oldText, oldKey, &personIndex());
    } else {
        writeRow(newKey, newKey, row, col, oldText);
        if (QString::compare(oldText, newText, Qt::CaseInsensitive) != 0)
            Ecrit_Colonne_BDD(doc, col, oldText, newKey, &personIndex());
    }
    const bool saved = saveBoard();
    if (!saved)
        reportRecordError(9, m_saveError);
    refreshPreview();
    return saved;
}

} // namespace ombrix::persons
