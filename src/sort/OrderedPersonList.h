#pragma once
// The ordered person list of an output (`lstTriBeforeCreate`): one text entry per person and per
// level-1 value, in output order. Every output (print, PDF, web), the person card and the page view
// walk it. Entry layout:
//     level-1 value ¢ level-2 value ¢ level-3 value ¢ level-4 value £ name ¡ first name £ value index £ row
// with ¢ = chr(162), £ = chr(163), ¡ = chr(161) (Windows-1252), the value index being the position,
// from 0, of the level-1 value among the values of the person's level-1 cell, and the row the
// person's grid row: two persons of the same name and first name are two entries, and each reader
// finds each one's own row. An entry without a row (none is written for 0) is found by name: the
// first row that holds it.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace ombrix {

class FlexGridModel;

inline constexpr char16_t kSepNomPrenom = 0x00A1; // chr(161)
inline constexpr char16_t kSepNiveaux = 0x00A2;   // chr(162)
inline constexpr char16_t kSepParties = 0x00A3;   // chr(163)

// Building and reading one entry.
namespace EntreeTri {
// A value, name or first name holding chr(162) or chr(163) would break the layout: those two
// characters are written as their full-width forms (U+FFE0, U+FFE1). Person lookups compare the grid's
// names the same way.
QString sansSeparateurs(const QString &texte);
// `niveaux` holds the level values (missing ones are written empty; one value gives the one-column
// layout "value ¢ £ name ¡ first name £ index £ row"). `ligne` is the person's grid row; 0 writes no
// row.
QString compose(const QStringList &niveaux, const QString &nom, const QString &prenom, int indexValeur,
                int ligne = 0);
// The level-1 value: the text before the first chr(162) (the whole level part when there is none).
QString valeurNiveau1(const QString &entree);
// The level values: the text before the first chr(163) split on chr(162), padded to four values.
QStringList valeursNiveaux(const QString &entree);
// The person part: the text between the first and the second chr(163) ("name¡first name").
QString personne(const QString &entree);
// The grid row after the third chr(163); 0 when the entry carries none.
int ligne(const QString &entree);
// The value index after the second chr(163) (0 when missing or unreadable).
int indexValeur(const QString &entree);
} // namespace EntreeTri

// A grid row with no text in any cell (the hidden sort-key column aside; spaces count as nothing)
// is no person: the empty row being filled. The ordered lists, the choice windows and the person
// counts leave it out.
bool Ligne_Sans_Personne(const FlexGridModel &grid, int row);

// Appends the entries made by `entryOf` for the indexes of `order`, in that order, leaving out an
// entry equal (letter case ignored) to one listed before it. Since the entry carries its person's
// row, only the repeat of one person's value goes: two persons of one name both stay.
void ajouterSansDoublons(const QVector<int> &order, const std::function<QString(int)> &entryOf,
                         QStringList *entries);

// The grid row of a person: `ligne` (the row an entry carries) while that row still holds the person
// part's name and first name (letter case ignored); otherwise (a grid changed since the list was
// built, or an entry without row) the first row that holds them; -1 when none does.
int ligneDePersonne(const FlexGridModel &grid, const QString &personne, int ligne);

// The same lookup for many entries of one grid: the rows indexed once.
class LignesPersonnes {
public:
    explicit LignesPersonnes(const FlexGridModel &grid);
    int ligne(const QString &personne, int ligne) const; // -1 when none
    int ligneEntree(const QString &entree) const;       // of an entry's person part and row
private:
    const FlexGridModel &m_grid;
    QHash<QString, int> m_first; // "name¡first name" in lower case -> first row
};

class OrderedPersonList {
public:
    QStringList entries;  // `lstTriBeforeCreate`
    // Browsing range of the person card and the page view over the list.
    int Tri_Pos_Premier = 0;
    int Tri_Pos_Dernier = 0;
    int Tri_Pos_Courant = 0;
    // Grid column whose value the person card shows as its sort heading.
    int Fiche_Colonne_Tri = 0;

    int count() const { return int(entries.size()); }

    // Grid row of the person of the entry at `position` (ligneDePersonne); 1 when no row holds it
    // (or when the position is outside the list).
    int Index_Tri_vers_Ligne(const FlexGridModel &grid, int position) const;
    // Position of the first entry of the row's person: an entry that carries a row names that row
    // (and the row still holds its name and first name, case ignored); one without a row names the
    // row's name and first name. 0 when none does.
    int Ligne_vers_Index_Tri(const FlexGridModel &grid, int row) const;

    // After a build: the range covers the whole list and the current position is that of `row`.
    void resetBrowsing(const FlexGridModel &grid, int row);
};

// The one list of the run, shared by the main window and the outputs.
OrderedPersonList &orderedPersonList();

} // namespace ombrix
