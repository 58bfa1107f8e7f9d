#include "mainwindow/grid/PersonGridController.h"
#include "mainwindow/commands/TableEditingCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/settings/IniKeys.h"
#include "sort/OneColumnList.h"
#include "platform/xml/Utf8.h"
#include "platform/jobs/widgets/InputHold.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/commands/PhotoCommands.h"
#include "mainwindow/grid/PersonCellEditor.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "persons/BoardPersons.h"
#include "persons/NameSearch.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace ombrix {

namespace {
using namespace TextInFlexGrid;
} // namespace

PersonGridController::PersonGridController(MainWindow *window) : QObject(window), m_window(window)
{
    PersonGridView *v = window->gridView();
    connect(v, &PersonGridView::gridClick, this, [this] { hfgdOmbrix_Click(); });
    connect(v, &PersonGridView::gridDblClick, this, [this] { hfgdOmbrix_DblClick(); });
    connect(v, &PersonGridView::gridEnterCell, this, [this] { hfgdOmbrix_EnterCell(); });
    connect(v, &PersonGridView::gridGotFocus, this, [this] { hfgdOmbrix_GotFocus(); });
    connect(v, &PersonGridView::gridMouseDown, this, [this](int b, int s, const QPoint &) { hfgdOmbrix_MouseDown(b, s); });
    connect(v, &PersonGridView::gridContextKey, this, [this] { hfgdOmbrix_ContextKey(); });
    connect(v, &PersonGridView::gridMouseMove, this, [this](int b, int, const QPoint &) { hfgdOmbrix_MouseMove(b); });
    // A key on the grid is handled whole before the next key or click reaches the window: the
    // window's input that comes meanwhile is held.
    connect(v, &PersonGridView::gridKeyPress, this, [this](int c) {
        const InputHold::Scope hold(m_window->inputHold());
        hfgdOmbrix_KeyPress(c);
    });
    connect(v, &PersonGridView::gridKeyDown, this, [this](int vk, int s) {
        const InputHold::Scope hold(m_window->inputHold());
        Grid_KeyDown(vk, s);
        moveByKey(vk, s);
    });
}

bool PersonGridController::nameFirstCheck(int col)
{
    const FlexGridModel &g = m_window->grid();
    if (col == 0 || col == 1)
        return true;
    if (!g.TextMatrix(g.Row(), 0).trimmed().isEmpty() || !g.TextMatrix(g.Row(), 1).trimmed().isEmpty())
        return true;
    MsgBox(u("Vous devez d'abord saisir le nom ou le prénom de la personne\navant de remplir les autres colonnes de la grille."),
           vbInformation, u("OMBRIX - Saisie des données"));
    return false;
}

void PersonGridController::moveByKey(int vk, int s)
{
    // The arrows, Page Up and Page Down, Home and End (with Ctrl the first and the last person)
    // move the current cell, Shift extending the selection; the hidden key column is never reached.
    FlexGridModel &g = m_window->grid();
    const bool extend = s & 1;
    const int fromRow = g.Row();
    bool moveKey = false;
    const FlexGridModel::CellPos to = g.cellAfterMove(extend ? g.RowSel() : g.Row(), extend ? g.ColSel() : g.Col(), vk,
                                                      s & 2, kPageRows, &moveKey);
    if (!moveKey || g.Rows() <= g.FixedRows())
        return;
    const bool wasLast = fromRow == g.Rows() - 1;
    if (extend) {
        g.setRowSel(to.row);
        g.setColSel(to.col);
    } else {
        g.setRow(to.row);
        g.setCol(to.col);
    }
    hfgdOmbrix_EnterCell();
    if (vk == vkUp || vk == vkDown)
        pollArrowKey(vk, wasLast);
    else if (!extend && to.row != fromRow)
        leaveRow(fromRow);
}

