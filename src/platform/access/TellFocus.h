#pragma once
// What the program tells screen readers, in one place: the focus on a cell of its tables, lists and
// trees (a move of the current cell, the focus coming back to a table), a change of a cell's state (a
// mark ticked, a node expanded), the cell a user lands on as a table takes the focus, with its column,
// and the texts announced whatever has the focus. Everything goes through `tell` (tests listen there).
#include <QAccessible>
#include <QModelIndex>
#include <QString>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace ombrix::KeyboardAccess {

// Hands an event to screen readers (Qt's accessibility, when a bridge listens), or to the listener
// set by `setListener` (tests), which then gets every such event whether a bridge listens or not.
void tell(QAccessibleEvent *event);
void setListener(std::function<void(QAccessibleEvent *)> listener);
// Whether anything hears `tell`: a screen reader's bridge or a listener.
bool heard();

// Tells screen readers a short text, whatever control has the focus (a page turned, another person
// on a card, a node expanded): a notification that shows, named by the text, which a screen reader
// speaks at once. Orca reads neither a new name nor a new description of a control of this toolkit,
// nor a new expanded state. The notification stands in no window, so that only its text is said.
// Told through `tell` (a test's listener gets a QAccessible::ObjectShow event whose interface has
// the role QAccessible::Notification and the text as its name); nothing is done when nothing hears.
void announce(const QString &text);
// Announces `text` once the focus is in `window` (the window a closing dialog gives the focus back
// to), after the focus itself has been told, so that the control a screen reader reads as the focus
// comes back does not cut the text: at once (a queued call) when the focus is there already or there
// is no such window, else as the focus next comes into it, or once kComingMs have passed without it
// (the window system gave the window back without the toolkit seeing its focus come). Words asked
// anew for a window replace those still waiting for it: each is said once, never with the next ones.
void announceOnceFocusIn(QWidget *window, const QString &text);

// The line of `index` as the view's accessible table counts it: its row, or in a tree the line it
// stands on among the lines shown.
int lineOf(QAbstractItemView *view, const QModelIndex &index);

// The accessible interface of the cell (row, column) of `view`, as its table counts them (a list
// or a tree counts its shown lines); null when there is none.
QAccessibleInterface *cellInterface(QAbstractItemView *view, int row, int column);

// Tells screen readers that the focus is on the cell (row, column) of `view`.
void tellFocusOnCell(QAbstractItemView *view, int row, int column);

// Tells screen readers that the focus is on the current cell of `view`, then, where the view shows
// column titles, announces the cell by its column and its value ("Ville : Lyon"): a screen reader
// that reads the whole row as the focus comes into a table would not say which cell the user is on.
void tellCurrentCell(QAbstractItemView *view);

// The same for a view taking the focus, once the focus now coming to it has been told (Qt tells the
// bare table after the view's focus-in): by a call queued from the focus-in, which finds the view's
// current cell then, and tells nothing when the view has lost the focus meanwhile.
void tellCurrentCellOnceFocused(QAbstractItemView *view);
// A window with this property true stands over the program's other windows while it shows (the
// progress window): no table's cell is told meanwhile.
inline constexpr const char *kStandsOver = "ombrixStandsOver";

// Notes that `window` has been asked to come to the front (given its activation back as a box over it
// closed, shown again from a menu) and is not active yet: the window system may activate the window
// underneath before it, or after it for a moment, whose table would be heard before or between the
// words of `window`. While `window` is shown and not active, no table of another window is told,
// until `window` has come and the user acts (a key or a mouse button), or `window` is hidden or gone;
// kComingMs bounds the hold for a window that never comes, or that the user leaves through the
// window system at once. A table held back so, which has the focus as the hold ends (`window` did not
// come, or the user went back), is told then. Nothing is noted for a window that is active already.
constexpr int kComingMs = 1500;
void windowComing(QWidget *window);

// While one lives, a command chosen in `window` (a menu entry, a button of its toolbar) runs: the
// user is not on its tables, whose cells are not told meanwhile (a window the command builds may run
// the events pending before it shows: the window's focus coming back as the menu closed would have
// its table's cell heard before the new window's name). What the command itself tells is told.
class CommandUnderWay {
public:
    explicit CommandUnderWay(QWidget *window);
    ~CommandUnderWay();
    CommandUnderWay(const CommandUnderWay &) = delete;
    CommandUnderWay &operator=(const CommandUnderWay &) = delete;

private:
    QWidget *m_window;
    quint64 m_announcements; // the program's announcements made before it: one made during the
                             // command (its end box's words) is its last word, not cut by a cell
};

// The words for the cell (row, column) of `view`: its column title and its value as a screen reader
// hears them ("Ville : Lyon", "A publier : coché"), or its value alone where the view shows no
// titles.
QString cellInWords(QAbstractItemView *view, int row, int column);

// Tells screen readers that the states `changed` of the cell (row, column) of `view` changed.
void tellCellState(QAbstractItemView *view, int row, int column, QAccessible::State changed);

// Says each value an editable combo box comes to under the arrows (Up, Down, Page Up ...), its list
// closed: a screen reader says nothing there, taking the new text of an editable combo box for the
// one it has read already. A value typed, or chosen in the open list, is not said again.
void tellValueUnderArrows(QComboBox *combo);

// Tells screen readers that the focus is on `w` (a control shown in place, such as a cell's editor),
// when `w` has the focus.
void tellFocusOn(QWidget *w);

// Tells again, once the events under way have run, that the focus is on the entry of the menu that
// is open. Going from one menu of the bar to the next (Right, Left), the toolkit gives the window's
// control the focus for a moment, and tells it, after the next menu's entry: a screen reader that
// gets several focus events at once reads the last only, which is then the menu's entry again.
void tellOpenMenuEntryAgain();

// What a control of a program window tells as it takes the focus (called by the watcher of
// KeyboardAccess): a table, tree or list taken other than by a click tells its current cell or entry
// once focused (`tellCurrentCellOnceFocused`); a line box, a cell's editor among them, is read by its focus (its
// caret's moves before it left out, but for an editor opened by a letter typed); a multi-line text box
// is described by its text (up to kDescribedLength characters), which a screen reader would not read
// from a caret left after a final line break.
constexpr int kDescribedLength = 300;
void tellOnFocusIn(QWidget *w, Qt::FocusReason reason);

// Notes the user's input (called by the watcher of KeyboardAccess for every event): a key press that
// types a character makes the user "typing" until the key has been handled (the events it posted
// run). A cell's editor opened by a typed letter is left as the typing has it: its caret's moves,
// the letters typed, are not held back.
void noteInput(const QEvent *event);
bool typing();
// The time of the last key press noted (the window system's clock, a key handed on later keeping
// its own): false when none has come yet.
bool lastKeyPressAt(ulong *at);

} // namespace ombrix::KeyboardAccess
