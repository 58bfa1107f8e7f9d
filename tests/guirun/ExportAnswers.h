#pragma once
// The answers of gui_run to an export (PDF, web pages): its dialog filled and started, the choice
// window, the file to save and the questions answered, the file checked written, the dialog closed.
#include "GuiDriver.h"

#include <QString>

class QFileDialog;

namespace ombrix::guirun {

// The whole path typed in the file name box of a file dialog, then its "Open" or "Save".
void chooseFile(QFileDialog *fd, const QString &path);
// Answers the questions of an export: the data choice window gets "Tout coché" then its start
// button, a file to save goes to `file`, the list of photo paths no longer valid gets "Oui" (go on),
// another box its "no" (or its only button); the export dialog itself and the progress window are
// left alone.
void answerExport(GuiDriver &d, const char *exportDialog, const QString &file);
// The menu entry `action` opens the export dialog `dialog`: the first sort level set on the names,
// `create` pressed, the questions answered until a file ending with `suffix` is written, then
// `close` pressed.
void exportStep(GuiDriver &d, const QString &action, const char *dialog, const char *create, const char *close,
                const QString &suffix, const QString &file);

} // namespace ombrix::guirun
