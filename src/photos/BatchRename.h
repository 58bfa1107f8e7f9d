#pragma once
// The batch processing of photo files (`RenameFilePic`) and the example name of its dialog
// (`Exemple_Nom_Fichier`), over a plain settings value: which files (the grid's photo column or the
// pictures of one folder), where they go, how they are named and whether they are resized.
//
// Every file is read by its content, turned into a JPEG in memory (quality 90, or `Redimensionner`
// when resizing) and written through a temporary file and a rename, on one worker thread that takes
// the files in turn while the next ones are named and the window answers; the board, the grid and
// the progress are changed on the window's thread, file after file. A file that fails is counted
// and the batch goes on. A photo processed into its own folder under its own name replaces its
// source, whole (written aside, then renamed over it; a bitmap gives way to the JPEG of its name):
// the window asks first where the folders are the same. A source is the folder's entry: a symbolic
// link is replaced itself, never written through, and two links to one photo are two sources. A
// source that cannot replace itself (a bitmap whose JPEG name something else has) stays, and the end
// box names it: never a numbered copy beside it. Two targets of one batch never share a name, and a
// target never replaces a file other than its own source (a new name gets " (2)", " (3)" ...).
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QDomDocument;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::photos {

// The case options of a name part: "inchangée", "tout en minuscules", "tout en majuscules".
enum class PartCase { Unchanged = 0, Lower = 1, Upper = 2 };

struct BatchSettings {
    bool fromFolder = false;        // "d'un répertoire particulier" (else the grid's photo column)
    QString sourceFolder;           // `txtTraitement(0)`
    QString destFolder;             // `txtTraitement(1)`
    bool sameAsSource = false;      // "Identique à la source"
    bool rename = true;             // "Renommer les fichiers"
    std::array<int, 3> parts{1, 2, 0};  // index into the part list (see batchPartEntries)
    std::array<PartCase, 3> cases{PartCase::Unchanged, PartCase::Unchanged, PartCase::Unchanged};
    std::array<QString, 3> freeTexts;
    QString firstNumber = QStringLiteral("1");
    bool resize = true;             // "Redimensionner les images"
    QString width = QStringLiteral("800");
    QString height = QStringLiteral("600");
    QString weight = QStringLiteral("500");  // KB
    bool keepWidth = true;          // "la largeur" (else "la hauteur")
    int compression = 40;           // 10..100
    QStringList columnNames;        // `NameCOL` of every column of the board, in order
};

// The entries of each part list: "", "Nom du Fichier (inchangé)", the column names, "Numéro de
// série", "Saisie libre".
QStringList batchPartEntries(const QStringList &columnNames);
// The index of "Numéro de série" and of "Saisie libre" for `columnCount` columns.
inline int serialPartIndex(int columnCount) { return columnCount + 2; }
inline int freePartIndex(int columnCount) { return columnCount + 3; }

// The grid column of column definition k (the hidden sort key, grid column 5, has no definition).
inline int gridColumnOf(int k) { return k <= 4 ? k : k + 1; }

// The `NameCOL` of every `COL` of the board, in document order.
QStringList boardColumnNames(const QDomDocument &doc);

// The naming rule: each part in its case, joined by single spaces, trimmed at both ends; with
// `forFile`, the characters \ / : * ? " < > | replaced by "_". No extension.
QString joinNameParts(const std::array<QString, 3> &texts, const std::array<PartCase, 3> &cases, bool forFile);

// The example label's text (with ".jpg").
QString Exemple_Nom_Fichier(const BatchSettings &s);

// The first serial number: the leading number of the text, rounded (0 when there is none).
int firstSerial(const QString &text);
// A size box read as a number ("" and non-numbers give 0), rounded.
int boxNumber(const QString &text);

// One file of the batch: its path and, for the grid source, its grid row (0 for the folder source).
struct BatchFile {
    QString path;
    int row = 0;
};
// `lstRedimPic`: the grid rows whose photo cell is not blank, the cell trimmed, in row order.
QList<BatchFile> gridPhotoList(const FlexGridModel &grid);
// `flbRedimPic`: the pictures (*.jpg, *.jpeg, *.bmp, *.gif, case ignored) of the folder, by name.
QList<BatchFile> folderPhotoList(const QString &folder);

// The checks made before a batch starts.
enum class BatchCheck {
    Ready,           // go
    NeedDestination, // "Vous devez choisir un dossier de destination." (destination box)
    NeedSource,      // "Vous devez choisir un dossier source." (source box)
    NothingToDo,     // same folder, neither renaming nor resizing: end without a message
    Confirm,         // the source and destination folders are the same: ask before going on
};
// `files` is the batch's list (for the grid source, a destination folder that holds one of the
// photos asks the confirmation too). Folders are compared as canonical paths.
BatchCheck checkBatch(const BatchSettings &s, const QList<BatchFile> &files);

// Where the folder chooser of box `box` starts: that box's folder, else the source box's folder,
// else the data folder.
QString chooserStartFolder(const QString &box, const QString &sourceBox, const QString &dataFolder);

inline QString batchTitle() { return QStringLiteral("OMBRIX - Traitement par lot de photos"); }
QString confirmSameFoldersText();
QString noFilesText();
inline QString batchDoneText() { return QStringLiteral("Le traitement s'est correctement déroulé."); }

// What the batch needs of the board and the window; every function may be left empty.
struct BatchHooks {
    FlexGridModel *grid = nullptr;         // the person grid (column values, photo cells)
    QDomDocument *doc = nullptr;           // the board document (`Col4` of the persons)
    std::function<void(int row)> refreshRow;       // `Affiche_Miniature_Photo`
    std::function<void(int done, int count)> progress;  // after each file (the window repaints)
    // The window's events while the batch waits for its worker (every kAnswerSliceMs, so that the
    // window answers however long a camera photo takes).
    std::function<void()> answer;
    std::function<bool()> saveBoard;       // saves the board file
};

struct BatchFailure {
    QString path;    // the source
    QString reason;  // in French
};

struct BatchResult {
    int processed = 0;
    QStringList written;            // the targets written, in order
    QList<BatchFailure> failures;
    bool boardSaved = false;
};

// `RenameFilePic` on the files (checks done). The grid source points each person whose file was
// written at the new file (grid cell and `Col4`); the board is saved at the end.
// A batch first removes what a killed batch left behind in its destination folders and in the
// temporary folder (FileErrors::removeStaleWorkFiles: our work files only, unlocked, at least
// `minAgeSeconds` old).
BatchResult RenameFilePic(const BatchSettings &s, const QList<BatchFile> &files, const BatchHooks &hooks);
void removeStaleBatchFiles(const BatchSettings &s, const QList<BatchFile> &files, int minAgeSeconds = 60);

// The closing message: the Part's success text, or the failures listed.
QString batchReport(const BatchResult &r);

} // namespace ombrix::photos
