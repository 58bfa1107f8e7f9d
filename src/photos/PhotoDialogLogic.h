#pragma once
// What the photo dialog `frmDrive` decides without a window: where it opens, the name it proposes
// and the file it pre-selects, the photo path it assigns, the person record it writes, the folder
// it remembers in the board (`DrivePicDefault` of `SEARCH_PIC`).
#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::photos {

// The folder remembered in the board ("" when the board has none).
QString drivePicDefault(const QDomDocument &doc);
// Writes it (the element is created under the first `SEARCH_PIC` when missing). Does not save.
void setDrivePicDefault(QDomDocument &doc, const QString &folder);

// A folder with a final "/" (an empty text stays empty).
QString withSeparator(const QString &folder);

// The opening's choices (steps 3 to 6): R the remembered folder, P the folder of the photo, S the
// start folder, and the file-name box (the photo's name with the last of ".jpg", ".bmp", ".gif"
// that occurs in the lower-cased path, or "", when the photo has a folder).
struct OpeningPlan {
    QString R;
    QString P;
    QString S;
    QString nameBox;
};
OpeningPlan planOpening(const QString &currentPhoto, const QString &drivePic, const QString &dataDir);

// The form in which file names are matched: trimmed, accents removed, lower case, "-" and " " as "_".
QString matchForm(const QString &name);
// The pre-selection: the first entry whose match form contains the match form of the photo's file
// name; -1 when none or the name is empty.
int preselectIndex(const QStringList &entries, const QString &currentPhoto);
// The folder change's match: the first entry whose name, case ignored, is the file name of the
// grid's photo path (the path trimmed); -1 when none.
int folderMatchIndex(const QStringList &entries, const QString &gridPhoto);

// `Photo_Courante` of "Copier référence image vers grille": the folder, "/" when it has none at its
// end, then the trimmed name.
QString assignedPath(const QString &folder, const QString &nameBox);

// Writes a person's photo path: column 4 of `row` and `Col4` of the first `UTILISATEUR` whose key,
// in lower case, is the row's key in lower case. Returns false when no person element matched (only
// the grid changed). Does not save.
bool writePersonPhoto(FlexGridModel &grid, QDomDocument &doc, int row, const QString &path);

// The search box text for the search field chosen in `cboSearch` (0 Nom, 1 Prénom, 2 Nom prénom,
// 3 Prénom nom); `current` for any other index.
QString searchBoxText(int index, const QString &nom, const QString &prenom, const QString &current);

// The caption: "Sélection et retouche de la photographie pour " + NOM + " " + Prénom.
QString dialogCaption(const QString &nom, const QString &prenom);

// The question before "Supprimer photo" moves a file to the trash, naming it.
QString trashQuestion(const QString &path);

} // namespace ombrix::photos
