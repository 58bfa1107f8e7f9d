#pragma once
// The last steps of the wizard and of the text import: the new board, built in memory, is written
// and made the open board, and the main window is told to show it. The window's part comes through
// hooks, so that the steps run without a window (tests, benchmark).
#include <QString>
#include <functional>

#include "import/ExcelImport.h"
#include "import/TextImport.h"

namespace ombrix::import {

struct NewBoardWindow {
    std::function<void()> rebuildGrid;                     // Init_Grille on the open board
    std::function<void(const QString &fileName)> setCaption; // Titre_Application + the file name
    std::function<void()> resetSearch;                     // name box emptied, "vers le bas", add button off
    std::function<void()> autoSizeAll;                     // AutoSize_Colonnes on every column
    std::function<void(int gridCol, const QString &title)> showUnmappedTitle; // title cell, centred
    // The grid row of each person of the open board, in document order (persons/Namesakes.h).
    std::function<QVector<int>()> gridRows;
};

// The text import from the dialog's choices into the board file `target`: the import, the message of
// a stopped import, the write of the new board and its opening. A file that cannot be read leaves
// the open board, its path, [File] "StartUpFile" and the caption as they were. Returns the result.
TextImportResult importToBoard(const TextImportSpec &spec, const QString &target, NewBoardWindow &window);

// The spreadsheet import from the dialog's choices. Create mode: the new board goes to `target`;
// append and update: the open board is rebuilt into a new document and written over its own file.
// A workbook that cannot be read or a sheet with no data row shows its message and leaves the open
// board, its file, [File] "StartUpFile" and the caption as they were.
ExcelImportResult importExcelToBoard(const ExcelImportSpec &spec, const QString &target,
                                               NewBoardWindow &window);

// The empty board of the wizard from the typed name and column names (`Nouveau_Fichier_Vide`).
// Returns false when it stopped early (no name, No to replacing a file, a file that cannot be
// written): the open board is then untouched and the wizard stays open.
bool Nouveau_Fichier_Vide(const QString &typedName, const QString &columnNames, NewBoardWindow &window);

} // namespace ombrix::import
