/*
 * Builds the two tabs of search controls and turns their events into searches of the window's
 * person grid. A key typed in the name box first passes through eventFilter, which records the
 * character and whether it is allowed; the text change that follows runs txtNom_Change, which
 * searches only when that last key was allowed. The searches go through runSearch, which reads the
 * controls, calls persons::Recherche_Nom and puts the outcome into the window. Where the user is
 * to hear the result, the handler passes the row found to tellFound, which uses m_toldRow and
 * m_typing to avoid repeating itself.
 */
#include "mainwindow/grid/SearchPanel.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "persons/NameFormat.h"
#include "persons/NameSearch.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"
#include "platform/windows/FitTexts.h"
#include "platform/access/TellFocus.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

SearchPanel::SearchPanel(MainWindow *window, QWidget *parent) : QTabWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("sstSearchName"));
    auto *tab0 = new QWidget(this);
    auto *tab1 = new QWidget(this);
    addTab(tab0, u("Recherche d'une personne"));
    addTab(tab1, u("Critère de recherche"));

    auto *label1 = new QLabel(u("Recherche sur : "), tab0);
    label1->setGeometry(10, 14, 112, 22);
    cboSearch = new QComboBox(tab0);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->setEditable(true);
    cboSearch->addItems({u("Nom"), u("Prénom"), u("Nom et prénom"), u("Prénom et nom")});
    cboSearch->setGeometry(124, 12, 140, 24);
    auto *label5 = new QLabel(u("Nom et/ou prénom :"), tab0);
    label5->setGeometry(10, 44, 112, 22);
    txtNom = new QLineEdit(tab0);
    txtNom->setObjectName(QStringLiteral("txtNom"));
    txtNom->setGeometry(124, 42, 140, 24);
    cmdAdd = new QToolButton(tab0);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setToolTip(u("Ajouter cette personne dans la liste"));
    cmdAdd->setIcon(QIcon::fromTheme(QStringLiteral("list-add"), style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    cmdAdd->setGeometry(268, 42, 24, 24);
    cmdAdd->setEnabled(false);
    cmdErase = new QToolButton(tab0);
    cmdErase->setObjectName(QStringLiteral("cmdErase"));
    cmdErase->setToolTip(u("Effacer cette recherche"));
    cmdErase->setIcon(QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_DialogResetButton)));
    cmdErase->setGeometry(294, 42, 24, 24);
    cmdErase->setEnabled(false);
    cmdNext = new QPushButton(u("Nom suivant"), tab0);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setGeometry(326, 24, 96, 30);

    optSearch[0] = new QRadioButton(u("Au début du nom"), tab1);
    optSearch[0]->setGeometry(16, 12, 170, 22);
    optSearch[1] = new QRadioButton(u("Dans le nom complet"), tab1);
    optSearch[1]->setGeometry(196, 12, 200, 22);
    auto *label4 = new QLabel(u("Sens : "), tab1);
    label4->setGeometry(16, 42, 50, 22);
    // Radio buttons exclude each other within one parent, so the direction pair gets a frame of
    // its own; placed straight on the tab, choosing a direction would uncheck the optSearch
    // choice.
    auto *frame1 = new QGroupBox(tab1);
    frame1->setFlat(true);
    frame1->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    frame1->setGeometry(70, 38, 260, 28);
    optSens[0] = new QRadioButton(u("vers le bas"), frame1);
    optSens[0]->setGeometry(0, 4, 110, 22);
    optSens[1] = new QRadioButton(u("vers le haut"), frame1);
    optSens[1]->setGeometry(126, 4, 110, 22);
    for (int i = 0; i < 2; ++i) {
        optSearch[i]->setObjectName(QStringLiteral("optSearch(%1)").arg(i));
        optSens[i]->setObjectName(QStringLiteral("optSens(%1)").arg(i));
    }
    // Neither optSearch button is checked at the start; runSearch takes that as a search at the
    // start of the name.
    optSens[0]->setChecked(true);

    // The filter sees a key before the line edit does, so the character is already recorded when
    // textChanged arrives.
    txtNom->installEventFilter(this);
    connect(txtNom, &QLineEdit::textChanged, this, [this] { txtNom_Change(); });
    // activated comes only from a choice made by the user, not from setCurrentIndex, so setting
    // the mode in code starts no search.
    connect(cboSearch, &QComboBox::activated, this, [this] { cboSearch_Click(); });
    connect(cboSearch, &QComboBox::editTextChanged, this, [this](const QString &t) {
        // Text typed into the mode box that is none of its items leaves it without a list index.
        // Taking the index away empties the box and the text is then put back: those are the
        // handler's own changes, made with the box's signals blocked, so that they do not come
        // back here as typed text (each would call this handler again, without end).
        if (cboSearch->findText(t) >= 0 || cboSearch->currentIndex() < 0)
            return;
        const QSignalBlocker own(cboSearch);
        QLineEdit *box = cboSearch->lineEdit();
        // setEditText puts the caret at the end, so its place is kept and restored for a user
        // typing in the middle of the text.
        const int caret = box ? box->cursorPosition() : int(t.size());
        cboSearch->setCurrentIndex(-1);
        cboSearch->setEditText(t);
        if (box)
            box->setCursorPosition(caret);
    });
    // clicked is not emitted by setChecked, so resetForNewBoard and cmdErase_Click can put the
    // direction back without starting a search.
    for (int i = 0; i < 2; ++i) {
        connect(optSearch[i], &QRadioButton::clicked, this, [this] { optSearch_Click(); });
        connect(optSens[i], &QRadioButton::clicked, this, [this] { optSens_Click(); });
    }
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdErase, &QToolButton::clicked, this, [this] { cmdErase_Click(); });
    connect(cmdAdd, &QToolButton::clicked, this, [this] { cmdAdd_Click(); });
    // Each text gets the room it needs at the user's font.
    for (QWidget *tab : {tab0, tab1}) {
        tab->resize(tab->childrenRect().bottomRight().x() + 6, tab->childrenRect().bottomRight().y() + 4);
        fitTextsInPlace(tab);
    }
}

