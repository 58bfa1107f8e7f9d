#include "mainwindow/grid/PersonCellEditor.h"

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "core/routines/StringRoutines.h"
#include "core/board/BoardDocument.h"
#include "core/settings/IniKeys.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/grid/widgets/LongTextInBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "platform/windows/VbInput.h"
#include "persons/BoardPersons.h"
#include "persons/NameFormat.h"
#include "persons/NameSearch.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace ombrix {

namespace {
void setRed(QLineEdit *e)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, QColor(255, 0, 0));
    e->setPalette(p);
}

// What a screen reader calls the cell editor: the column's title (without its sort mark) and the
// person of the row, "Prénom, Martin Anne"; the title alone on a row without name yet. Of a name or
// first name of megabytes (a text pasted into the cell), only what the editor's box can hold is
// read out: the name is not copied whole at each opening of the editor.
QString nomEditeur(const FlexGridModel &g, int row, int col)
{
    const QString title = GridLayout::withoutSortMark(g.TextMatrix(0, col).simplified());
    const auto said = [](const QString &t) {
        return t.size() > PersonCellEditor::kBoxChars ? t.left(PersonCellEditor::kBoxChars) : t;
    };
    const QString person = (said(g.TextMatrix(row, 0)) + QLatin1Char(' ') + said(g.TextMatrix(row, 1))).simplified();
    return person.isEmpty() ? title : title + QStringLiteral(", ") + person;
}

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

PersonCellEditor::PersonCellEditor(MainWindow *window) : QObject(window), m_window(window), m_edit(window->txtEdit())
{
    m_edit->installEventFilter(this);
    // Installed after this editor's filter, the long text's is called first: its window has
    // followed the caret when the keys are handled here.
    m_text = new LongTextInBox(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, [this] { txtEdit_Change(); });
}

QString PersonCellEditor::text() const { return m_text->text(); }
void PersonCellEditor::setText(const QString &t) { m_text->setText(t); }
void PersonCellEditor::setSelection(int start, int length) { m_text->setSelection(start, length); }

bool PersonCellEditor::isOpen() const { return m_edit->isVisible(); }

bool PersonCellEditor::nameFirstBlocked() const
{
    const FlexGridModel &g = m_window->grid();
    const int c = g.Col();
    return c != 0 && c != 1 && g.TextMatrix(g.Row(), 0).trimmed().isEmpty()
           && g.TextMatrix(g.Row(), 1).trimmed().isEmpty();
}

void PersonCellEditor::Ouvre_Editeur_Cellule(int code)
{
    FlexGridModel &g = m_window->grid();
    persons::PersonEditState &st = m_window->persons().editState();
    // Only a typed character leaves a completion to select as the editor takes the focus.
    m_selectCompletion = code < 0 || code > 32;
    if (code == 8) {
        m_text->clear();
    } else if (code < 0 || code > 32) {
        m_window->edit().Derniere_Touche = QChar(code);
        {
            // The typed character is completed once, below: were the Change handler to complete it
            // too, the second completion would take the whole proposal for typed text and select
            // nothing, and the next key would append to the proposal.
            const QSignalBlocker block(m_edit);
            m_text->setText(QString(QChar(code)));
        }
        if (g.Col() != 0 && g.Col() != 1 && g.Col() != 5)
            persons::Saisie_Assistee(std::as_const(board()).DocXML(), 0, g.Col(), *this, st);
    } else {
        const QString cell = g.Text();
        const QString trimmed = cell.trimmed();
        // A value of megabytes shows its end, the caret after it (the box holds a window of it).
        m_text->setText(trimmed.isEmpty() ? cell : trimmed);
        m_text->setCursorPosition(m_text->size());
    }
    if (g.ColWidth(g.Col()) == 0)
        return;
    m_edit->setGeometry(m_window->gridView()->cellRect(g.Row(), g.Col(), m_edit->parentWidget()));
    m_edit->setAccessibleName(nomEditeur(g, g.Row(), g.Col()));
    setRed(m_edit);
    m_edit->setVisible(true);
    m_edit->raise();
    if (!nameFirstBlocked())
        m_edit->setFocus(Qt::OtherFocusReason);
}

void PersonCellEditor::dropEdit()
{
    if (!m_edit->isVisible())
        return;
    m_pending = false;
    {
        const QSignalBlocker block(m_edit);
        m_text->clear();
    }
    closeOntoGrid();
}

void PersonCellEditor::closeOntoGrid()
{
    m_closing = true;
    m_window->gridView()->setFocus(Qt::OtherFocusReason);
    m_closing = false;
    m_edit->setVisible(false);
}

void PersonCellEditor::txtEdit_GotFocus()
{
    if (m_pending)
        return; // the focus came back to an edit already under way (after a message box)
    m_pending = true;
    // After a typed character, everything but that character is the proposed completion: selected,
    // so that the next key replaces it. Opened on the cell's text (Space, F2, Enter, a double click),
    // the caret stays at its end with nothing selected, so that the next key adds to the text.
    if (m_selectCompletion && m_text->size() > 0)
        m_text->setSelection(1, m_text->size() - 1);
    m_selectCompletion = false;
    FlexGridModel &g = m_window->grid();
    persons::PersonEditState &st = m_window->persons().editState();
    st.Ligne_Editee = qint16(g.Row());
    st.Colonne_Editee = qint16(g.Col());
    st.Valeur_Avant_Edition = g.Text();
}

