#include "mainwindow/grid/PersonCellEditor.h"

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "core/routines/StringRoutines.h"
#include "core/board/BoardDocument.h"
#include "core/settings/IniKeys.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/grid/widgets/WholeLineEdit.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "platform/windows/VbInput.h"
#include "persons/BoardPersons.h"
#include "persons/NameFormat.h"
#include "persons/NameSearch.h"
#include "persons/NameText.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace ombrix {

namespace {
void setRed(QWidget *e)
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
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        txtEdit_Change();
        // Whatever made the line edit's text long (a drop, the context menu's paste): the edit goes
        // on in the long text's box, once the line edit has finished its change.
        if (!m_isLong && m_edit->text().size() > kBoxChars)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_isLong && m_edit->isVisible() && m_edit->text().size() > kBoxChars)
                        useBox(true);
                },
                Qt::QueuedConnection);
    });
    m_long = new WholeLineEdit(m_edit->parentWidget());
    m_long->setObjectName(QStringLiteral("txtEditLong"));
    m_long->setFont(m_edit->font());
    m_long->hide();
    m_long->installEventFilter(this);
    connect(m_long, &WholeLineEdit::textChanged, this, [this] { txtEdit_Change(); });
}

QWidget *PersonCellEditor::box() const { return m_isLong ? static_cast<QWidget *>(m_long) : m_edit; }

QString PersonCellEditor::text() const { return m_isLong ? m_long->text() : m_edit->text(); }

void PersonCellEditor::setText(const QString &t)
{
    if (m_isLong) {
        m_long->setText(t);
        return;
    }
    if (t.size() > kBoxChars) {
        {
            const QSignalBlocker block(m_edit);
            m_edit->clear();
        }
        useBox(true);
        m_long->setText(t);
        return;
    }
    m_edit->setText(t);
}

void PersonCellEditor::setSelection(int start, int length)
{
    if (m_isLong)
        m_long->setSelection(start, length);
    else
        m_edit->setSelection(start, length);
}

qsizetype PersonCellEditor::cursorPosition() const { return m_isLong ? m_long->cursorPosition() : m_edit->cursorPosition(); }
qsizetype PersonCellEditor::textSize() const { return m_isLong ? m_long->size() : m_edit->text().size(); }

void PersonCellEditor::useBox(bool toLong)
{
    if (toLong == m_isLong)
        return;
    QWidget *from = box();
    QWidget *to = toLong ? static_cast<QWidget *>(m_long) : m_edit;
    const bool focused = from->hasFocus();
    m_switching = true;
    // An open edit goes on in the other box with its text and caret; a closed one leaves nothing.
    const bool open = from->isVisible();
    if (toLong) {
        {
            const QSignalBlocker block(m_long);
            m_long->setText(open ? m_edit->text() : QString());
            if (open)
                m_long->setCursorPosition(m_edit->cursorPosition());
        }
        const QSignalBlocker block(m_edit);
        m_edit->clear();
    } else {
        const QSignalBlocker block(m_edit), blockLong(m_long);
        m_edit->setText(open ? m_long->text() : QString());
        m_long->clear();
    }
    m_isLong = toLong;
    to->setGeometry(from->geometry());
    to->setPalette(from->palette());
    to->setAccessibleName(from->accessibleName());
    if (from->isVisible()) {
        to->setVisible(true);
        to->raise();
        if (focused)
            to->setFocus(Qt::OtherFocusReason);
        from->setVisible(false);
    }
    m_switching = false;
}

bool PersonCellEditor::pasteIntoLong()
{
    const QString clip = QApplication::clipboard()->text();
    const QString now = m_edit->text();
    const qsizetype from = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    const qsizetype to = m_edit->hasSelectedText() ? from + m_edit->selectedText().size() : from;
    if (m_edit->isReadOnly() || now.size() - (to - from) + clip.size() <= kBoxChars)
        return false; // the line edit takes it
    useBox(true);
    m_long->setSelection(from, to - from);
    m_long->paste();
    return true;
}

bool PersonCellEditor::isOpen() const { return m_edit->isVisible() || m_long->isVisible(); }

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
    m_restored = QString(); // a new edit gives back nothing of an earlier one
    // Opened on a long text, the edit is in the long text's box; else in the line edit.
    const QString cell = code >= 0 && code <= 32 && code != 8 ? g.Text() : QString();
    if (m_isLong != (cell.size() > kBoxChars)) {
        const bool shown = isOpen();
        useBox(cell.size() > kBoxChars);
        if (!shown)
            box()->hide();
    }
    if (code == 8) {
        setText(QString());
    } else if (code < 0 || code > 32) {
        m_window->edit().Derniere_Touche = QChar(code);
        {
            // The typed character is completed once, below: were the Change handler to complete it
            // too, the second completion would take the whole proposal for typed text and select
            // nothing, and the next key would append to the proposal.
            const QSignalBlocker block(m_edit);
            m_edit->setText(QString(QChar(code)));
        }
        if (g.Col() != 0 && g.Col() != 1 && g.Col() != 5)
            persons::Saisie_Assistee(std::as_const(board()).DocXML(), 0, g.Col(), *this, st);
    } else {
        // The spaces at the ends go, as the commit takes them off: the other blanks (a no-break
        // space, a tab) stay, so that an edit that changes nothing stores the value as it was.
        const QString trimmed = persons::trimSpaces(cell);
        setText(trimmed.isEmpty() ? cell : trimmed);
        if (m_isLong)
            m_long->setCursorPosition(m_long->size());
        else
            m_edit->setCursorPosition(m_edit->text().size());
    }
    if (g.ColWidth(g.Col()) == 0)
        return;
    QWidget *e = box();
    e->setGeometry(m_window->gridView()->cellRect(g.Row(), g.Col(), e->parentWidget()));
    e->setAccessibleName(nomEditeur(g, g.Row(), g.Col()));
    if (m_isLong)
        m_long->setPalette(m_edit->palette()); // the background the grid gave the cell
    setRed(e);
    e->setVisible(true);
    e->raise();
    if (!nameFirstBlocked())
        e->setFocus(Qt::OtherFocusReason);
}