// Takes the furthest right edge among the visible children of either tab, adds 8 pixels of margin,
// then the tab frame on both sides. With the geometry set in the constructor, cmdNext ends at x =
// 421, which gives 429 before the frame.
int SearchPanel::neededWidth() const
{
    int w = 0;
    for (int i = 0; i < count(); ++i)
        w = qMax(w, widget(i)->childrenRect().right() + 8);
    return w + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

// The gaps between the ranges are the refusals: the apostrophe (39) and hyphen (45) pass while the
// full stop (46) and slash (47) do not, and é (233) passes through 224 to 246. Backspace (8)
// counts as allowed so that shortening the text searches again.
bool SearchPanel::isAllowedCode(int c)
{
    return c == 8 || c == 32 || (c >= 37 && c <= 45) || (c >= 48 && c <= 57) || (c >= 64 && c <= 90)
           || (c >= 97 && c <= 123) || c == 125 || (c >= 192 && c <= 207) || (c >= 210 && c <= 214)
           || (c >= 217 && c <= 220) || (c >= 224 && c <= 246) || (c >= 248 && c <= 253);
}

// Only records the key; the event goes on to the box in either case, so a refused character still
// enters the text and is dealt with in txtNom_Change. Keys that give no text, such as the arrows,
// leave the previous record as it was.
bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtNom && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        int code = -1;
        if (ke->key() == Qt::Key_Backspace)
            code = 8;
        else if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            code = 13;
        else if (ke->matches(QKeySequence::Paste))
            code = 22;
        else if (!ke->text().isEmpty()) {
            const QChar c = ke->text().at(0);
            // Control characters keep their own code. A character without a Windows-1252 code
            // falls back to its Unicode value, for instance 321 for Ł, which lies above the ranges
            // of isAllowedCode and is refused.
            code = c.unicode() < 32 ? c.unicode() : Win1252::code(c);
            if (code < 0)
                code = c.unicode();
        }
        if (code >= 0)
            txtNom_KeyPress(code);
    }
    return QTabWidget::eventFilter(watched, event);
}

// Sets the character and its verdict together, since txtNom_Change reads them as a pair. Codes
// from 0 to 255 are read as Windows-1252, higher ones as Unicode.
void SearchPanel::txtNom_KeyPress(int code)
{
    Dernier_Caractere = code >= 0 && code < 256 ? Win1252::chrS(code) : QString(QChar(code));
    Touche_Autorisee = isAllowedCode(code);
}