void PersonGridController::leaveRow(int fromRow)
{
    // The empty row just left goes (the row reached stays, even when empty), and the preview
    // shows the person reached.
    FlexGridModel &g = m_window->grid();
    persons::PersonGrid &pg = m_window->persons();
    if (g.TextMatrix(fromRow, 0).isEmpty() && g.TextMatrix(fromRow, 1).isEmpty()) {
        const int col = g.Col();
        if (m_window->Supprime_Lignes_Vides(g.Row()))
            g.setCol(col);
    }
    m_window->setPersonNumber(g.Row());
    m_window->Affiche_Personne_Sel();
    m_window->lblNbrRow()->setText(pg.lblNbrRow);
}

void PersonGridController::applyEditorColour()
{
    const FlexGridModel &g = m_window->grid();
    QColor back = Qt::white;
    if (readIni(IniKeys::ColorRows) != QLatin1String("0")) {
        back = g.CellBackColor(g.Row(), g.Col());
        if (!back.isValid())
            back = m_window->persons().rowColour(g.Row());
        if (!back.isValid())
            back = Qt::white;
    }
    QLineEdit *e = m_window->txtEdit();
    QPalette p = e->palette();
    p.setColor(QPalette::Base, back);
    e->setPalette(p);
}

void PersonGridController::updateRowSelLabel()
{
    const FlexGridModel &g = m_window->grid();
    m_window->setRowSelCount(qAbs(g.RowSel() - g.Row()) + 1);
}

void PersonGridController::hfgdOmbrix_Click()
{
    if (m_window->cellEditor()->isOpen())
        return;
    PersonGridView *v = m_window->gridView();
    FlexGridModel &g = m_window->grid();
    persons::PersonGrid &pg = m_window->persons();
    const int c = v->MouseCol();
    int r = v->MouseRow();
    // The press has made the row under the mouse current. An empty row left for it goes now, the
    // click staying on the person it was pressed on; the current row, when it is the empty row
    // being filled, stays. A title click leaves the row: every empty row goes.
    const int curCol = g.Col();
    if (m_window->Supprime_Lignes_Vides(r > 0 ? g.Row() : -1, &r) && r > 0)
        g.setCol(curCol);
    if (r < 0) // the pressed row was itself an empty row left behind
        r = g.Row();
    pg.editState().Colonne_Editee = qint16(c);
    pg.editState().Ligne_Editee = qint16(r);
    m_window->edit().Tri_Pos_Courant = g.Row();
    m_window->search()->txtNom->setText(QString());
    m_window->Affiche_Personne_Sel();
    if (!nameFirstCheck(c))
        return;
    if (g.RowSel() != 0 && r != 0)
        updateRowSelLabel();
    if (readIni(IniKeys::Memoriser) == QLatin1String("1")) {
        const QVector<QDomElement> cols = persons::colElements(board().DocXML());
        for (int i = 0; i <= m_window->lastColumn() && i < g.Cols(); ++i) {
            if (i == 5)
                continue;
            const int ci = i < 5 ? i : i - 1;
            if (ci < cols.size())
                persons::setChildText(cols[ci], QStringLiteral("WidthCOL"), QString::number(g.ColWidth(i)));
        }
    }
    if (g.Row() == 0)
        g.setRow(1);
    m_window->setPersonNumber(g.Row());
    if (g.Rows() == 1)
        return;
    if (r > 0) {
        if (c == 4) {
            m_window->edit().Photo_Courante = g.TextMatrix(r, 4);
            showPhotoDialog(m_window);
        }
        return;
    }
    titleSort(c);
}

