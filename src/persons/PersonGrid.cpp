/*
 * Fills the grid from the board document, sizes its columns, drops rows without names and keeps
 * the count label in step. Init_Grille fixes the column count, from which lastCol() derives, then
 * runs Charge_Donnees_Grille and Applique_Largeur_Colonnes in that order, since hidden text is
 * coloured over filled rows. A load that had to add cells to persons ends with a save through
 * saveBoardAfterLoad. The sort state may be shared with others and is reset by a rebuild, a load
 * and a removal of empty rows.
 */
#include "persons/PersonGrid.h"

#include "platform/boxes/MsgBox.h"

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "core/board/BoardDocument.h"
#include "sort/OneColumnList.h"
#include "sort/OrderedPersonList.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/Progress.h"
#include "persons/BoardPersons.h"

#include <algorithm>
#include <cmath>

namespace ombrix::persons {

namespace {
// The widest column the grid keeps, in twips (about 17 m): wider stored widths are taken as this.
constexpr int kMaxColumnTwips = 1000000;

const QString kRowCountCaption = QStringLiteral("Nombre de personnes enregistrées : ");
}

// The sort state is held by reference, so the object given must outlive the grid, and resets made
// here are seen by whoever shares it.
PersonGrid::PersonGrid(FlexGridModel &grid, Board &board, GridSortState *sortState)
    : m_grid(grid), m_board(board), m_sort(sortState ? *sortState : gridSortState())
{
}

PersonGridSort PersonGrid::sorter()
{
    ombrix::PersonGridHooks h;
    h.columnNames = [this] {
        QStringList names;
        for (const QDomElement &c : colElements(std::as_const(m_board).DocXML()))
            names.append(c.attribute(QStringLiteral("NameCOL")));
        return names;
    };
    h.Couleur_Lignes = [this] { Couleur_Lignes(); };
    h.Affiche_Personne_Sel = [this] { refreshPreview(); };
    h.setPersonNumber = [this](const QString &n) { lblNumPersonne = n; };
    return PersonGridSort(m_grid, m_sort, h);
}

int PersonGrid::ScrollBars() const { return m_grid.Cols() <= 6 ? 2 : 3; }

void PersonGrid::busy(bool on)
{
    if (m_hooks.setBusyCursor)
        m_hooks.setBusyCursor(on);
}

void PersonGrid::pump()
{
    if (m_hooks.turn)
        m_hooks.turn();
}

PersonIndex &PersonGrid::personIndex()
{
    // Read through the const board, because taking the document for changes makes the index out of
    // date and would have it built again at the next call.
    m_index.ensure(std::as_const(m_board).DocXML(), m_board.epoch(), lastCol());
    return m_index;
}

void PersonGrid::setRowCountLabel()
{
    // The empty row being filled is no person yet.
    int n = 0;
    for (int r = 1; r < m_grid.Rows(); ++r)
        if (rowHoldsPerson(r))
            ++n;
    m_rowCount = n;
    // The revision is stored with the count: the one-row overload adjusts the count only while the
    // two belong together.
    m_rowCountRevision = m_grid.textRevision();
    lblNbrRow = kRowCountCaption + QString::number(n);
}

bool PersonGrid::rowHoldsPerson(int r) const
{
    return !m_grid.TextMatrix(r, 0).isEmpty() || !m_grid.TextMatrix(r, 1).isEmpty() || !isRowWithoutPerson(m_grid, r);
}

void PersonGrid::setRowCountLabel(int row, quint64 revision, bool counted)
{
    // Another revision means that other cells changed meanwhile, so the difference of one row
    // cannot correct the count.
    if (m_rowCountRevision != revision || row < 1 || row >= m_grid.Rows()) {
        setRowCountLabel();
        return;
    }
    // Adds 1, 0 or -1: with 12 counted, an empty row that got a name gives 12 + 1 - 0 = 13, and a
    // row emptied gives 12 + 0 - 1 = 11.
    m_rowCount += int(rowHoldsPerson(row)) - int(counted);
    m_rowCountRevision = m_grid.textRevision();
    lblNbrRow = kRowCountCaption + QString::number(m_rowCount);
}

bool PersonGrid::saveBoard()
{
    // Cleared first, so that a false return with an empty text means the user kept the other file;
    // saveBoardAfterLoad relies on this to stay silent.
    m_saveError.clear();
    const SaveOutcome saved = m_board.saveChanges();
    if (saved.written()) {
        // A good save ends the silence about a file: its next failure after a load is told again.
        m_reportedSaveFailure.clear();
        return true;
    }
    // "Non" to the question about a file another program changed: the user chose, nothing to tell.
    if (saved.kind == SaveOutcome::Kind::OtherKept)
        return false;
    m_saveError = QStringLiteral("Le fichier ") + m_board.Fichier_Courant() + QStringLiteral(" n'a pas pu être enregistré :\n")
                  + saved.reason;
    return false;
}

void PersonGrid::saveBoardAfterLoad()
{
    if (saveBoard() || m_saveError.isEmpty() || m_reportedSaveFailure == m_board.Fichier_Courant())
        return;
    m_reportedSaveFailure = m_board.Fichier_Courant();
    // The caller may have drawing off; it is on while the box is up, so that the grid behind can
    // repaint, and then put back.
    const bool redraw = m_grid.Redraw();
    m_grid.setRedraw(true);
    MsgBox(m_saveError + QStringLiteral("\n\nLes modifications du visagerie ne pourront pas y être conservées : utilisez "
                                        "« Enregistrer sous ... » pour les garder dans un autre fichier."),
           vbExclamation, QStringLiteral("OMBRIX - Enregistrement fichier"));
    m_grid.setRedraw(redraw);
}

QString PersonGrid::reducedPhotosSetting() const
{
    // During a load the setting is read once and reused for the remaining persons; outside a load
    // each call reads it afresh.
    if (m_loading && m_reducedPhotosRead)
        return m_reducedPhotosCache;
    const QString v = LireINI(QStringLiteral("Options"), QStringLiteral("Photos réduites"));
    if (m_loading) {
        m_reducedPhotosCache = v;
        m_reducedPhotosRead = true;
    }
    return v;
}

// The row recorded here as edited is the one Verif_Doublon_Personne leaves out, so a person just
// found is not compared with their own row.
SearchOutcome PersonGrid::Recherche_Nom(int startRow, int mode, const SearchPanel &panel, int gridHeightTwips)
{
    int editedRow = m_edit.Ligne_Editee;
    const SearchOutcome out =
        persons::Recherche_Nom(m_grid, startRow, mode, panel, lastCol(), gridHeightTwips, editedRow);
    m_edit.Ligne_Editee = qint16(editedRow);
    lblNumPersonne = out.personNumber;
    refreshPreview();
    return out;
}

void PersonGrid::Verif_Doublon_Personne(const QString &name, const QString &firstName, int &answer) const
{
    persons::Verif_Doublon_Personne(m_grid, name, firstName, answer, m_edit.Ligne_Editee);
}

void PersonGrid::Init_Grille()
{
    Info_Redim_Pic = QStringLiteral("0");
    m_noticedDisplay.clear();
    if (m_hooks.unloadPdfDialog)
        m_hooks.unloadPdfDialog();
    m_grid.Clear();
    m_grid.setBackColorBkg(colourFromNumberText(appState().Couleur_Fond_Grille, QColor(193, 153, 136)));

    // Set before anything that calls lastCol(). With 2 free columns the grid gets 6, numbered 0 to
    // 5, and lastCol() is 5.
    m_freeColumnCount = GridLayout::freeColumnCount(colElements(std::as_const(m_board).DocXML()).size());
    m_grid.setRows(2);
    m_grid.setCols(m_freeColumnCount + 4);
    m_grid.Clear();

    m_preview = PreviewState();
    m_preview.photoRect = emptyPhotoRect(previewFrame);
    if (m_hooks.showPreview)
        m_hooks.showPreview(m_preview);
    lblNbrRow = kRowCountCaption + QStringLiteral("0");

    m_sort.Col_Tri = 0;
    m_sort.Col_Tri_Precedent = -1;
    m_sort.Tri_Croissant = true;
    sorter().Affiche_Sens_Tri();

    Charge_Donnees_Grille();
    Applique_Largeur_Colonnes();
}

bool PersonGrid::Charge_Donnees_Grille()
{
    busy(true);
    m_grid.setRedraw(false);
    if (m_hooks.setPreviewVisible)
        m_hooks.setPreviewVisible(false);

    // The persons' missing cells made below are named to the board, so its next save writes them.
    QDomDocument &doc = m_board.trackedDoc();
    m_index.invalidate(); // the load may add cells
    const int n = personCount(doc);
    m_board.Completer_Fichier_XML();

    ProgressWindow &wait = frmWait();
    if (n > 2) {
        wait.setRange(0, n);
        wait.setValue(0);
        wait.setInfo(QStringLiteral("Chargement des données ..."));
        wait.show();
    }

    m_loading = true;
    m_reducedPhotosRead = false;
    const NameFormatOptions names = NameFormatOptions::fromSettings();
    const int last = lastCol();
    bool documentChanged = false;
    bool ok = true;
    // The last row whose cells are all written. If person 4 throws, it is 3 and the grid is cut to
    // 4 rows: the titles and three persons.
    int filled = 0;
    try {
        m_grid.setRows(1);
        m_grid.setRows(n + 1);
        int j = 0;
        ProgressPacer pace(n, wait);
        QVector<QDomElement> children;
        for (QDomElement person = doc.documentElement().firstChildElement(personTag()); !person.isNull();
             person = person.nextSiblingElement(personTag())) {
            ++j;
            // The bar and the window's events at the pacer's rhythm, not for every person.
            const bool due = pace.step(j - 1);
            if (n > 2 && due)
                wait.setValue(j);
            // The sort below breaks the match between row number and document order, so the row is
            // tied to its record beforehand.
            linkRow(m_grid, j, person);
            if (personChildren(person, last, GridLayout::kColSortKey, children)) {
                m_board.markPersonChanged(person);
                documentChanged = true;
            }
            for (int g = 0; g <= last; ++g) {
                if (g == GridLayout::kColSortKey)
                    continue;
                QString text = elementText(children[g]);
                // The name and first name are formatted in a copy: the grid shows that form while
                // the document keeps the stored text.
                if (g <= 1)
                    Format_Nom_Saisie(text, names);
                m_grid.setTextMatrix(j, g, text);
                if (g == GridLayout::kColPhoto)
                    Affiche_Miniature_Photo(j);
                m_grid.setCellAlignment(j, g, FlexGridModel::AlignCenter);
            }
            // Set once the row is complete and before the window gets its turn, so events handled
            // there find this row whole.
            filled = j;
            if (due)
                pump();
        }
    } catch (...) {
        ok = false;
        m_grid.setRows(filled + 1);
    }
    m_loading = false;
    if (n > 2)
        wait.unload();
    if (!ok) {
        busy(false);
        m_grid.setRedraw(true);
        // Children added on the way stay in memory; the board holds them from the next save.
        if (documentChanged)
            saveBoardAfterLoad();
        return false;
    }

    m_grid.setColWidth(GridLayout::kColSortKey, 0);
    setRowCountLabel();
    // An empty board leaves just the title row; a blank row is added because row 1 is selected
    // further down.
    if (m_grid.Rows() < 2)
        m_grid.setRows(2);
    m_grid.setFixedRows(1);
    m_grid.setFixedCols(0);
    const QColor header = colourFromNumberText(appState().Couleur_Entete_Grille, QColor(41, 194, 118));
    m_grid.setBackColorFixed(header);
    m_grid.setCellForeColor(0, GridLayout::kColSortKey, header);
    m_grid.setBackColorBkg(colourFromNumberText(appState().Couleur_Fond_Grille, QColor(193, 153, 136)));

    m_sort.Tri_Croissant = true;
    // -1 matches no column, so the name column cannot pass for the one sorted before.
    m_sort.Col_Tri_Precedent = -1;
    m_sort.Col_Tri = 0;
    sorter().Tri_Simple_1colonne(m_sort.Col_Tri);

    m_grid.setRow(1);
    lblNumPersonne = QString::number(m_grid.Row());
    m_grid.setRowSel(1);
    m_grid.setCol(0);
    m_grid.setColSel(0);
    refreshPreview();
    if (m_hooks.setPreviewVisible)
        m_hooks.setPreviewVisible(true);
    m_grid.setRedraw(true);

    // The file is written only when the load had to add to the document (a person's missing
    // cells); an unchanged board is left as it is. A failed save is reported once per file.
    if (documentChanged)
        saveBoardAfterLoad();
    busy(false);
    if (m_orderedList) {
        int col = 0;
        TriBeforeCreate_1colonne(*m_orderedList, m_grid, col, kFilterAll, m_sort.Tri_Croissant ? 0 : 1);
        m_orderedList->resetBrowsing(m_grid, 1);
    }
    return true;
}

// Widths are set in layers and the later ones win: stored widths or equal shares, then what is
// left for the photo column, then 0 for hidden columns and the sort key. A full run ends with
// drawing on, whatever it was at the start.
void PersonGrid::Applique_Largeur_Colonnes()
{
    if (m_grid.Rows() < 1)
        return;
    m_grid.setRedraw(false);
    const int last = lastCol();
    // Only the column definitions change here (a missing shown/hidden mark), never a person.
    const QVector<QDomElement> cols = colElements(m_board.trackedDoc());
    auto colOf = [&cols](int g) {
        const int k = GridLayout::colElementIndex(g);
        return (k >= 0 && k < cols.size()) ? cols[k] : QDomElement();
    };
    // 15 % of the grid's width: 9000 twips give 1350.
    const int share = int(std::lround(gridWidthTwips * 0.15));
    const QString memoriser = LireINI(QStringLiteral("Largeur colonnes"), QStringLiteral("Mémoriser"));
    if (memoriser.isEmpty() || memoriser == QLatin1String("1")) {
        for (int g = 0; g <= last; ++g) {
            if (g == GridLayout::kColSortKey)
                continue;
            // A stored width beyond any screen is taken as the widest column kept, so that the
            // sums below stay within range.
            const double w = std::min(childText(colOf(g), QStringLiteral("WidthCOL")).trimmed().toDouble(),
                                      double(kMaxColumnTwips));
            // Text that is no number reads as 0 and takes the share; 2400.6 becomes 2401 and 1e9
            // becomes 1000000.
            m_grid.setColWidth(g, w > 0 ? int(std::lround(w)) : share);
        }
    } else {
        for (int g = 0; g <= last; ++g)
            m_grid.setColWidth(g, share);
    }
    if (m_freeColumnCount <= 2) {
        // A window of 10000 with four columns of 1350 leaves 10000 - 680 - 5400 = 3920. Wide
        // columns can make the rest negative, hence the clamp to 0.
        const qint64 rest = qint64(appState().Largeur_Fenetre) - 680 - m_grid.ColWidth(0) - m_grid.ColWidth(1)
                            - m_grid.ColWidth(2) - m_grid.ColWidth(3);
        m_grid.setColWidth(GridLayout::kColPhoto, int(std::clamp<qint64>(rest, 0, kMaxColumnTwips)));
    }

    // Hidden columns; a column with no shown/hidden mark yet counts as shown.
    for (int g = 2; g <= last; ++g) {
        if (g == GridLayout::kColSortKey)
            continue;
        // A mark added here stays in memory until a later save, since this method does not save.
        QDomElement col = colOf(g);
        if (col.isNull())
            continue;
        const QString checked = childText(col, QStringLiteral("CheckedCOL"));
        if (checked.isEmpty())
            setChildText(col, QStringLiteral("CheckedCOL"), QStringLiteral("þ"));
        else if (checked == QLatin1String("q"))
            m_grid.setColWidth(g, 0);
    }

    // A hidden column's text takes its row's background colour.
    for (int k = 2; k <= m_freeColumnCount + 2 && k < cols.size(); ++k) {
        const int g = GridLayout::gridColumnOf(k);
        const QString checked = childText(cols[k], QStringLiteral("CheckedCOL"));
        const bool shown = checked.isEmpty() || checked == QStringLiteral("þ");
        for (int r = 0; r < m_grid.Rows(); ++r)
            m_grid.setCellForeColor(r, g, shown ? QColor(Qt::black) : rowColour(r));
    }

    m_grid.setColWidth(GridLayout::kColSortKey, 0);
    m_grid.setRedraw(true);
    m_grid.setRow(1);
    lblNumPersonne = QStringLiteral("1");
    refreshPreview();
}

// Emptiness is judged on the two name cells alone, so a row with text elsewhere goes too, although
// rowHoldsPerson counts it. Grid rows are removed here, not the persons' records.
bool PersonGrid::Supprime_Lignes_Vides(int keep, int *follow)
{
    int kept = m_grid.Row();
    const int n = m_grid.Rows() - 1;
    if (n == 1)
        return false;
    int bound = n;
    bool removed = false;
    // Each removal steps over the row that moves up into its place: three empty rows in a row take
    // two walks.
    for (int i = 1; i <= bound; ++i) {
        // bound shrinks with the grid. With two empty rows, row 1 goes, bound becomes 1 and the
        // loop ends, which leaves one row standing.
        if (i != keep && m_grid.TextMatrix(i, 0).isEmpty() && m_grid.TextMatrix(i, 1).isEmpty()) {
            m_grid.RemoveItem(i);
            --bound;
            removed = true;
            setRowCountLabel();
            // Rows below the removed one move up, so the row numbers kept here follow: removing
            // row 3 turns a keep of 5 into 4.
            if (keep > i)
                --keep;
            if (i < kept)
                --kept;
            if (follow && *follow >= 0) {
                if (i < *follow)
                    --*follow;
                else if (i == *follow)
                    *follow = -1;
            }
        }
    }
    if (!removed)
        return false;
    m_sort.Col_Tri_Precedent = -1;
    m_sort.Col_Tri = 0;
    // Colours go by row number in a cycle of three, so rows that moved up need repainting.
    Couleur_Lignes();
    // When the current row went, kept now names its successor. If it was the last, row 5 of 5,
    // Rows() is 5 and row 4 is taken.
    m_grid.setRow(kept < m_grid.Rows() ? kept : m_grid.Rows() - 1);
    m_grid.setCol(0);
    if (m_hooks.focusGrid)
        m_hooks.focusGrid();
    return true;
}

} // namespace ombrix::persons
