#pragma once
// The underlined letters of the menus (Alt+letter): each caption of a menu, and each menu of the bar,
// gets one, unique within its menu where possible.
#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;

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

} // namespace ombrix::KeyboardAccess