// Row 0 holds the titles, so with five persons Rows() is 6 and the result is 1 or 5.
int SearchPanel::freshStartRow() const { return optSens[0]->isChecked() ? 1 : m_window->grid().Rows() - 1; }

// A row outside 1 to Rows() - 1 counts as nothing found, which covers the -1 of runSearch. The row
// number is also the person's rank because the titles take row 0: row 3 of a grid with 6 rows
// reads "3 sur 5". simplified() removes the blank left over when one of the two names is empty.
QString SearchPanel::foundWords(const FlexGridModel &grid, int foundRow, const QString &searched, bool next)
{
    if (foundRow > 0 && foundRow < grid.Rows()) {
        const QString person = (grid.TextMatrix(foundRow, 0) + QLatin1Char(' ') + grid.TextMatrix(foundRow, 1)).simplified();
        return u("Personne trouvée : %1, %2 sur %3").arg(person).arg(foundRow).arg(grid.Rows() - 1);
    }
    return (next ? u("Aucune autre personne trouvée pour ") : u("Aucune personne trouvée pour ")) + searched.simplified();
}

int SearchPanel::runSearch(int startRow)
{
    persons::SearchPanel panel;
    panel.text = txtNom->text();
    panel.downwards = optSens[0]->isChecked();
    panel.atStart = !optSearch[1]->isChecked();
    // The edited row goes through an int and is written back after the call, because the field
    // itself is 16 bits wide.
    int ligne = m_window->persons().editState().Ligne_Editee;
    const persons::SearchOutcome out = persons::Recherche_Nom(m_window->grid(), startRow, cboSearch->currentIndex(),
                                                              panel, m_window->lastColumn(),
                                                              m_window->gridHeightTwips(), ligne);
    m_window->persons().editState().Ligne_Editee = qint16(ligne);
    cmdAdd->setEnabled(out.addEnabled);
    m_window->lblNumPersonne()->setText(out.personNumber);
    m_window->Affiche_Personne_Sel();
    return out.foundRow;
}

// While a name is typed, the same result is told once: if "Ma" finds row 3 it is announced, "Mar"
// finding row 3 again is silent, and a letter that finds nobody (-1) is announced again. The value
// -2 equals no result of runSearch, so it makes the next search speak.
void SearchPanel::tellFound(int foundRow, bool next)
{
    // Told at each search the user starts; while a name is typed, when the person found changes. A
    // search the program runs itself (the name of a person just edited in the grid, written into the
    // box) is not the user's: the user is elsewhere, and hears nothing of it.
    QWidget *const focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    if (txtNom->text().trimmed().isEmpty() || (m_typing && foundRow == m_toldRow))
        return;
    // A search the user started otherwise (a click, "Nom suivant") leaves the next letter typed to
    // tell what it finds, whatever this one found.
    m_toldRow = m_typing ? foundRow : -2;
    KeyboardAccess::announce(foundWords(m_window->grid(), foundRow, txtNom->text(), next));
}

void SearchPanel::resetForNewBoard()
{
    m_toldRow = -2;
    // Clearing a filled box runs txtNom_Change, whose empty branch also disables cmdErase. A box
    // already empty sends no signal, so the told row and cmdAdd are reset here as well.
    txtNom->setText(QString());
    optSens[0]->setChecked(true);
    cmdAdd->setEnabled(false);
}

void SearchPanel::txtNom_Change()
{
    FlexGridModel &g = m_window->grid();
    if (txtNom->text().trimmed().isEmpty()) {
        m_toldRow = -2;
        cmdAdd->setEnabled(false);
        cmdErase->setEnabled(false);
        // With no text left, the selection shrinks to the current cell, which itself stays where
        // it is.
        g.setRowSel(g.Row());
        g.setColSel(g.Col());
        return;
    }
    cmdErase->setEnabled(true);
    // A text set by the program is judged by the last key recorded. Before any key, the flag is
    // false and the character empty, so neither branch runs.
    if (Touche_Autorisee) {
        const QScopedValueRollback typing(m_typing, true);
        // Each change searches afresh from the end of the grid, not from the current row, so a
        // longer text can find the same person again. m_typing stays true until tellFound has
        // returned.
        tellFound(runSearch(freshStartRow()), false);
    } else if (!Dernier_Caractere.trimmed().isEmpty()) {
        const QChar c = Dernier_Caractere.at(0);
        int code = Win1252::code(c);
        if (code < 0)
            code = c.unicode();
        MsgBox(u("Le caractère ") + Dernier_Caractere + u(" (ASCII : ") + QString::number(code) + u(") n'est pas autorisé."),
               vbInformation, u("OMBRIX - Erreur saisie"));
        // Selecting the refused character lets the next key typed replace it.
        const int at = txtNom->text().indexOf(Dernier_Caractere);
        if (at >= 0)
            txtNom->setSelection(at, 1);
    }
}

