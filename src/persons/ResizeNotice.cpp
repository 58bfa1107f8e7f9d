/*
 * Keeps two settings in step with the photo-size advice: showing it turns reduced photos off in
 * the settings file, and its check box sets the flag that PersonGrid tests before showing it
 * again.
 */
#include "persons/ResizeNotice.h"

#include "core/AppState.h"
#include "persons/PersonGrid.h"

namespace ombrix::persons {

QString resizeNoticeText(bool thumbnailsOn)
{
    const QString br2 = QStringLiteral("\r\n\r\n");
    QString t = QStringLiteral("Un des fichiers-photographies a une taille supérieure à 500 koctets.") + br2
                + QStringLiteral("Cette taille est inutilement trop importante pour réaliser un visagerie")
                + QStringLiteral(" et ralentit l'exécution du programme.") + br2
                + QStringLiteral("Il vous est conseillé de redimensionner ces photographies à partir du menu ")
                + QLatin1Char('"') + QStringLiteral("Photos > Traitement par lot des photos") + QLatin1Char('"')
                + QLatin1Char('.');
    if (thumbnailsOn)
        t += br2 + QStringLiteral("L'affichage des photos réduites dans la grille va ")
             + QStringLiteral("être désactivé à partir de cette photographie.");
    return t;
}

QString resizeNoticeShown()
{
    // Read before the write below, since the text must tell the state found: a second showing
    // finds "0" and leaves out the switching-off paragraph. A value other than "1" counts as off.
    const bool on = LireINI(QStringLiteral("Options"), QStringLiteral("Photos réduites")) == QLatin1String("1");
    if (on)
        EcrireINI(QStringLiteral("Options"), QStringLiteral("Photos réduites"), QStringLiteral("0"));
    return resizeNoticeText(on);
}

void resizeNoticeTicked(PersonGrid &grid, bool ticked)
{
    // The grid's copy takes effect at once: PersonGrid shows the advice only while it is "0", so
    // unticking allows it again.
    grid.Info_Redim_Pic = ticked ? QStringLiteral("1") : QStringLiteral("0");
    EcrireINI(QStringLiteral("Options"), QStringLiteral("InfoRedimPic"), grid.Info_Redim_Pic);
}

} // namespace ombrix::persons
