#pragma once
// The web export (`HTML_Export_Pages`): one page per level-1 group or one page for all persons,
// an index page when the persons are listed by name or first name with a page per group, and the
// folder "ombrix_images" of photo copies beside the pages.
//
// The pages and copies are written into a staging folder inside the output folder and replace the
// old pages and images only once all are written. Nothing is removed when the folder cannot take
// pages (empty, relative, "/", missing, read-only), when nothing is exportable, or when a step fails.
#include "persons/NameFormat.h"
#include "outputs/web/WebExportSettings.h"

#include <QStringList>
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::web {

struct WebJobInput {
    const WebExportSettings *settings = nullptr;
    QStringList entries;                    // `lstTriBeforeCreate`, in output order
    const FlexGridModel *persons = nullptr; // `HfgdOmbrix`: row 0 titles, column 4 the photo path
    QString boardPath;                      // `Fichier_Courant`: names the pages
    persons::NameFormatOptions names;       // output form of the names
    QString author = QStringLiteral("Ombrix");
};

struct WebJobResult {
    enum Status {
        Written,
        NothingToExport,   // no entry (or no entry whose person is in the grid)
        FolderRefused,     // the output folder cannot take pages
        Failed,            // a step failed; the old site is whole
        Declined,          // the folder's own files that the pages would replace were kept: nothing written
    };
    Status status = Failed;
    QStringList pages;     // the page files written (names in the output folder)
    // The persons shown without photo because their photo file could not be read, as the end box
    // names them ("Léa MARTIN (ligne 3)").
    QStringList photosUnread;
    QString errorFile;     // the file of a failed step
    QString errorText;
};

WebJobResult HTML_Export_Pages(const WebJobInput &in);

// The ordered person list of the web export (`TriBeforeCreate_Complexe` with the web settings' sort,
// the choice window's ticks and the conditions). `error` receives why no list could be made.
QStringList webOrderedEntries(const WebExportSettings &s, const ChoiceList &choice, const FlexGridModel &grid,
                              QString *error = nullptr);

// Installs the export as the web choice window's runner. `persons` gives the main window's person
// grid; without it the grid is built from the open board's document.
using WebPersonsProvider = std::function<const FlexGridModel *()>;
void installWebExport(WebPersonsProvider persons = {});

} // namespace ombrix::web
