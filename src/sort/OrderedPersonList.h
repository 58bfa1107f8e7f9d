#pragma once
// The ordered person list of an output (`lstTriBeforeCreate`): one text entry per person and per
// level-1 value, in output order. Every output (print, PDF, web), the person card and the page view
// walk it. Entry layout:
//     level-1 value ¢ level-2 value ¢ level-3 value ¢ level-4 value £ name ¡ first name £ value index
// with ¢ = chr(162), £ = chr(163), ¡ = chr(161) (Windows-1252), the value index being the position,
// from 0, of the level-1 value among the values of the person's level-1 cell.
#include <QString>
#include <QStringList>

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
// layout "value ¢ £ name ¡ first name £ index").
QString compose(const QStringList &niveaux, const QString &nom, const QString &prenom, int indexValeur);
// The level-1 value: the text before the first chr(162) (the whole level part when there is none).
QString valeurNiveau1(const QString &entree);
// The level values: the text before the first chr(163) split on chr(162), padded to four values.
QStringList valeursNiveaux(const QString &entree);
// The person part: the text between the first and the second chr(163) ("name¡first name").
QString personne(const QString &entree);
// The value index after the second chr(163) (0 when missing or unreadable).
int indexValeur(const QString &entree);
} // namespace EntreeTri

// A grid row with no text in any cell (the hidden sort-key column aside; spaces count as nothing)
// is no person: the empty row being filled. The ordered lists, the choice windows and the person
// counts leave it out.
bool Ligne_Sans_Personne(const FlexGridModel &grid, int row);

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

    // Grid row of the person of the entry at `position`: the first row from 1 whose
    // "name¡first name" equals the entry's person part, ignoring case; 1 when none does (or when
    // the position is outside the list).
    int Index_Tri_vers_Ligne(const FlexGridModel &grid, int position) const;
    // Position of the first entry whose person part equals the row's "name¡first name", ignoring
    // case; 0 when none does.
    int Ligne_vers_Index_Tri(const FlexGridModel &grid, int row) const;

    // After a build: the range covers the whole list and the current position is that of `row`.
    void resetBrowsing(const FlexGridModel &grid, int row);
};

// The one list of the run, shared by the main window and the outputs.
OrderedPersonList &orderedPersonList();

} // namespace ombrix