void PersonCellEditor::txtEdit_KeyPress(QChar c) { m_window->edit().Derniere_Touche = c; }

void PersonCellEditor::txtEdit_Change()
{
    persons::PersonEditState &st = m_window->persons().editState();
    if (st.Ignore_Change)
        return;
    st.Ignore_Change = false;
    const QChar last = m_window->edit().Derniere_Touche;
    const int col = m_window->grid().Col();
    if (last != QChar(8) && last != QChar(13) && col != 0 && col != 1 && col != 5 && m_edit->isVisible())
        persons::Saisie_Assistee(std::as_const(board()).DocXML(), 0, col, *this, st);
    setRed(m_edit);
}

bool PersonCellEditor::Txtedit_KeyDown(int vk, int shift)
{
    if (nameFirstBlocked())
        return false;
    if (vk == TextInFlexGrid::vkBack)
        return false;
    persons::PersonEditState &st = m_window->persons().editState();
    st.Touche_Suppr = vk == TextInFlexGrid::vkDelete;
    using namespace TextInFlexGrid;
    if (vk != vkReturn && vk != vkEscape && vk != vkUp && vk != vkDown && vk != vkLeft && vk != vkRight && vk != vkTab)
        return false;
    // Tab goes on to the next cell as Right does at the end of the text (Shift+Tab back as Left),
    // wherever the caret stands: a name, Tab, a first name fill the person's row.
    const bool tab = vk == vkTab;
    if (tab)
        vk = (shift & 1) ? vkLeft : vkRight;
    if (!tab && vk == vkLeft && m_text->cursorPosition() != 0)
        return false;
    if (!tab && vk == vkRight && m_text->cursorPosition() != m_text->size())
        return false;
    if (vk == vkEscape) {
        if (st.Valeur_Avant_Edition.size() > kBoxChars) {
            // A value of megabytes would be laid out in the box only to be read back.
            m_restored = st.Valeur_Avant_Edition;
            const QSignalBlocker block(m_edit);
            m_text->clear();
        } else {
            m_text->setText(st.Valeur_Avant_Edition);
        }
    }
    FlexGridModel &g = m_window->grid();
    g.setCol(st.Colonne_Editee);
    m_keyHandling = true;
    if (vk == vkReturn || vk == vkEscape) {
        // The text reaches the edited cell first (not for Esc, whose text is the old one), then the commit.
        closeOntoGrid();
        if (vk != vkEscape)
            g.setTextMatrix(st.Ligne_Editee, st.Colonne_Editee, m_text->text());
        m_keyHandling = false;
        commit();
        return true;
    }
    // Arrows: the commit runs before the current cell moves. The move starts from the edited
    // person's row, where the commit's sort has put it, in the edited column.
    m_keyHandling = false;
    m_personRow = st.Ligne_Editee;
    commit();
    g.setRow(m_personRow);
    g.setCol(st.Colonne_Editee);
    const bool wasLast = g.Row() == g.Rows() - 1;
    moveAfterEdit(g, vk);
    m_window->setPersonNumber(g.Row());
    if (vk == vkUp || vk == vkDown)
        m_window->pollArrowKey(vk, wasLast);
    return true;
}