void PersonCellEditor::dropEdit()
{
    if (!isOpen())
        return;
    m_pending = false;
    {
        const QSignalBlocker block(m_edit), blockLong(m_long);
        m_edit->clear();
        m_long->clear();
    }
    closeOntoGrid();
}

void PersonCellEditor::closeOntoGrid()
{
    m_closing = true;
    m_window->gridView()->setFocus(Qt::OtherFocusReason);
    m_closing = false;
    m_edit->setVisible(false);
    m_long->setVisible(false);
}

void PersonCellEditor::txtEdit_GotFocus()
{
    if (m_pending)
        return; // the focus came back to an edit already under way (after a message box)
    m_pending = true;
    // After a typed character, everything but that character is the proposed completion: selected,
    // so that the next key replaces it. Opened on the cell's text (Space, F2, Enter, a double click),
    // the caret stays at its end with nothing selected, so that the next key adds to the text.
    if (m_selectCompletion && textSize() > 0)
        setSelection(1, int(textSize() - 1));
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
    if (last != QChar(8) && last != QChar(13) && col != 0 && col != 1 && col != 5 && isOpen() && !m_switching)
        persons::Saisie_Assistee(std::as_const(board()).DocXML(), 0, col, *this, st);
    setRed(box());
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
    // Left and Right leave the cell from the ends of the text only, nothing selected (Shift+Left
    // at the start selects nothing more and stays).
    const bool selecting = (shift & 1) != 0;
    if (!tab && vk == vkLeft && (cursorPosition() != 0 || selecting))
        return false;
    if (!tab && vk == vkRight && (cursorPosition() != textSize() || selecting))
        return false;
    if (vk == vkEscape) {
        // The value as it was before the editor opened goes back whole, never through a box (for
        // the commit of an open edit only: a closed editor has nothing to give back).
        if (m_pending)
            m_restored = st.Valeur_Avant_Edition;
        const QSignalBlocker block(m_edit), blockLong(m_long);
        m_edit->clear();
        m_long->clear();
    }
    FlexGridModel &g = m_window->grid();
    g.setCol(st.Colonne_Editee);
    m_keyHandling = true;
    if (vk == vkReturn || vk == vkEscape) {
        // The text reaches the edited cell first (not for Esc, whose text is the old one), then the commit.
        closeOntoGrid();
        if (vk != vkEscape)
            g.setTextMatrix(st.Ligne_Editee, st.Colonne_Editee, text());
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
    QString t = composedText(m_restored.isNull() ? text() : m_restored);
    const bool restored = !m_restored.isNull();
    m_restored = QString();
    if (!restored && t != text()) {
        const QSignalBlocker block(m_edit), blockLong(m_long);
        setText(t);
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
            const QSignalBlocker block(m_edit), blockLong(m_long);
            setText(t);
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
        const QSignalBlocker block(m_edit), blockLong(m_long);
        const QString now = g.TextMatrix(g.Row(), C);
        m_long->clear();
        useBox(false);
        m_edit->setText(now.size() > kBoxChars ? QString() : now);
    }
    m_window->lblNbrRow()->setText(pg.lblNbrRow);
    m_committing = false;
}

bool PersonCellEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit && watched != m_long)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (static_cast<QWidget *>(watched)->isVisible() && !m_switching)
            txtEdit_GotFocus();
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A menu opening takes no focus from the edit: the command decides what happens to it.
        if (reason != Qt::PopupFocusReason && !m_keyHandling && !m_committing && !m_closing && !m_switching)
            commit();
        break;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_F1)
            break;
        if (watched == m_edit && ke->matches(QKeySequence::Paste) && pasteIntoLong())
            return true;
        // Ctrl+Home and Ctrl+End (with Shift: selecting) go to the ends of the line edit's text, as
        // Home and End do: a line edit leaves them unanswered.
        if (watched == m_edit) {
            const bool toStart = ke->matches(QKeySequence::MoveToStartOfDocument);
            const bool toEnd = ke->matches(QKeySequence::MoveToEndOfDocument);
            const bool selStart = ke->matches(QKeySequence::SelectStartOfDocument);
            const bool selEnd = ke->matches(QKeySequence::SelectEndOfDocument);
            if (toStart || selStart) {
                m_edit->home(selStart);
                return true;
            }
            if (toEnd || selEnd) {
                m_edit->end(selEnd);
                return true;
            }
        }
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