// Only mode 1 searches the first name alone; the other modes, and a typed mode without an index,
// keep the wording for the name.
void SearchPanel::cboSearch_Click()
{
    if (cboSearch->currentIndex() == 1) {
        optSearch[0]->setText(u("Au début du prénom"));
        optSearch[1]->setText(u("Dans le prénom complet"));
    } else {
        optSearch[0]->setText(u("Au début du nom"));
        optSearch[1]->setText(u("Dans le nom complet"));
    }
    tellFound(runSearch(freshStartRow()), false);
}

void SearchPanel::optSearch_Click()
{
    // One row means the titles alone: there is no person to search.
    if (m_window->grid().Rows() == 1)
        return;
    tellFound(runSearch(freshStartRow()), false);
}

// Continues from the grid's current row, so a row the user clicked is also a starting point. With
// Rows() at 6, downwards from row 5 starts at 6, one past the last person; upwards from row 1
// gives 0, which is raised to 1 to stay off the titles.
void SearchPanel::cmdNext_Click()
{
    FlexGridModel &g = m_window->grid();
    if (g.Rows() == 1)
        return;
    int start;
    if (optSens[0]->isChecked()) {
        start = g.Row() + 1;
        if (start > g.Rows() - 1)
            start = g.Rows();
    } else {
        start = g.Row() - 1;
        if (start <= 0)
            start = 1;
    }
    tellFound(runSearch(start), true);
}

// The clicked button is already checked at this point, so the search goes on from the current row
// in the new direction.
void SearchPanel::optSens_Click() { cmdNext_Click(); }

void SearchPanel::cmdErase_Click()
{
    // Runs txtNom_Change when there was text, which disables cmdErase and forgets the person told
    // last.
    txtNom->setText(QString());
    optSens[0]->setChecked(true);
    cmdAdd->setEnabled(false);
    txtNom->setFocus();
    FlexGridModel &g = m_window->grid();
    if (g.Rows() > 1) {
        g.setRow(1);
        m_window->Affiche_Personne_Sel();
        g.setCol(0);
    }
    // Focus ends on the grid, as the last call wins over the one given to the name box above.
    m_window->gridView()->setFocus();
}

void SearchPanel::cmdAdd_Click()
{
    FlexGridModel &g = m_window->grid();
    const QString typed = txtNom->text();
    // Starting from yes lets the addition go on unless the duplicate check sets the answer to no.
    int answer = vbYes;
    persons::Verif_Doublon_Personne(g, typed, QString(), answer, m_window->persons().editState().Ligne_Editee);
    if (answer == vbNo)
        return;
    // What follows writes to g.Row(), so it relies on Ajout_Nom leaving the new person's row
    // current.
    m_window->Ajout_Nom(g.Row());
    // The column follows the name that comes first in the mode: 1 and 3 start with the first name
    // (column 1), 0 and 2 with the name (column 0). Without a mode index the current column stays.
    switch (cboSearch->currentIndex()) {
    case 1:
    case 3: g.setCol(1); break;
    case 0:
    case 2: g.setCol(0); break;
    default: break;
    }
    g.setCellAlignment(g.Row(), g.Col(), FlexGridModel::AlignCenter);
    g.setText(typed);
    // Runs while the cell still holds the text as typed; the formatted name replaces it only
    // afterwards.
    m_window->persons().Ajout_xmlUTILISATEUR(g.Row());
    QString stored = typed;
    persons::Format_Nom_Saisie(stored);
    g.setText(stored);
    m_window->persons().sortState().Col_Tri = 0;
    m_window->persons().sortState().Col_Tri_Precedent = -1;
    m_window->Tri_Simple_1colonne(0);
    // The sort can move the new person to another row, so the text still in the box is searched
    // again. The result is not announced.
    runSearch(freshStartRow());
}

} // namespace ombrix