void PersonCellEditor::commit()
{
    if (!m_pending || m_committing)
        return;
    // Nothing else runs in the middle of the commit: a key typed meanwhile waits for its end.
    const InputHold::Scope hold(m_window->inputHold());
    m_committing = true;
    m_pending = false;
    BusyCursor busy;
    FlexGridModel &g = m_window->grid();
    persons::PersonGrid &pg = m_window->persons();
    persons::PersonEditState &st = pg.editState();
    const int L = st.Ligne_Editee, C = st.Colonne_Editee;
    m_personRow = L;
    // Typed or pasted text is kept in composed form: the duplicate check, the key and the board see
    // "é" whether it came as one character or as "e" and a combining accent.
    QString t = composedText(m_restored.isNull() ? m_text->text() : m_restored);
    const bool restored = !m_restored.isNull();
    m_restored = QString();
    if (!restored && t != m_text->text()) {
        const QSignalBlocker block(m_edit);
        m_text->setText(t);
    }

    // 1. Duplicate check with the edited text standing in the edited cell. Only a changed name or
    // first name can make the row another person's duplicate: a board that already holds two
    // persons of one name (an appended class list) keeps every other cell of theirs editable.
    const QString n = C == 0 ? t : g.TextMatrix(L, 0);
    const QString p = C == 1 ? t : g.TextMatrix(L, 1);
    int answer = 6;
    const bool nameChanged =
        (C == 0 || C == 1) && !sameIgnoringCase(QStringView(t).trimmed(), QStringView(st.Valeur_Avant_Edition).trimmed());
    if (nameChanged)
        persons::Verif_Doublon_Personne(g, n, p, answer, L);
    if (answer == 7) {
        g.setTextMatrix(L, C, st.Valeur_Avant_Edition);
        closeOntoGrid();
        g.setRow(L);
        g.setCol(C);
        m_committing = false;
        return;
    }
    // 2-3. The search box is emptied (the grid keeps its scroll position).
    SearchPanel *search = m_window->search();
    search->Touche_Autorisee = true;
    const int top = g.TopRow();
    search->txtNom->setText(QString());
    g.setTopRow(top);
    // 4. Names: an emptied name of a person without first name (or the reverse) writes nothing.
    if (C == 0 || C == 1) {
        const QString other = g.TextMatrix(L, C == 0 ? 1 : 0).trimmed();
        if (t.trimmed().isEmpty() && other.isEmpty()) {
            closeOntoGrid();
            m_committing = false;
            return;
        }
        persons::Format_Nom_Saisie(t);
        if (!restored) {
            const QSignalBlocker block(m_edit);
            m_text->setText(t);
        }
    }
    // 5. Into the grid and the board document, which is saved.
    pg.Modif_Cellule_BDD(L, C, st.Valeur_Avant_Edition, t);
    closeOntoGrid();
    g.setRow(L);
    g.setCol(C);
    // 6. Names: the grid is sorted again and the person selected again, found by the record her row
    // carries (two persons of one name are two records).
    if (C == 0 || C == 1) {
        const QString nn = g.TextMatrix(L, 0).trimmed();
        const QString pp = g.TextMatrix(L, 1).trimmed();
        const QDomElement edited = pg.recordOfRow(L);
        int mode;
        if (!nn.isEmpty() && pp.isEmpty())
            mode = 0;
        else if (nn.isEmpty() && !pp.isEmpty())
            mode = 1;
        else if (!nn.isEmpty() && !pp.isEmpty()) {
            mode = 2;
            t = C == 1 ? nn + QLatin1Char(' ') + t : t + QLatin1Char(' ') + pp;
        } else
            mode = 3;
        search->cboSearch->setCurrentIndex(mode);
        pg.sortState().Col_Tri_Precedent = -1;
        pg.sortState().Col_Tri = (mode == 0 || mode == 2) ? 0 : 1;
        m_window->Tri_Simple_1colonne(pg.sortState().Col_Tri);
        g.setRow(qMin(L, g.Rows() - 1));
        g.setCol(C);
        search->Touche_Autorisee = true;
        search->txtNom->setText(t);
        // The search finds the first row that begins with the person's names, which can be another
        // person's ("Durand Annette" above "Durand Anne" in a descending sort): the edited person
        // is the one selected.
        m_personRow = persons::rowOfRecord(g, edited);
        if (m_personRow > 0 && g.Row() != m_personRow) {
            g.setRow(m_personRow);
            g.setCol(0);
            g.setRowSel(m_personRow);
            g.setColSel(m_window->lastColumn());
            st.Ligne_Editee = qint16(m_personRow);
            m_window->setPersonNumber(m_personRow);
            m_window->Affiche_Personne_Sel();
        }
        if (m_personRow <= 0)
            m_personRow = g.Row();
        g.setLeftCol(0);
    }
    if (readIni(IniKeys::Autosize) == QLatin1String("1"))
        m_window->AutoSize_Colonnes(0, g.Cols() - 1);
    {
        // The editor holds what the cell now holds, so that an arrow key's copy changes nothing; a
        // value too long for the box is not laid out there (the closed editor's text is set anew
        // whenever it opens).
        const QSignalBlocker block(m_edit);
        const QString now = g.TextMatrix(g.Row(), C);
        if (now.size() > kBoxChars)
            m_text->clear();
        else
            m_text->setText(now);
    }
    m_window->lblNbrRow()->setText(pg.lblNbrRow);
    m_committing = false;
}

bool PersonCellEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (m_edit->isVisible())
            txtEdit_GotFocus();
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A menu opening takes no focus from the edit: the command decides what happens to it.
        if (reason != Qt::PopupFocusReason && !m_keyHandling && !m_committing && !m_closing)
            commit();
        break;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_F1)
            break;
        // A key that ends the edit is handled whole (commit, then move) before the next key: the
        // window's input that comes meanwhile is held.
        const InputHold::Scope hold(m_window->inputHold());
        const bool backtab = ke->key() == Qt::Key_Backtab;
        const int vk = backtab ? int(TextInFlexGrid::vkTab) : TextInFlexGrid::vkFromQtKey(ke->key());
        if (Txtedit_KeyDown(vk, vbShift(ke->modifiers()) | (backtab ? 1 : 0)))
            return true;
        if (!ke->text().isEmpty())
            txtEdit_KeyPress(ke->key() == Qt::Key_Backspace ? QChar(8) : ke->text().at(0));
        break;
    }
    case QEvent::ShortcutOverride: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab || ke->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ombrix
