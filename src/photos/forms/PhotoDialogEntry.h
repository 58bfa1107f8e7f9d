#pragma once
// How the photo dialog `frmDrive` is opened for a person: the person is the current row of the
// person grid, and `Photo_Courante` the photo path the opener hands over (the photo column's text,
// or left unchanged by the camera import). The dialog asks the main window for what only the main
// window has (its search box, its preview, its menu mark) through the context's functions; any of
// them may be left empty.
#include <QString>
#include <functional>

class QWidget;

namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix::photos {

struct PhotoDialogContext {
    persons::PersonGrid *persons = nullptr;  // the person grid and its board (required)
    QString *currentPhoto = nullptr;        // `Photo_Courante`: read on opening, written by assigning
    QString dataDir;                  // the data folder, the last fallback start folder

    std::function<void(bool)> setMenuChecked;        // the mark of "Sélection et retouche individuelles"
    std::function<int()> searchField;                // `cboSearch` index (0 Nom ... 3 Prénom et nom)
    std::function<QString()> searchText;             // `txtNom`
    std::function<void(const QString &)> setSearchText;
    std::function<void(int startRow)> searchName;    // the main window's name search from a row
    std::function<void(int row)> setPersonNumber;     // `lblNumPersonne`
    std::function<void()> refreshPreview;            // `Affiche_Personne_Sel`
};

// Opens the dialog modally over `parent` and returns when it closed.
void showPhotoDialog(QWidget *parent, const PhotoDialogContext &context);

// The dialog's object name, by which other windows find it while it is open ("frmDrive").
inline QString photoDialogName() { return QStringLiteral("frmDrive"); }

} // namespace ombrix::photos
