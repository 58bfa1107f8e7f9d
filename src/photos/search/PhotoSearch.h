#pragma once
// The automatic photo search: giving the persons of the grid photo files, by the words of their names
// (`SearchPic_with_Name`) or one after the other in file order (`SearchPic_in_Order`). Both run on a
// plain options value, never on a window's controls, so that every window that starts a search (the
// photo search dialog, the capture windows) hands over the same value.
#include "photos/search/PhotoListing.h"

#include <QDomDocument>
#include <QMap>
#include <QStringList>
#include <array>
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::photos {

// The default picture rule of a profile (0 man, 1 woman, 2 anonymous).
struct ProfileRule {
    bool checked = false;
    int listIndex = 0; // the entry of the column list: 0 none, k >= 1 the k-th column definition
    QString text;      // what that column of the person must contain (empty after trimming: no test)
};

struct SearchPicOptions {
    QVector<PhotoFile> files;   // tried in this order
    QString separator;          // between the words of a file name; empty: a space
    int precision = 4;          // `sldSensibilite` value ...
    int precisionMax = 5;       // ... and maximum: a file is taken when its score reaches value / maximum
    bool respectCase = false;   // `chkCritere(0)`
    bool respectAccents = false; // `chkCritere(1)`
    bool erase = true;          // every photo path is cleared before the search (`chkRefPhoto`)
    std::array<ProfileRule, 3> profiles;
    // Photos the caller gave persons itself, by grid row (the capture windows' photos, each taken for
    // the person of its row): each such row gets its photo, and no other row gets these files.
    QMap<int, QString> rowPhotos;
};

// What the searches change and refresh: the person grid and the board document, with the main
// window's refreshers (each may be empty).
struct SearchPicBoard {
    FlexGridModel *grid = nullptr;
    QDomDocument *doc = nullptr;
    QString programFolder;          // with its final "/": the default pictures' fallback folder
    bool shortPaths = false;        // [Options] "Nom court répertoire" is "1"
    std::function<void(int row)> Affiche_Miniature_Photo;
    std::function<void()> Affiche_Personne_Sel;
    std::function<void(int row)> setPersonNumber;
    std::function<void()> autoSizePhotoColumn;
    std::function<bool()> save;     // saves the board file (and tells the user when it fails)
    // The save at the search's end, when set (in place of `save`): the window answers while it
    // writes, the search's window and the main window held.
    std::function<bool()> saveAtEnd;
};

// --- The comparison of one person with one file ---------------------------------------------

// A name or a file base made ready for the comparison: accents folded unless respected, lower case
// unless case is respected, non-breaking spaces as spaces.
QString normaliseName(QString text, bool respectCase, bool respectAccents);
// The non-empty parts of a text cut at `separator` (one or more characters).
QStringList Mots(const QString &text, const QString &separator);
// A file's base: its name without its extension ("a.b.jpeg" gives "a.b"; ".jpg" gives "").
QString fileBaseName(const QString &fileName);

struct Score {
    bool nameMatched = false; // every name word met (the name count equals the number of name words)
    int nameCount = 0;
    int expected = 0;
    int count = 0;
    float value = 0;          // count / expected
    bool accepted = false;
};
// The score of a file's words for a person's name and first-name words, at the threshold
// precision / precisionMax. No file words, or no name words, give a refusal. A name word met twice
// in the file refuses it ("moreau_moreau"), unless her first name holds that word too: the second
// is then her first name's ("LUCAS_Lucas" for Lucas Lucas).
Score scoreFile(const QStringList &nameWords, const QStringList &firstWords, const QStringList &fileWords,
                    int precision, int precisionMax);

// How well a file's words fit a person whom the file is accepted for, from 0 to 3: 2 when every word
// of the file is one of her name's or first name's words (each of her words used once), plus 1 when
// the words of her name come before those of her first name in the file. Between persons a file is
// accepted for, the higher fit wins; two persons of one fit cannot be told apart.
int fileFit(const QStringList &nameWords, const QStringList &firstWords, const QStringList &fileWords);

// The words of one person of the search (no name words: she takes part in nothing).
struct PersonWords {
    QStringList nameWords, firstWords;
};
// Who gets which file. A file goes to the person it fits best (fileFit) among the persons it is
// accepted for (scoreFile) that have no file yet; a file that fits several of them equally well goes
// to none (withheld, with those persons); each person takes the best file that came to her (the
// higher fit, then the first in list order). Files that came to a person who took a better one are
// dealt again among the persons still without a file, until nothing changes.
struct FileAssignment {
    QVector<int> fileOfPerson; // the file index each person got, -1 for none
    struct Withheld {
        int file = -1;
        QVector<int> persons; // the persons it fits equally well, ascending
    };
    QVector<Withheld> withheld; // in the order they were withheld, then by file
    struct LeftOut {
        int person = -1; // a person left without a file ...
        int file = -1;   // ... though this file was accepted for her ...
        int takenBy = -1; // ... because it went to this person, whom it fits better
    };
    QVector<LeftOut> leftOut; // by person
};
FileAssignment assignFiles(const QVector<PersonWords> &persons, const QVector<QStringList> &fileWords,
                           int precision, int precisionMax);

// --- The runs ---------------------------------------------------------------------------------

// The search by name over every person row of the grid; questions through MsgBox, progress through
// frmWait(); saves the board file once at its end. Only the persons it assigns are changed, unless
// `erase` is set; a run that gives nobody a photo changes nothing at all (no reference erased, the
// board not written). The files are dealt by assignFiles: each to the person it fits best, so that
// one file never goes to two persons. A file that fits several persons equally well (two persons of
// one name and first name, compared as the files are: accents and case aside unless the options
// respect them) cannot be told to be one's rather than another's: it is given to none of them, and
// those of them that get no other file keep their references as they were, `erase` or not (no
// default picture either). The run ends on one box (searchEndText), which then names those files and
// persons (sharedPhotosText) and the persons whose file went to another that it fits better
// (leftOutText), so that the user chooses each one's photo by hand.
void SearchPic_with_Name(const SearchPicOptions &options, SearchPicBoard &board);
// The end box's counts: the persons that got a photo and the old references erased; with nobody
// given a photo, that nothing changed (`foundAny`: a photo was found but not given).
QString searchEndText(int given, int cleared, bool foundAny);
// A photo file whose name fits several persons equally well (persons of one name and first name,
// say), given to none of them.
struct SharedPhoto {
    QString file;        // the file's path
    QStringList persons; // "first name NAME (ligne n)", in grid order
};
// The end box's text that names them, the persons cut after 40.
QString sharedPhotosText(const QVector<SharedPhoto> &shared);
// A person left without a photo because the file that was accepted for her fits another person
// better, who got it.
struct LeftOutPerson {
    QString person; // "first name NAME (ligne n)"
    QString file;   // the file's path
    QString takenBy; // "first name NAME (ligne n)"
};
// The end box's text that names them, cut after 40; `withHint`: ends on how to choose their photos
// by hand (which the text of the files given to none says already).
QString leftOutText(const QVector<LeftOutPerson> &leftOut, bool withHint = true);

// The files given one after the other to the person rows: asks when the counts differ, writes the
// paths as listed, asks nothing else and does not save (the dialog's closing saves).
void SearchPic_in_Order(const SearchPicOptions &options, SearchPicBoard &board);

// The photo column's value list rebuilt from the persons' photo paths, in document order: each path
// once (case ignored), an empty path once unless it comes first.
QString photoPathList(const QDomDocument &doc);

} // namespace ombrix::photos
