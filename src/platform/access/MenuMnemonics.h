#pragma once
// The underlined letters of the menus (Alt+letter): each caption of a menu, and each menu of the bar,
// gets one, unique within its menu where possible. Each menu is named by its caption for screen
// readers, a menu of the bar announcing its name as it opens (heard before its first entry), and a
// menu opened by Alt and its letter stays open when a screen reader hands the keys on late (menuKeys).
#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

class QEvent;
class QMenu;
class QMenuBar;
class QObject;

namespace ombrix::KeyboardAccess {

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

// A caption without its mnemonic marks ("&Fichier" is "Fichier", "&&" is "&").
QString withoutMnemonic(const QString &caption);

// Watches the events of the application for the menus (called by KeyboardAccess's watcher); true
// when the event is to go no further. A screen reader that listens to the keys (as Orca does) gets
// each key before the program and hands it back a moment later: the Alt of Alt+F can come back after
// the letter has opened the menu, and a menu closes on an Alt pressed in it. A menu opened by its
// letter with Alt down takes no Alt press until that Alt has come up.
bool menuKeys(QObject *watched, QEvent *event);

} // namespace ombrix::KeyboardAccess