void PersonGridController::titleSort(int c)
{
    const InputHold::Scope hold(m_window->inputHold());
    FlexGridModel &g = m_window->grid();
    persons::PersonGrid &pg = m_window->persons();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window->picPersSel()->hide();
    if (c == pg.sortState().Col_Tri) {
        pg.sortState().Tri_Croissant = !pg.sortState().Tri_Croissant;
    } else {
        pg.sortState().Col_Tri_Precedent = pg.sortState().Col_Tri;
        pg.sortState().Col_Tri = qint16(c);
    }
    m_window->Affiche_Sens_Tri();
    g.setRow(1);
    m_window->setPersonNumber(1);
    m_window->Tri_Simple_1colonne(pg.sortState().Col_Tri);
    m_window->edit().Fiche_Colonne_Tri = pg.sortState().Col_Tri;
    // The person card and the page view browse the grid's new order.
    OrderedPersonList &list = orderedPersonList();
    int col = pg.sortState().Col_Tri;
    TriBeforeCreate_1colonne(list, g, col, kFilterAll, pg.sortState().Tri_Croissant ? 0 : 1);
    list.Fiche_Colonne_Tri = pg.sortState().Col_Tri;
    g.setRow(1);
    m_window->setPersonNumber(1);
    m_window->Affiche_Personne_Sel();
    m_window->picPersSel()->show();
    QApplication::restoreOverrideCursor();
}

void PersonGridController::hfgdOmbrix_DblClick()
{
    // The pending events run first; what is typed meanwhile, into the window or a dialog open
    // beside it (the name search, the person card), is kept for after the double click, in order.
    const InputHold::Scope hold(m_window->inputHold());
    {
        const InputHold::OnScreen keepDialogs;
        windowTurn();
    }
    PersonGridView *v = m_window->gridView();
    FlexGridModel &g = m_window->grid();
    PersonCellEditor *ed = m_window->cellEditor();
    persons::PersonEditState &st = m_window->persons().editState();
    if (ed->isOpen()) {
        ed->Txtedit_KeyDown(vkReturn, 0);
        g.setCol(st.Colonne_Editee);
        g.setRow(st.Ligne_Editee);
    }
    if (v->MouseRow() == 0) {
        m_window->AutoSize_Colonnes(v->MouseCol(), v->MouseCol());
        return;
    }
    if (ed->isOpen())
        return;
    if (g.Row() != 0 && (g.Col() == 0 || g.Col() == 1)) {
        applyEditorColour();
        ed->Ouvre_Editeur_Cellule(32);
        return;
    }
    if ((g.Col() == 4 && g.Row() != 0) || g.Col() == 5)
        return;
    if (nameFirstCheck(g.Col()))
        openMultiLineEditor(m_window);
}

void PersonGridController::hfgdOmbrix_EnterCell()
{
    const FlexGridModel &g = m_window->grid();
    if (g.Row() != 0)
        m_window->setPersonNumber(g.Row());
}

void PersonGridController::hfgdOmbrix_GotFocus()
{
    PersonCellEditor *ed = m_window->cellEditor();
    if (ed->isOpen() && !ed->isClosing())
        ed->dropEdit();
}

void PersonGridController::hfgdOmbrix_KeyPress(int k)
{
    if (k == 27 || k == 3 || k == 22 || k == 9)
        return;
    PersonCellEditor *ed = m_window->cellEditor();
    FlexGridModel &g = m_window->grid();
    // A cell other than a name of a row without names takes nothing (its key has said so).
    if (g.Col() == 5 || (g.Col() != 0 && g.Col() != 1 && g.TextMatrix(g.Row(), 0).trimmed().isEmpty()
                         && g.TextMatrix(g.Row(), 1).trimmed().isEmpty()))
        return;
    applyEditorColour();
    ed->Ouvre_Editeur_Cellule(k);
}

void PersonGridController::hfgdOmbrix_MouseDown(int button, int)
{
    PersonGridView *v = m_window->gridView();
    const FlexGridModel &g = m_window->grid();
    m_window->edit().Ligne_Souris = v->MouseRow();
    if (v->MouseRow() == 0)
        return;
    if (g.RowSel() != 0 && g.Row() != 0 && button == 2)
        popupContextMenu(QCursor::pos());
}

