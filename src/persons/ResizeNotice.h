#pragma once
// The advice shown when a photo file above 500 KB is met (window "OMBRIX - Taille des fichiers des
// photographies"): its text and what its showing and its check box change. The window itself is the
// main window's; it calls these.
#include <QString>

namespace ombrix::persons {

class PersonGrid;

inline QString resizeNoticeTitle() { return QStringLiteral("OMBRIX - Taille des fichiers des photographies"); }
inline QString resizeNoticeCheckBox() { return QStringLiteral("Ne plus afficher ce message"); }

// The advice's text; when thumbnails are on ([Options] "Photos réduites" "1") it adds that they are
// switched off from this photo on.
QString resizeNoticeText(bool thumbnailsOn);

// On showing: returns the text and, when thumbnails were on, switches them off in the settings file.
QString resizeNoticeShown();

// The check box: ticked ("1") the advice is not shown again until the grid is rebuilt. Writes
// [Options] "InfoRedimPic".
void resizeNoticeTicked(PersonGrid &grid, bool ticked);

} // namespace ombrix::persons
