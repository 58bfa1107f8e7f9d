#pragma once
// The checks of the PDF dialog: the page list, the target file name and path, the cell-size check of
// the margin and count bars, and the refusals of the Create command.
#include "platform/boxes/MsgBox.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"

#include <QChar>

namespace ombrix::pdfdialog {

// A page list such as "5; 8; 13-19; 21": pieces between ";" (empty ones dropped), each a number or
// a range "a-b" of numbers with a not greater than b. An empty (or blank) list is not valid.
bool isPageListValid(const QString &text);
// The page numbers of a valid list, as texts: a range gives one element per page.
QStringList pageListNumbers(const QString &text);

// The file the export writes for a typed name: the folder, "/", the name's file part without an
// extension of up to four characters, ".pdf".
QString pdfTargetPath(const QString &folder, const QString &typedName);
// What stands at the target path, the entry itself (a symbolic link is not followed: the export
// replaces the link, never what it names): nothing, a folder (no file can be written there), or
// anything else the export would replace (a file, a link, even one that leads nowhere or loops),
// which the Create command asks about.
enum class PdfTargetEntry { Free, Folder, Replaced };
PdfTargetEntry pdfTargetEntry(const QString &path);
// The box text when a folder has the target's name: the folder named, and what to do.
QString pdfTargetFolderMessage(const QString &path);
// That box: exclamation, OK, "OMBRIX - Création PDF".
void tellPdfTargetFolder(const QString &path);
// The first of the nine refused characters in the text, or a null QChar.
QChar firstForbiddenChar(const QString &text);
// The text without any of the refused characters.
QString withoutForbiddenChars(const QString &text);
// True when the typed name gives no file name (blank, or nothing before its extension).
bool isFileNameEmpty(const QString &typedName);
// "Le caractère <c> n'est pas autorisé dans le nom de fichier."
QString forbiddenCharMessage(QChar c);

// Cell-size check: an A4 page (210 x 297 mm, swapped in landscape), the margins and spacings in mm
// (left, right, top, bottom, vertical, horizontal), the counts across and down; 50 mm kept for a
// header logo, 10 mm plus one vertical spacing for the sort titles. Cells must be at least 10 mm.
struct PdfCellCheck {
    bool portrait = true;
    std::array<double, 6> marges{20, 20, 20, 20, 5, 5};
    int across = 3;
    int down = 4;
    bool logoInHeader = false;    // a logo in the page headers
    bool sortTitles = false;     // sort titles shown
    double largeurCase() const;
    double hauteurCase() const;
    bool valide() const;
};
PdfCellCheck checkCellSize(const PdfExportSettings &s, bool logoPresent);

// The margins of the centring command: opposite margins take their mean, halves to the even number.
std::array<int, 6> centredMargins(const std::array<int, 6> &marges);

// Why the Create command refuses the settings, before anything is stored.
struct PdfCreateRefusal {
    enum Kind { None, Pages, Tri, NomVide, CarInterdit, Cases };
    Kind kind = None;
    QString text;
    MsgBoxStyle style;
    QString title;
    int tab = -1;             // tab brought to the front
    bool tabBeforeMessage = true;
    explicit operator bool() const { return kind != None; }
};
PdfCreateRefusal pdfCreateRefusal(const PdfExportSettings &s, bool logoPresent);

// The photo paths (grid column 4) of every person, in grid order, as the photo-format check of the
// Create command reads them: the dialog's person grid, or the board's persons when it was opened
// without one.
QStringList personPhotoPaths(const PdfBoardContext &ctx);

} // namespace ombrix::pdfdialog
