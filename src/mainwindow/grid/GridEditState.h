#pragma once
// State of the main window's person grid that the person code does not keep: the row under the
// mouse, the photo handed to the photo dialog, the card's sorted column, the editor's last character.
#include <QChar>
#include <QString>

namespace ombrix {

struct GridEditState {
    QChar Derniere_Touche;         // the last character typed into the in-cell editor
    int Ligne_Souris = 0;          // grid row under the mouse at the last button press
    int Tri_Pos_Courant = 0;       // the grid's current row at the last click
    QString Photo_Courante;        // photo path handed to the photo dialog
    int Fiche_Colonne_Tri = 0;     // column by which the person card classes persons
};

} // namespace ombrix
