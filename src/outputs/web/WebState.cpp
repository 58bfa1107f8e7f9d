/*
 * Turns the export settings into the ready-made strings that the page writers put into their HTML.
 * `fillWebState` does it in one pass, through `cellWidth` and `htmlColour`, and returns the state
 * by value.
 */
#include "outputs/web/WebState.h"

#include "core/routines/Colours.h"
#include "outputs/toolkit/PrinterFonts.h"

#include <cmath>

namespace ombrix::web {

QString cellWidth(int photosPerRow)
{
    // Zero or a negative count is taken as 1, giving "88" and avoiding a division by zero. Halves
    // round up: 16 gives 5.5, so "6".
    const int n = photosPerRow < 1 ? 1 : photosPerRow;
    return QString::number(int(std::lround(88.0 / n)));
}

QString htmlColour(qint32 colour)
{
    RVB rvb;
    rvb.setCouleur(colour);
    return RGB_to_HTML(rvb.Rouge(), rvb.Vert(), rvb.Bleu());
}

WebGeneratorState fillWebState(const WebExportSettings &s)
{
    WebGeneratorState st;
    st.HTML_Largeur_Cellule = cellWidth(s.lblNbrEtq);
    // Must spell the same folder name as `kImagesFolder`, where the pictures are put.
    st.HTML_Dossier_Images = s.txtDirWWW + QStringLiteral("/ombrix_images");
    st.HTML_Couleur_Titre = htmlColour(s.lblFontColor[0]);
    st.HTML_Couleur_Nom = htmlColour(s.lblFontColor[1]);
    st.HTML_Couleur_Libelle = htmlColour(s.lblFontColor[2]);
    st.HTML_Couleur_Fond = htmlColour(s.picColor3);
    st.HTML_Image_Fond = s.txtBkg;
    auto decode = [](const QString &caption, QString &face, QString &size, QString &bold, QString &italic) {
        // Preset so that both flags hold "0" should `Decoder_Police` leave them untouched.
        bold = QStringLiteral("0");
        italic = QStringLiteral("0");
        print::Decoder_Police(caption, face, size, bold, italic);
        face = face.trimmed();
        size = size.trimmed();
    };
    // Indexes 0, 1 and 2 mean Titre, Nom and Libelle, as for the colours above.
    decode(s.lblFont[0], st.HTML_Police_Titre, st.HTML_Taille_Titre, st.HTML_Gras_Titre, st.HTML_Italique_Titre);
    decode(s.lblFont[1], st.HTML_Police_Nom, st.HTML_Taille_Nom, st.HTML_Gras_Nom, st.HTML_Italique_Nom);
    decode(s.lblFont[2], st.HTML_Police_Libelle, st.HTML_Taille_Libelle, st.HTML_Gras_Libelle,
           st.HTML_Italique_Libelle);
    return st;
}

} // namespace ombrix::web
