/*
 * Deletes the selected persons from the grid and the board document together. For each row,
 * Suppression_Nom finds the record, offers the photo for recycling, removes or empties the row,
 * then lets removePersonRecord detach the element and update the columns. The file is saved once
 * after the loop, and the sort state, row colours and selection are then reset for the shortened
 * grid.
 */
#include "editing/table/PersonDeletion.h"

#include "persons/AssistedInput.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "persons/PersonIndex.h"
#include "platform/grid/FlexGrid.h"
#include "core/board/BoardDocument.h"

namespace ombrix::table {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

void removePersonRecord(QDomDocument &doc, QDomElement person, int freeCount, persons::PersonIndex *index)
{
    // The cells are copied before the element is detached, starting at column 0 so that an index
    // in the list equals its grid column. Columns 0, 1 and 5 are read but not passed on below.
    QStringList cells;
    for (int c = 0; c <= freeCount + 3; ++c)
        cells.append(persons::personCell(person, c));
    // The record leaves first, so that the values it alone held are withdrawn from the lists even
    // when another person of the same name is still there.
    if (index)
        index->remove(person);
    person.parentNode().removeChild(person);
    for (int c = 2; c <= freeCount + 3; ++c) {
        if (c == 5)
            continue;
        persons::Ecrit_Colonne_BDD(doc, c, cells[c], index);
    }
}

DeletionResult Suppression_Nom(persons::PersonGrid &pg, bool recyclePhotos, const DeletionProgress &progress)
{
    DeletionResult result;
    FlexGridModel &g = pg.HfgdOmbrix();
    QDomDocument &doc = pg.board().DocXML();
    const int freeCount = pg.Nbr_Colonnes_Libres();
    if (pg.hooks().setBusyCursor)
        pg.hooks().setBusyCursor(true);
    g.setRedraw(false);

    int first = g.Row(), last = g.RowSel();
    if (last < first)
        std::swap(first, last);
    // Row 0 holds the titles, so a block that reaches it starts at row 1 instead.
    first = qMax(first, 1);
    if (last != first && progress.setRange)
        progress.setRange(first, last);
    const int barMax = last;
    bool changed = false;

    // Removing a row moves the next one up, so `i` stays in place while `last` shrinks. For rows 3
    // to 5, row 3 is removed three times and `last` goes 5, 4, 3, 2, which ends the loop. The
    // record and photo path must be read before the removal, since afterwards row `i` is another
    // person.
    for (int i = first; i <= last;) {
        // The row's own record: of two persons of one name, the one selected goes.
        const QDomElement person = persons::recordOfRow(g, i, doc);
        if (last != first && progress.setValue)
            progress.setValue(barMax - (last - first));
        if (pg.hooks().turn)
            pg.hooks().turn();
        const QString photo = g.TextMatrix(i, 4).trimmed();
        if (recyclePhotos && !photo.isEmpty() && progress.recyclePhoto) {
            progress.recyclePhoto(photo);
            if (pg.hooks().turn)
                pg.hooks().turn();
        }
        // Here `last` is not lowered: `i` moves to 2 and passes it, so the emptied row is handled
        // once.
        if (g.Rows() == 2 && i == 1) {
            for (int c = 0; c < g.Cols(); ++c) {
                g.setTextMatrix(1, c, QString());
                g.setCellPicture(1, c, QImage());
            }
            persons::unlinkRow(g, 1);
            pg.lblNbrRow = u("Nombre de personnes enregistrées : 0");
        } else {
            g.RemoveItem(i);
            --i;
            --last;
            pg.lblNbrRow = u("Nombre de personnes enregistrées :  ") + QString::number(g.Rows() - 1);
        }
        g.setRowSel(qMax(last, 0));
        if (!person.isNull()) {
            removePersonRecord(doc, person, freeCount);
            changed = true;
        }
        ++result.deleted;
        ++i;
    }
    if (last != first && progress.setValue)
        progress.setValue(barMax);

    g.setRedraw(true);
    // Without a removed record the document is unchanged and no save is made, though `deleted`
    // still counts the rows.
    if (changed) {
        QString why;
        result.saved = pg.board().saveFile(&why);
        if (!result.saved)
            result.error = u("Le fichier ") + pg.board().Fichier_Courant() + u(" n'a pas pu être enregistré.")
                           + (why.isEmpty() ? QString() : u("\r\n") + why);
    }
    if (pg.hooks().setBusyCursor)
        pg.hooks().setBusyCursor(false);

    GridSortState &st = pg.sortState();
    st.Col_Tri_Precedent = -1;
    st.Col_Tri = 0;
    st.Tri_Croissant = true;
    pg.Couleur_Lignes();
    // If rows 4 and 5 of five persons go, four grid rows remain, titles included, so row 3 is
    // selected. The selection is set before Affiche_Personne_Sel so that the display follows the
    // new row.
    g.setRow(first <= g.Rows() - 1 ? first : g.Rows() - 1);
    g.setRowSel(g.Row());
    g.setCol(0);
    g.setColSel(0);
    if (pg.hooks().focusGrid)
        pg.hooks().focusGrid();
    pg.Affiche_Personne_Sel();
    return result;
}

} // namespace ombrix::table
