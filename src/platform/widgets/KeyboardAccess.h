#pragma once
// What a keyboard or screen-reader user needs of every window of the program, done in one place:
// - every control a user can reach gets a name for screen readers: a box, list or grid takes the text
//   of its label (its buddy, else the label just left of it or just above it), a button without text
//   its tool tip;
// - Enter on a push or tool button that has the focus presses that button (as Space does); Enter in
//   any other control runs the window's main action only, where the window marks one: the push
//   buttons other than the window's default stop being "auto default" (Qt would otherwise make the
//   first of them, a "..." or "Tout coché", the default);
// - menu captions get an underlined letter (Alt+letter), unique within their menu where possible.
// `install` (at the application's start) watches the program's windows as they show and applies the
// first two to each (Enter on a focused button as its keys come), naming a window's controls once: when the window first shows, and a control
// shown later (a tab page's) with the window's other new ones, so later shows and tab switches cost
// nothing. A closed combo box's value is heard with its name: its description reads "Label : value",
// kept up to date. It also makes the keyboard focus on a push button visible apart from its default
// frame (a dotted frame).
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QAccessibleEvent;
class QMenu;
class QKeyEvent;
class QMenuBar;
class QWidget;

namespace ombrix::KeyboardAccess {

// Installs, once, the watcher that names the controls of each window of the program (and of each
// page of a tab control as it shows) and settles its default button.
void install();

// Gives a name to every control of `root` that a user can reach and that has none yet.
void nameControls(QWidget *root);
// Takes "auto default" off every push button of `window` but its default one.
void settleDefaultButton(QWidget *window);

// Hands an event to screen readers (Qt's accessibility, when a bridge listens), or to the listener
// set by `setListener` (tests), which then gets every such event whether a bridge listens or not.
void tell(QAccessibleEvent *event);
void setListener(std::function<void(QAccessibleEvent *)> listener);
// Whether anything hears `tell`: a screen reader's bridge or a listener.
bool heard();
// The moment between two focus changes told one after the other: a screen reader passes over a
// focus followed at once by another.
constexpr int kRefocusDelayMs = 150;
// The focus on a cell, and a cell's changes, are told through TellFocus.h; a table or tree of a
// program window that takes the focus other than by a click has its current cell told there
// (`tellCurrentCellSoon`).
// A dialog opens with the focus on its first input control, never on a button (an Enter at once
// then runs nothing). A window shown again after it stepped aside for a job keeps its focus instead:
// its next show does not move it.
void keepFocusAtNextShow(QWidget *window);
// Tells screen readers a short text, whatever control has the focus (a page turned, another person
// on a card, a node expanded): a notification that shows, named by the text, which a screen reader
// speaks at once. Orca reads neither a new name nor a new description of a control of this toolkit,
// nor a new expanded state. The notification stands in no window, so that only its text is said.
// Told through `tell` (a test's listener gets a QAccessible::ObjectShow event whose interface has
// the role QAccessible::Notification and the text as its name); nothing is done when nothing hears.
void announce(const QString &text);

// Whether the key is Enter (the main keyboard's or the keypad's) without Shift, Ctrl or Alt.
bool isEnterKey(const QKeyEvent *event);
// Whether the key moves in a list (Up, Down, Home, End, a page) without Shift, Ctrl or Alt.
bool isMoveKey(const QKeyEvent *event);

// The name a screen reader announces for `w` (its accessible interface's name).
QString spokenName(QWidget *w);
// A label's text as a name: no mnemonic '&', no line breaks, no trailing colon.
QString nameFromLabel(const QString &text);

// `caption` with a mnemonic letter: the first letter of a word not yet in `used`, else any letter
// of it not yet used (letters a to z only, compared without case); the caption unchanged when it
// already has one or no letter is free. The letter taken goes into `used`.
QString withMnemonic(const QString &caption, QSet<QChar> &used);
// The mnemonic letter of a caption (lower case), or a null character.
QChar mnemonicOf(const QString &caption);
// Gives each visible entry of the menu, and each menu of the bar, a mnemonic letter. Entries named in
// `skip` (object names) keep their captions (captions the program sets later, such as file names).
void giveMnemonics(QMenu *menu, const QStringList &skip = {});
void giveMnemonics(QMenuBar *bar);

} // namespace ombrix::KeyboardAccess
