#pragma once
// The web settings of the open board (the `HTML*` elements of its document) read into the web
// dialog's snapshot when the dialog opens, and written back by its "Créer" command.
//
// Every setting is read on its own: an element that an older or damaged board lacks is created
// with the value a new board holds (the board file is saved once at the end of the reading), and
// a value its control cannot take gives that control's fallback. The dialog therefore always opens
// fully filled, and "Créer" never writes blanks over what the board held.
#include "platform/boxes/MsgBox.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"
#include "outputs/web/WebExportSettings.h"

#include <QDomDocument>

namespace ombrix::web {

// The open board and the files around it.
using WebBoardContext = pdfdialog::PdfBoardContext;

struct WebLoadResult {
    WebExportSettings settings;
    // Settings whose stored value could not be used and took their fallback (element names).
    QStringList fallbacks;
    int created = 0;       // elements created with their new-board value
    bool saved = false;    // the board file was saved because elements were created
};

// Reads every web setting of the board; reads [File] "HTML dir files" for the output folder (the
// data folder when the key is empty or the folder is gone, and the key is then rewritten).
WebLoadResult HTML_LoadForm(const WebBoardContext &ctx);

// Writes the snapshot into the board document (not saved here): every setting, the value orders of
// the sort levels on data columns (`HIERARValue`, first value first whatever the level's
// direction), fonts and colours (colours in decimal). Missing elements are created first.
void storeWebSettings(QDomDocument &doc, const WebExportSettings &s);

// The refusal of "Créer", if any: no level-1 column, or a board of one person without name and
// first name. `rows` / `name`, `firstName`: the person grid's row count (title row included) and
// the name and first name of its row 1.
struct WebCreateRefusal {
    bool refused = false;
    QString message;
    QString title;
    MsgBoxStyle style;         // MsgBox style
    int tab = -1;          // tab brought to the front
};
WebCreateRefusal webCreateRefusal(const WebExportSettings &s, int rows, const QString &name,
                                     const QString &firstName);

} // namespace ombrix::web
