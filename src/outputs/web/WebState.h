#pragma once
// The look of the web pages (colours, fonts, cell width, images folder), filled once from the
// settings at the start of a run and only read by the page writers.
#include "outputs/web/WebExportSettings.h"

namespace ombrix::web {

struct WebGeneratorState {
    QString HTML_Couleur_Fond, HTML_Image_Fond;
    QString HTML_Couleur_Titre, HTML_Couleur_Nom, HTML_Couleur_Libelle;
    QString HTML_Police_Titre, HTML_Police_Nom, HTML_Police_Libelle;
    QString HTML_Taille_Titre, HTML_Taille_Nom, HTML_Taille_Libelle;
    QString HTML_Gras_Titre, HTML_Gras_Nom, HTML_Gras_Libelle;
    QString HTML_Italique_Titre, HTML_Italique_Nom, HTML_Italique_Libelle;
    QString HTML_Largeur_Cellule;
    QString HTML_Dossier_Images;
};

// 88 / N rounded to the nearest whole number, as text (N from 1 to 8: 88, 44, 29, 22, 18, 15, 13, 11).
QString cellWidth(int photosPerRow);

// "#RRGGBB" of a colour number (red in the low byte).
QString htmlColour(qint32 colour);

// Fills the state from the settings: cell width, images folder (output folder + "/ombrix_images"),
// the three fore colours and the background colour, the background picture, then the three fonts.
WebGeneratorState fillWebState(const WebExportSettings &s);

} // namespace ombrix::web
