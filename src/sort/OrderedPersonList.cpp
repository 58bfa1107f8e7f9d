#include "sort/OrderedPersonList.h"

#include "core/GridLayout.h"
#include "platform/FlexGrid.h"

#include <QSet>

namespace ombrix {

bool Ligne_Sans_Personne(const FlexGridModel &grid, int row)
{
    for (int c = 0; c < grid.Cols(); ++c)
        if (c != GridLayout::kColSortKey && !grid.TextMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

namespace EntreeTri {

QString sansSeparateurs(const QString &texte)
{
    if (!texte.contains(QChar(kSepNiveaux)) && !texte.contains(QChar(kSepParties)))
        return texte;
    QString t = texte;
    t.replace(QChar(kSepNiveaux), QChar(0xFFE0));
    t.replace(QChar(kSepParties), QChar(0xFFE1));
    return t;
}

QString compose(const QStringList &niveaux, const QString &nom, const QString &prenom, int indexValeur, int ligne)
{
    QString e;
    if (niveaux.size() <= 1) {
        e = sansSeparateurs(niveaux.value(0)) + QChar(kSepNiveaux);
    } else {
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                e += QChar(kSepNiveaux);
            e += sansSeparateurs(niveaux.value(k));
        }
    }
    e += QChar(kSepParties) + sansSeparateurs(nom) + QChar(kSepNomPrenom) + sansSeparateurs(prenom) + QChar(kSepParties)
        + QString::number(indexValeur);
    if (ligne > 0)
        e += QChar(kSepParties) + QString::number(ligne);
    return e;
}

QString valeurNiveau1(const QString &entree)
{
    const QString levelPart = entree.section(QChar(kSepParties), 0, 0);
    return levelPart.section(QChar(kSepNiveaux), 0, 0);
}

QStringList valeursNiveaux(const QString &entree)
{
    QStringList values = entree.section(QChar(kSepParties), 0, 0).split(QChar(kSepNiveaux));
    while (values.size() < 4)
        values.append(QString());
    return values;
}

QString personne(const QString &entree) { return entree.section(QChar(kSepParties), 1, 1); }

int ligne(const QString &entree)
{
    bool ok = false;
    const int r = entree.section(QChar(kSepParties), 3, 3).toInt(&ok);
    return ok && r > 0 ? r : 0;
}

int indexValeur(const QString &entree)
{
    bool ok = false;
    const int i = entree.section(QChar(kSepParties), 2, 2).toInt(&ok);
    return ok && i >= 0 ? i : 0;
}

} // namespace EntreeTri

namespace {
QString personOfRow(const FlexGridModel &grid, int row)
{
    return EntreeTri::sansSeparateurs(grid.TextMatrix(row, 0)) + QChar(kSepNomPrenom)
        + EntreeTri::sansSeparateurs(grid.TextMatrix(row, 1));
}
} // namespace

void ajouterSansDoublons(const QVector<int> &order, const std::function<QString(int)> &entryOf, QStringList *entries)
{
    QSet<QString> seen;
    for (int idx : order) {
        const QString entry = entryOf(idx);
        const QString folded = entry.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        entries->append(entry);
    }
}

namespace {
// The row an entry carries, when that row still holds its person.
int lignePortee(const FlexGridModel &grid, const QString &personne, int ligne)
{
    if (ligne >= 1 && ligne < grid.Rows() && personOfRow(grid, ligne).compare(personne, Qt::CaseInsensitive) == 0)
        return ligne;
    return -1;
}
} // namespace

int ligneDePersonne(const FlexGridModel &grid, const QString &personne, int ligne)
{
    const int carried = lignePortee(grid, personne, ligne);
    if (carried > 0)
        return carried;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (personOfRow(grid, r).compare(personne, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

LignesPersonnes::LignesPersonnes(const FlexGridModel &grid)
    : m_grid(grid)
{
    for (int r = grid.Rows() - 1; r >= 1; --r)
        m_first.insert(personOfRow(grid, r).toLower(), r); // walking upwards leaves the first row
}

int LignesPersonnes::ligne(const QString &personne, int ligne) const
{
    const int carried = lignePortee(m_grid, personne, ligne);
    return carried > 0 ? carried : m_first.value(personne.toLower(), -1);
}

int LignesPersonnes::ligneEntree(const QString &entree) const
{
    return ligne(EntreeTri::personne(entree), EntreeTri::ligne(entree));
}

int OrderedPersonList::Index_Tri_vers_Ligne(const FlexGridModel &grid, int position) const
{
    if (position < 0 || position >= entries.size())
        return 1;
    const QString &e = entries[position];
    const int r = ligneDePersonne(grid, EntreeTri::personne(e), EntreeTri::ligne(e));
    return r > 0 ? r : 1;
}

int OrderedPersonList::Ligne_vers_Index_Tri(const FlexGridModel &grid, int row) const
{
    const QString person = personOfRow(grid, row);
    for (int i = 0; i < entries.size(); ++i) {
        const int carried = EntreeTri::ligne(entries[i]);
        if (carried > 0 && carried != row)
            continue;
        if (EntreeTri::personne(entries[i]).compare(person, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

void OrderedPersonList::resetBrowsing(const FlexGridModel &grid, int row)
{
    Tri_Pos_Premier = 0;
    Tri_Pos_Dernier = count() - 1;
    Tri_Pos_Courant = Ligne_vers_Index_Tri(grid, row);
}

OrderedPersonList &orderedPersonList()
{
    static OrderedPersonList list;
    return list;
}

} // namespace ombrix
