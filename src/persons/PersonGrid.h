#pragma once
// The person grid `HfgdOmbrix` and the open board's persons: one grid row per `UTILISATEUR`
// element, one grid column per column definition `COL` plus the hidden sort-key column 5.
//
// PersonGrid owns no window. It fills a FlexGridModel (shown by the main window's FlexGridView),
// keeps the grid's state (free-column count, one-column sort state, labels, the photo-size notice
// flag) and writes person edits back into the board document. What only a window can do (the
// progress window, the photo-size notice, the busy pointer, focus, the preview frame) goes through
// the hooks, which the main window fills; without them the work still runs.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

#include "sort/GridSort.h"
#include "sort/OrderedPersonList.h"
#include "persons/AssistedInput.h"
#include "persons/NameFormat.h"
#include "persons/NameSearch.h"
#include "persons/PersonIndex.h"
#include "persons/PersonPreview.h"

namespace ombrix {
class Board;
} // namespace ombrix

namespace ombrix::persons {

class PersonGrid;

struct GridHooks {
    std::function<void()> unloadPdfDialog;             // the PDF export dialog reads the new board next time
    std::function<void(PersonGrid &)> showResizeNotice; // the modal photo-size advice (may set Info_Redim_Pic
                                                        // and [Options] "Photos réduites")
    std::function<void()> turn;                        // the window's turn (ProgramJob.h), skipped during a change
    std::function<void(bool busy)> setBusyCursor;      // hourglass on / default pointer
    std::function<void(bool visible)> setPreviewVisible; // the preview frame fraPersSel
    std::function<void(const PreviewState &)> showPreview; // draws the selected person's preview
    std::function<void()> focusGrid;                   // gives the grid the focus
};

class PersonGrid {
public:
    // The sort state is the run's shared one unless another is given.
    PersonGrid(FlexGridModel &grid, Board &board, GridSortState *sortState = nullptr);

    FlexGridModel &HfgdOmbrix() { return m_grid; }
    const FlexGridModel &HfgdOmbrix() const { return m_grid; }
    Board &board() { return m_board; }
    GridHooks &hooks() { return m_hooks; }
    PersonEditState &editState() { return m_edit; }

    // The ordered person list of the person card and the page view (`lstTriBeforeCreate`), rebuilt
    // on the name column after every load, with its browsing range; none: not rebuilt.
    void setOrderedList(OrderedPersonList *list) { m_orderedList = list; }

    int Nbr_Colonnes_Libres() const { return m_freeColumnCount; }
    int lastCol() const { return m_freeColumnCount + 3; }
    // Scroll bars the grid's view shows: 2 vertical only (six columns at most), 3 both.
    int ScrollBars() const;

    // One-column sort state of the grid (Col_Tri, Col_Tri_Precedent, Tri_Croissant).
    GridSortState &sortState() { return m_sort; }

    // "0" while the photo-size notice may still be shown; reset by every full rebuild.
    QString Info_Redim_Pic = QStringLiteral("0");

    // Captions of the main window's labels.
    QString lblNbrRow;       // "Nombre de personnes enregistrées : <n>"
    QString lblNumPersonne;  // current row number

    // Sizes the main window gives (twips): the grid's own width and the preview frame.
    int gridWidthTwips = 9000;
    QSizeF previewFrame = QSizeF(1455, 1575);

    // Full rebuild: layout, titles, persons, widths, colours.
    void Init_Grille();
    // Refills the rows from the document with the current layout, sorts them on the name, colours
    // them, selects row 1 and saves the board. Returns false when the load stopped on an error (the
    // grid is left as far as it was filled).
    bool Charge_Donnees_Grille();
    void Applique_Largeur_Colonnes();
    void Affiche_Miniature_Photo(int row);
    // Removes the person rows whose name and first name are both empty (never the only row),
    // except row `keep` (-1: none), the empty row that is still being filled. The current row and
    // `*follow` keep pointing at their person when it stays; `*follow` becomes -1 when its row went.
    // True when a row was removed.
    bool Supprime_Lignes_Vides(int keep = -1, int *follow = nullptr);
    void Couleur_Ligne(int row);
    void Couleur_Lignes();
    // Preview of the current row's person (caption, photo), passed to hooks().showPreview.
    PreviewState Affiche_Personne_Sel();
    const PreviewState &preview() const { return m_preview; }

