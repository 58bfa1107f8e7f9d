/*
 * Carries out the text import, the spreadsheet import and the creation of an empty board. Each one
 * builds a whole document in memory, and installNewBoard then writes it and makes it the open
 * board. The recent files and the window's hooks are touched only once that has succeeded, so a
 * failure before then leaves the window as it was. A board going to a new path passes through
 * openNewBoard, while an append or update installs over the current file directly.
 */
#include "import/NewBoardOpening.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/board/BoardLock.h"
#include "boardfiles/BoardQuestions.h"
#include "core/routines/PathRoutines.h"
#include "core/settings/RecentFiles.h"
#include "boardfiles/BoardSwap.h"
#include "boardfiles/EmptyBoard.h"
#include "persons/NameFormat.h"
#include "persons/NameText.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/Utf8.h"

namespace ombrix::import {

namespace {
// Calling an empty std::function throws, so a hook left unset is skipped here; this is what lets
// the steps run without a window.
void call(const std::function<void()> &f)
{
    if (f)
        f();
}

// Writes the new board, makes it the open board and records it as the board to open at start-up.
bool openNewBoard(const QDomDocument &doc, const QString &target, NewBoardWindow &window)
{
    QString why;
    if (!installNewBoard(board(), doc, target, &why)) {
        MsgBox(cannotWriteMessage(target, why), vbCritical, u("OMBRIX - Erreur sur fichier"));
        return false;
    }
    // Recorded only after the install has succeeded: a failed write must not leave the start-up
    // setting or the caption pointing at a board that was not opened.
    EcrireINI(u("File"), u("StartUpFile"), target);
    if (window.setCaption)
        window.setCaption(persons::trimSpaces(Nom_Fichier(target)));
    return true;
}
} // namespace

TextImportResult importToBoard(const TextImportSpec &spec, const QString &target, NewBoardWindow &window)
{
    ProgressWindow &wait = frmWait();
    // The count passed on never falls below 2: 8 columns give 8 - 3 = 5, while 3 columns are first
    // raised to 5 and give 2.
    const TextImportResult res = Import_Fichier_Texte(spec, newBoardInputs({}, std::max(spec.columnCount, 5) - 3),
                                                      wait, persons::NameFormatOptions::fromSettings());
    wait.unload();
    // Nothing was built that could be opened, so the function leaves before the open board is
    // touched. Errors met later, once the board has begun, are reported after the partial board is
    // shown.
    if (!res.boardBegun()) {
        MsgBox(runErrorMessage(res.errorNumber, res.errorDescription), vbCritical,
               u("OMBRIX - Erreur d'exécution"));
        return res;
    }
    if (!openNewBoard(res.document, target, window))
        return res;
    call(window.rebuildGrid);
    // A stop on a line names that line and what the board holds, so the user knows what is missing.
    const QString stopLine = u("\r\n") + stoppedLineMessage(res.lineNumber, res.lineText, res.persons);
    // A board stopped on a line is already open and shown by now. The two stopped ends only add
    // their message; the search reset, the recent files entry and the column sizing belong to an
    // import that ran to its end.
    switch (res.end) {
    case TextImportEnd::SansNom:
        MsgBox(noNameMessage() + stopLine, vbInformation, u("Erreur sur saisie"));
        break;
    case TextImportEnd::ErreurExecution:
        MsgBox(runErrorMessage(res.errorNumber, res.errorDescription) + stopLine, vbCritical,
               u("OMBRIX - Erreur d'exécution"));
        break;
    default:
        call(window.resetSearch);
        addToRecentFiles(target);
        // This hook takes arguments, so it is tested here instead of going through call().
        // value(i) gives an empty title if the list of titles is shorter than the list of columns.
        if (window.showUnmappedTitle)
            for (int i = 0; i < res.unmappedGridCols.size(); ++i)
                window.showUnmappedTitle(res.unmappedGridCols[i], res.unmappedTitles.value(i));
        call(window.autoSizeAll);
        break;
    }
    return res;
}

ExcelImportResult importExcelToBoard(const ExcelImportSpec &spec, const QString &target,
                                               NewBoardWindow &window)
{
    ProgressWindow &wait = frmWait();
    const persons::NameFormatOptions names = persons::NameFormatOptions::fromSettings();
    const bool create = spec.mode == ExcelImportMode::Creation;
    // Only an update needs the grid rows, and an unset hook gives it an empty list. Creation and
    // append share Import_Excel, whose count again has a floor of 2: 9 columns give 10 - 4 = 6,
    // and 3 columns give 6 - 4 = 2.
    ExcelImportResult res =
        spec.mode == ExcelImportMode::MiseAJour
            ? Import_Excel_MAJ(spec, board().DocXML(), wait, names, window.gridRows ? window.gridRows() : QVector<int>())
            : Import_Excel(spec, board().DocXML(), newBoardInputs({}, std::max(spec.columnCount + 1, 6) - 4),
                           wait, names);
    wait.unload();
    const QString title = u("Ombrix -  Erreur importation Excel");
    // Both failing ends return before anything is installed, so the code below can count on a
    // complete document.
    switch (res.end) {
    case ExcelImportEnd::Erreur:
        MsgBox(excelImportErrorMessage(res.errorNumber, res.errorDescription,
                                        spec.mode == ExcelImportMode::MiseAJour ? u("Import_Excel_MAJ") : u("Import_Excel")),
               vbCritical, title);
        return res;
    case ExcelImportEnd::SansDonnees:
        MsgBox(noDataMessage(res.keylessRows), vbInformation, title);
        return res;
    case ExcelImportEnd::Termine:
        break;
    }
    // An update that deletes persons or overwrites most of a column says what it will do first; the
    // question opens on "Non", and "Non" leaves the board and its file as they were.
    if (spec.mode == ExcelImportMode::MiseAJour && res.needsConsent()
        && MsgBox(updateQuestion(res), vbYesNo + vbQuestion + vbDefaultButton2, u("OMBRIX - Mise à jour du visagerie"))
               != vbYes) {
        // Lets the caller tell a refusal from an update that was carried out, since `end` is
        // Termine in both cases.
        res.declined = true;
        return res;
    }
    if (create) {
        if (!openNewBoard(res.document, target, window))
            return res;
    } else {
        QString why;
        // The path does not change for an append or update, so the start-up setting and the
        // caption need no new value and openNewBoard is not used.
        if (!installNewBoard(board(), res.document, board().Fichier_Courant(), &why)) {
            MsgBox(cannotWriteMessage(board().Fichier_Courant(), why), vbCritical, u("OMBRIX - Erreur sur fichier"));
            return res;
        }
    }
    addToRecentFiles(board().Fichier_Courant());
    call(window.rebuildGrid);
    if (create)
        call(window.resetSearch);
    call(window.autoSizeAll);
    // The update ends on one box (a screen reader hears it): its counts and the names it concerns.
    if (spec.mode == ExcelImportMode::MiseAJour)
        MsgBox(updateEndMessage(res), vbInformation, u("OMBRIX - Mise à jour du visagerie"));
    return res;
}

bool Nouveau_Fichier_Vide(const QString &typedName, const QString &columnNames, NewBoardWindow &window)
{
    Board &b = board();
    // The open board is saved before anything can take its place, even if the typed name is then
    // refused. A board that is empty or has no file yet is skipped.
    if (!b.isEmpty() && !b.Fichier_Courant().isEmpty())
        b.saveFile();
    const QString base = boardBaseName(typedName);
    if (base.isEmpty()) {
        MsgBox(u("Vous devez donner un nom à votre fichier visagerie."), vbInformation);
        return false;
    }
    const QString path = appState().Dossier_Donnees + base + QStringLiteral(".obz");
    // Two separate agreements are needed to replace a file: the overwrite question, which opens on
    // "Non", then mayTakeBoard. A new name meets neither.
    if (FileExists(path)) {
        const int answer = MsgBox(u("Un fichier porte déjà le même nom.\r\nVoulez-vous écraser le fichier existant ?"),
                                  vbYesNo + vbInformation + vbDefaultButton2);
        if (answer != vbYes)
            return false;
        // A board another running program has open is not replaced without its own question.
        if (!mayTakeBoard(path, replaceAnywayQuestion(), u("le visagerie n'est pas créé.")))
            return false;
    }
    // The 2 is the same floor that the two imports apply to their column count.
    const QDomDocument doc =
        emptyBoardDocument(newBoardInputs({}, 2), columnNameList(columnNames));
    if (!openNewBoard(doc, path, window))
        return false;
    addToRecentFiles(path);
    call(window.rebuildGrid);
    call(window.resetSearch);
    return true;
}

} // namespace ombrix::import
