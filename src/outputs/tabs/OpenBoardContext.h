#pragma once
// The open board and the files around it, as an output dialog (print, PDF, web pages) needs them:
// the main window fills one when it opens the dialog.
#include <QDomDocument>
#include <QString>

#include <functional>

namespace ombrix {

class FlexGridModel;

struct OpenBoardContext {
    QDomDocument *doc = nullptr;              // `DocXML`
    std::function<bool(QString *error)> save; // saves `DocXML` to `Fichier_Courant`
    QString boardPath;                        // `Fichier_Courant`
    QString iniPath;                          // `Chemin_INI`
    QString dataFolder;                       // `Dossier_Donnees`
    const FlexGridModel *persons = nullptr;   // the person grid (row 0 titles, one row per person)

    bool saveBoard(QString *error = nullptr) const { return save ? save(error) : false; }
};

} // namespace ombrix
