#pragma once
// Pasting into the multi-line boxes of every window (QTextEdit, QPlainTextEdit), whatever the
// clipboard holds. Qt's text boxes read the first format of what they are handed to paste: an empty
// clipboard (nothing copied yet in this session, or the program that copied has quit and taken its
// data with it) would end the program. The guard, installed once on the application, lets a paste
// key (Ctrl+V, Shift+Insert, the keyboard's Paste key) or a middle click reach a text box only when
// the clipboard (the mouse selection for the middle click) offers at least one format; otherwise the
// paste does nothing. A window needs nothing of its own: every text box of the program is guarded.
class QMimeData;

namespace ombrix {

// Installs the guard on the application, once (later calls do nothing).
void installPasteGuard();

// Whether `data` holds anything a text box could paste (at least one format).
bool pasteHasContent(const QMimeData *data);

} // namespace ombrix