    // The name search of the search panel on this grid: selects the person found, records its row
    // in Ligne_Editee, shows its number and refreshes the preview. `gridHeightTwips`: the view's
    // height.
    SearchOutcome Recherche_Nom(int startRow, int mode, const SearchPanel &panel, int gridHeightTwips);
    // The duplicate check against every row but Ligne_Editee (see Verif_Doublon_Personne).
    void Verif_Doublon_Personne(const QString &name, const QString &firstName, int &answer) const;

    static QString Cle_Nom_Complet(const FlexGridModel &grid, int row);
    // The record a grid row carries (see recordOfRow in BoardPersons.h): null for a row without one.
    QDomElement recordOfRow(int row) const;
    // Appends the row as a new person (nothing for a row without name and first name) and saves.
    // Callers check duplicates first. Returns false when the board could not be saved.
    bool Ajout_xmlUTILISATEUR(int row);
    // Updates the row's own record from the row (its key becomes `newKey`), or appends one when the
    // row has none yet; a row left without name and first name (new key "*") removes its record
    // (`oldKey` "*": the row never had one). Saves.
    void AjoutModif_xmlUTILISATEUR(const QString &newKey, const QString &oldKey, int row);
    // Commits an edited cell; its new text is kept in composed form, without the characters the
    // board file cannot hold (grid and file show the same text). Returns false when the board
    // could not be saved (the user was told).
    bool Modif_Cellule_BDD(int row, int col, const QString &oldText, const QString &newText);

    // The last save's error ("" after a good save, and after the user chose to keep a board file
    // that another program changed): the path and the cause.
    const QString &lastSaveError() const { return m_saveError; }
    // True when the last save of the board failed and the user was told.
    bool saveFailureReported() const { return !m_reportedSaveFailure.isEmpty(); }

    // Colour of a row in the three-colour cycle (row 0: the header colour).
    QColor rowColour(int row) const;

private:
    friend class PersonRecordWriter;
    bool saveBoard();
    // Saves after a load; a failure is told once for a file, until a save to it succeeds again.
    void saveBoardAfterLoad();
    // The record part of AjoutModif_xmlUTILISATEUR, without the save; returns true when the
    // document changed.
    bool writeRow(const QString &newKey, const QString &oldKey, int row);
    void refreshPreview() { Affiche_Personne_Sel(); }
    // The index of the board's persons, built again when the document was taken for other changes.
    PersonIndex &personIndex();
    // The label counts the rows that hold a person (any text in a name or another cell).
    void setRowCountLabel();
    // The same after a change to the cells of `row` alone, made when the grid's texts were at
    // `revision` and the row counted or not (`counted`): the count kept from the last one is adjusted,
    // or taken again whole when the grid changed otherwise meanwhile.
    void setRowCountLabel(int row, quint64 revision, bool counted);
    bool rowHoldsPerson(int row) const;
    // The grid's one-column sort and title row, with this grid's colours and preview.
    PersonGridSort sorter();
    void busy(bool on);
    void pump();
    QString reducedPhotosSetting() const;
    // The photo-size notice for the large photo of a row, once per display: a photo still on screen
    // (the same person's, refreshed) brings it no second time.
    void resizeNotice(int row, const QString &path);

    FlexGridModel &m_grid;
    Board &m_board;
    GridSortState &m_sort;
    OrderedPersonList *m_orderedList = nullptr;
    GridHooks m_hooks;
    PersonEditState m_edit;
    PreviewState m_preview;
    PersonIndex m_index;
    int m_freeColumnCount = 2;
    int m_rowCount = 0;                 // the last count of rows holding a person
    quint64 m_rowCountRevision = ~0ull; // the grid's text revision it was taken at
    QString m_saveError;
    QString m_reportedSaveFailure; // the file whose failed save after a load was told
    // "Photos réduites" as read at the start of a load (read again after the photo-size notice).
    mutable QString m_reducedPhotosCache;
    mutable bool m_reducedPhotosRead = false;
    bool m_loading = false;
    // The person and large photo the last notice was shown for, while that photo stays displayed
    // ("" once something else is shown, and after every rebuild).
    QString m_noticedDisplay;
};

// Texts of the grid colours: colour numbers with red in the low byte.
QColor colourFromNumberText(const QString &text, QColor fallback);

} // namespace ombrix::persons
