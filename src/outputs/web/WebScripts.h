#pragma once
// The two fixed scripts of the pages: the pop-up window opener `na_open_window` (12 lines) and the
// floating layer that keeps the navigation block at the top left of the window as the page
// scrolls, written with the standard DOM. They take nothing from the board or the settings.
#include "outputs/web/WebText.h"

#include <QStringList>

namespace ombrix::web {

const QStringList &HTML_Script_Popup();
const QStringList &HTML_Script_Calques();
// Writes the lines, each ending with CR LF.
void writeScript(PageText &page, const QStringList &lines);

} // namespace ombrix::web
