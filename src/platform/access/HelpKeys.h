#pragma once
// The help key of every window: F1 pressed in a window opens the help page of the window's topic,
// whatever control of it has the focus and before that control sees the key. A window only says its
// topic; one filter on the application serves them all. A held F1 opens one page: its repeats are
// taken and do nothing. F1 in a window with no topic goes on to its
// controls as any key does: the window below a dialog never answers for the dialog.
class QWidget;

namespace ombrix::HelpKeys {

// The topic whose page F1 opens in `window` (0: none, F1 left to the window's own handling).
void setTopic(QWidget *window, int topic);
int topic(const QWidget *window);

} // namespace ombrix::HelpKeys
