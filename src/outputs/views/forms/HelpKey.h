#pragma once
// F1 in a window of the views opens its help topic through the program's help.
class QWidget;
#include <functional>

namespace ombrix {

// F1 anywhere in `window` runs `before` (when given), then opens `topic`; a missing help page is
// said in a message.
void installHelpKey(QWidget *window, int topic, std::function<void()> before = {});
void showHelpTopic(int topic);

} // namespace ombrix
