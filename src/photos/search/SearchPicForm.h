#pragma once
// What the photo-search dialog shows when it opens, read from the board's SEARCH_PIC settings: the
// board's missing settings are added first (and the board saved once), every value is read the way
// its control takes it, and the first value that cannot be used is told with its error as the
// dialog reports it, the control then taking its fallback.
#include <QDomDocument>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace ombrix::photos {

// The board and the files around it (no board: `doc` null, every value its fallback).
struct SearchPicFormContext {
    QDomDocument *doc = nullptr;
    std::function<void()> saveBoard; // saves the board (and tells the user of a failure)
    QString dataFolder;              // `Dossier_Donnees`
    QString programFolder;           // with its final "/"
    QString iniPath;                 // the settings file ([Options] "Pref Tab start")
};

// The separators of the separator list, by entry (entry 6: the one the user typed).
inline constexpr const char *kSearchPicSeparators[] = {"", ".", ";", "-", "_", "*"};

struct SearchPicForm {
    QString folder;          // the stored folder, or the data folder when it is empty or gone
    int searchType = 0;      // 0 by name, 1 in file order
    bool directories = true; // the folder tree, not the folder alone
    bool sortedOrder = false;
    int precision = 4;       // 0 to 5
    bool caseSensitive = false, specialCharacters = false;
    std::array<bool, 3> extensions{true, true, true}; // JPEG, BMP, GIF
    QString prefix;
    int separatorEntry = 6;  // the entry of the stored separator (6: another one)
    bool eraseReference = true;
    std::array<QString, 3> defaultPictures; // repaired when missing; "" without a board
    QStringList columns;                    // `NameCOL` of every COL
    struct Profile {
        bool checked = false;
        int column = 0; // entry in "" followed by `columns`
        QString text;
    };
    std::array<Profile, 3> profiles;
    int tab = 0;             // the tab left last time

    // The first value that could not be used (number 0: none) and the step that read it.
    int errorNumber = 0;
    int errorStep = 0;
    QString errorDescription;
};

SearchPicForm loadSearchPicForm(const SearchPicFormContext &ctx);

// The thumbnail of a default photo in the dialog: upright, 60 pixels high or, for a wide picture,
// 60 wide, decoded at that size (a phone photo of any size is never decoded whole); null when the
// file is missing or holds no picture.
QImage defaultPhotoThumbnail(const QString &path);

} // namespace ombrix::photos
