// Person records: every change of a person in the grid is written into the board document, which
// is then saved once. A row reaches its person through the record it carries (linkRow), never by
// its key: a board can hold several persons of one name and first name (an appended class list),
// and each row's edit lands on its own record. The key `NOM_COMPLET` (name "*" first name) is kept
// up to date on the record for the file's readers.
#include "persons/PersonGrid.h"

#include "core/GridLayout.h"
#include "core/board/BoardDocument.h"
#include "core/routines/StringRoutines.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/XmlDocument.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
#include "persons/ValueLists.h"

#include <QSet>

namespace ombrix::persons {

namespace {
const QChar kStar = QLatin1Char('*');
} // namespace

class PersonRecordWriter {
public:
    PersonRecordWriter(PersonGrid &g, int row) : m_g(g), m_doc(g.m_board.trackedDoc()), m_row(row) {}

    // The row's own record; null for a row that carries none (a person typed into a new row): never
    // another record found by its key, which could be the record of another person of the name.
    QDomElement find() const { return recordOfRow(m_g.m_grid, m_row, m_doc); }

    // Sets the key and every cell of the element from the row (cells as the grid holds them).
    void update(QDomElement person, const QString &key)
    {
        m_g.m_board.markPersonChanged(person);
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
        m_g.m_board.markPersonChanged(person);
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
        linkRow(m_g.m_grid, m_row, person);
        return person;
    }

    // Removes the element and withdraws its values from the column lists.
    void remove(QDomElement person)
    {
        QStringList cells;
        for (int g = 0; g <= m_g.lastCol(); ++g)
            cells.append(g == GridLayout::kColSortKey ? QString() : personCell(person, g));
        PersonIndex &index = m_g.personIndex();
        index.remove(person);
        m_g.m_board.markPersonsMoved();
        person.parentNode().removeChild(person);
        unlinkRow(m_g.m_grid, m_row);
        for (int g = 2; g <= m_g.lastCol(); ++g)
            if (g != GridLayout::kColSortKey)
                Ecrit_Colonne_BDD(m_doc, g, cells[g], &index, person);
    }

private:
    PersonGrid &m_g;
    QDomDocument &m_doc;
    int m_row;
};

QString PersonGrid::Cle_Nom_Complet(const FlexGridModel &grid, int row)
{
    return cleanKeyPart(grid.TextMatrix(row, 0)) + kStar + cleanKeyPart(grid.TextMatrix(row, 1));
}

QDomElement PersonGrid::recordOfRow(int row) const
{
    // Read through the const document: taking it for changes would make the next save write every person.
    return persons::recordOfRow(m_grid, row, std::as_const(m_board).DocXML());
}

bool PersonGrid::Ajout_xmlUTILISATEUR(int row)
{
    const QString key = Cle_Nom_Complet(m_grid, row);
    if (trimSpaces(key) == QStringLiteral("*"))
        return true;
    setRowCountLabel();
    PersonRecordWriter(*this, row).append(key, true);
    Tri_SaisieAssistee(m_board.trackedDoc());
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

bool PersonGrid::writeRow(const QString &newKeyIn, const QString &oldKeyIn, int row)
{
    QString newKey = newKeyIn, oldKey = oldKeyIn;
    newKey.replace(nbsp(), QLatin1Char(' '));
    oldKey.replace(nbsp(), QLatin1Char(' '));
    PersonRecordWriter w(*this, row);
    QDomDocument &doc = m_board.trackedDoc();

    if (newKey == QStringLiteral("*")) {
        // The row lost its name and first name: its person leaves the board. A row that never had a
        // person (its old key is "*" too) changes nothing.
        if (oldKey == QStringLiteral("*"))
            return false;
        const QDomElement person = w.find();
        if (person.isNull())
            return false;
        w.remove(person);
        return true;
    }
    const QDomElement person = w.find();
    if (!person.isNull())
        w.update(person, newKey);
    else
        w.append(newKey, false);
    Tri_SaisieAssistee(doc);
    return true;
}

void PersonGrid::AjoutModif_xmlUTILISATEUR(const QString &newKey, const QString &oldKey, int row)
{
    writeRow(newKey, oldKey, row);
    if (!saveBoard() && !m_saveError.isEmpty())
        reportRecordError(9, m_saveError);
}

bool PersonGrid::Modif_Cellule_BDD(int row, int col, const QString &oldText, const QString &edited)
{
    // The cell shows what the board file keeps: a character the file cannot hold (a control
    // character in a pasted text) is left out of both.
    const QString newText = XmlDocument::storable(composedText(edited));
    const quint64 revision = m_grid.textRevision();
    const bool counted = row >= 1 && row < m_grid.Rows() && rowHoldsPerson(row);
    m_grid.setTextMatrix(row, col, trimSpaces(newText));
    m_grid.setCellAlignment(row, col, FlexGridModel::AlignCenter);
    const QString name = trimSpaces(m_grid.TextMatrix(row, 0));
    const QString firstName = trimSpaces(m_grid.TextMatrix(row, 1));
    setRowCountLabel(row, revision, counted);

    QDomDocument &doc = m_board.trackedDoc();
    if (col == 0 || col == 1) {
        // The old and new keys share all but the edited part: comparing that part compares the keys,
        // and a name of megabytes is not joined into two keys to be found unchanged.
        if (sameIgnoringCase(col == 0 ? name : firstName, oldText))
            return true; // only the letter case changed: the board keeps its text
        const QString newKey = name + kStar + firstName;
        const QString oldKey = col == 0 ? oldText + kStar + firstName : name + kStar + oldText;
        writeRow(newKey, oldKey, row);
        if (col == 1)
            Ecrit_Colonne_BDD(doc, 1, oldText, &personIndex(), recordOfRow(row));
    } else {
        const QString newKey = name + kStar + firstName;
        writeRow(newKey, newKey, row);
        // The old value leaves the column's list once no other person holds it, another person of
        // the same name included.
        if (QString::compare(oldText, newText, Qt::CaseInsensitive) != 0)
            Ecrit_Colonne_BDD(doc, col, oldText, &personIndex(), recordOfRow(row));
    }
    const bool saved = saveBoard();
    if (!saved && !m_saveError.isEmpty()) // empty: the user kept another program's file
        reportRecordError(9, m_saveError);
    refreshPreview();
    return saved;
}

} // namespace ombrix::persons