void PersonGridController::popupContextMenu(const QPoint &globalPos)
{
    const FlexGridModel &g = m_window->grid();
    updateRowSelLabel();
    if (QAction *visu = m_window->menus().action(QStringLiteral("Mnu_VisuPic")))
        visu->setEnabled(!g.TextMatrix(g.Row(), 4).trimmed().isEmpty() && visu->property("available").toBool());
    QMenu *menu = m_window->menus().contextMenu();
    if (menu->isVisible())
        return;
    menu->popup(globalPos);
    // From the keyboard the first entry is chosen, so that the arrows and Enter work at once.
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
            menu->setActiveAction(a);
            break;
        }
}

void PersonGridController::hfgdOmbrix_ContextKey()
{
    PersonGridView *v = m_window->gridView();
    const FlexGridModel &g = m_window->grid();
    if (g.Row() < g.FixedRows() || g.Row() >= g.Rows())
        return;
    // The commands that act on "the row under the pointer" take the current row.
    m_window->edit().Ligne_Souris = g.Row();
    const QRect cell = v->cellRect(g.Row(), g.Col(), v->viewport());
    QPoint at = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
    at = v->viewport()->rect().contains(at) ? at : v->viewport()->rect().center();
    popupContextMenu(v->viewport()->mapToGlobal(at));
}

void PersonGridController::hfgdOmbrix_MouseMove(int buttons)
{
    const FlexGridModel &g = m_window->grid();
    if (buttons == 1 && g.RowSel() != 0 && g.Row() != 0) {
        QApplication::restoreOverrideCursor();
        updateRowSelLabel();
    }
}

void PersonGridController::Grid_KeyDown(int k, int s)
{
    FlexGridModel &g = m_window->grid();
    if (g.Col() == 5)
        return;
    persons::PersonEditState &st = m_window->persons().editState();
    PersonCellEditor *ed = m_window->cellEditor();
    st.Ligne_Editee = qint16(g.Row());
    st.Colonne_Editee = qint16(g.Col());
    auto startTyping = [&] {
        if (ed->isOpen())
            return;
        // The character typed next replaces the cell's text (the key press opens the editor on it):
        // a value of megabytes is not laid out in the box only to be replaced.
        if (g.Text().size() > PersonCellEditor::kBoxChars)
            return;
        applyEditorColour();
        ed->Ouvre_Editeur_Cellule(32);
    };
    if (k == vkBack) {
        if (nameFirstCheck(g.Col()))
            ed->Ouvre_Editeur_Cellule(8);
    } else if (k == vkSpace || k == vkF2) {
        if (!nameFirstCheck(g.Col()))
            return;
        st.Valeur_Avant_Edition = g.Text();
        applyEditorColour();
        ed->Ouvre_Editeur_Cellule(32);
    } else if (k == vkDelete) {
        deletion();
    } else if (k == 67 || k == 86) {
        if (!nameFirstCheck(g.Col()))
            return;
        if (s == 2)
            k == 67 ? (void)QApplication::clipboard()->setText(g.Text().trimmed()) : paste();
        else
            startTyping();
        if (k == 67 && s == 2 && g.Col() == 4)
            m_window->persons().Affiche_Miniature_Photo(g.Row());
    } else if ((k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 96 && k <= 111)) {
        if (nameFirstCheck(g.Col()))
            startTyping();
    }
}

void PersonGridController::paste()
{
    const QString clip = QApplication::clipboard()->text();
    if (clip.trimmed().isEmpty())
        return;
    PersonCellEditor *ed = m_window->cellEditor();
    applyEditorColour();
    // The editor has the focus at once (its edit recorded): nothing else runs before the text
    // and its commit.
    ed->Ouvre_Editeur_Cellule(8);
    ed->setText(clip);
    ed->Txtedit_KeyDown(vkReturn, 0);
}

