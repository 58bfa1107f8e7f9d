#pragma once
// The program's start-up state, set when the main window loads and read everywhere.
#include <QString>

namespace ombrix {

struct AppState {
    QString Titre_Application;      // caption prefix "OMBRIX - v.<major>.<minor> - "
    QString Dossier_Donnees;        // data folder, with a trailing "/"
    QString Chemin_INI;             // Dossier_Donnees + "Config_Ombrix.ini"
    int Largeur_Fenetre = 0;        // main window's size in twips, kept by its resize
    int Hauteur_Fenetre = 0;
    QString Couleur_Entete_Grille;  // grid colour texts (decimal RGB numbers)
    QString Couleur_Ligne1;
    QString Couleur_Ligne2;
    QString Couleur_Ligne3;
    QString Couleur_Fond_Grille;
};

// The one start-up state of the run.
AppState &appState();

// LireINI/EcrireINI on the program's settings file (appState().Chemin_INI).
QString LireINI(const QString &section, const QString &key);
void EcrireINI(const QString &section, const QString &key, const QString &value);

} // namespace ombrix