void PersonGridController::deletion()
{
    FlexGridModel &g = m_window->grid();
    persons::PersonGrid &pg = m_window->persons();
    persons::PersonEditState &st = pg.editState();
    const int row = g.Row(), col = g.Col();
    st.Valeur_Avant_Edition = g.Text();
    const QString N = g.TextMatrix(row, 0), P = g.TextMatrix(row, 1);
    if (st.Valeur_Avant_Edition.isEmpty())
        return;
    {
        const QSignalBlocker block(m_window->txtEdit());
        m_window->txtEdit()->setText(QString());
    }
    g.setText(QString());
    if (g.TextMatrix(row, 0).isEmpty() && g.TextMatrix(row, 1).isEmpty()) {
        if (MsgBox(u("Etes-vous sûr de vouloir supprimer cette personne ?"), vbYesNo + vbInformation + vbDefaultButton2, u("Ombrix")) == vbNo) {
            // The emptied text goes back into its cell; the board is not touched.
            g.setText(col == 0 ? N : (col == 1 ? P : st.Valeur_Avant_Edition));
            return;
        }
    }
    int answer = 6;
    // Only an emptied name or first name can make the row another person's duplicate (two persons
    // of one name already there keep their other cells editable).
    if (col == 0 || col == 1)
        persons::Verif_Doublon_Personne(g, g.TextMatrix(row, 0), g.TextMatrix(row, 1), answer, st.Ligne_Editee);
    if (answer == 7) {
        g.setText(st.Valeur_Avant_Edition);
        m_window->txtEdit()->hide();
        g.setRow(st.Ligne_Editee);
        g.setCol(st.Colonne_Editee);
        m_window->gridView()->setFocus();
        return;
    }
    pg.Modif_Cellule_BDD(row, col, st.Valeur_Avant_Edition, QString());
    if (readIni(IniKeys::Autosize) == QLatin1String("1"))
        m_window->AutoSize_Colonnes(0, g.Cols() - 1);
    if (col == 0 || col == 1) {
        pg.sortState().Col_Tri_Precedent = -1;
        m_window->Tri_Simple_1colonne(pg.sortState().Col_Tri);
    } else if (col == 4) {
        g.setCellPicture(row, 4, QImage());
    }
    g.setRow(st.Ligne_Editee);
    m_window->Supprime_Lignes_Vides();
    m_window->Affiche_Personne_Sel();
    SearchPanel *search = m_window->search();
    if (st.Colonne_Editee == 1) {
        search->cboSearch->setCurrentIndex(0);
        search->txtNom->setText(N);
    } else {
        search->cboSearch->setCurrentIndex(1);
        search->txtNom->setText(P);
    }
    m_window->lblNbrRow()->setText(pg.lblNbrRow);
}

void PersonGridController::pollArrowKey(int vk, bool wasLastRow)
{
    FlexGridModel &g = m_window->grid();
    persons::PersonGrid &pg = m_window->persons();
    // The row just reached stays even when empty (Down on the empty last row stays there); the
    // empty row just left goes.
    if (vk == vkDown) {
        if (wasLastRow) {
            m_window->Supprime_Lignes_Vides(g.Row());
            const int row = g.Row();
            bool hasData = false;
            for (int c = 0; c <= m_window->lastColumn() && c < g.Cols(); ++c)
                if (c != 5 && !g.TextMatrix(row, c).isEmpty())
                    hasData = true;
            if (hasData && row == g.Rows() - 1) {
                QStringList empty;
                for (int c = 0; c < g.Cols(); ++c)
                    empty << QString();
                g.AddItem(empty);
                const int added = g.Rows() - 1;
                for (int c = 0; c < g.Cols(); ++c)
                    g.setCellAlignment(added, c, FlexGridModel::AlignCenter);
                pg.sortState().Col_Tri_Precedent = -1;
                pg.sortState().Col_Tri = 0;
                pg.Couleur_Ligne(added);
                g.setRow(added);
                g.setCol(0);
                m_window->gridView()->setFocus();
                m_window->setPersonNumber(added);
            }
        } else {
            m_window->Supprime_Lignes_Vides(g.Row());
        }
        m_window->Affiche_Personne_Sel();
    } else if (vk == vkUp) {
        m_window->Supprime_Lignes_Vides(g.Row());
        m_window->Affiche_Personne_Sel();
    }
    m_window->lblNbrRow()->setText(pg.lblNbrRow);
}

} // namespace ombrix
