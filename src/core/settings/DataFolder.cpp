/*
 * Turns shell folder numbers into paths and prepares the settings file at start-up.
 * setUpDataFolder fills the two paths in the state first, then creates the folder, then the file,
 * since each step needs the one before.
 */
#include "core/settings/DataFolder.h"

#include "core/AppState.h"
#include "core/settings/IniKeys.h"
#include "platform/files/IniFile.h"
#include "platform/files/SpecialFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ombrix {

namespace {
// Chops every trailing slash but a lone one, then adds one back: "a//" gives "a/", and both "" and
// "/" give "/".
QString withSlash(QString p)
{
    while (p.endsWith(u'/') && p.size() > 1)
        p.chop(1);
    return p.endsWith(u'/') ? p : p + u'/';
}
} // namespace

QString Dossier_Special(int folder)
{
    QString p;
    switch (folder) {
    case CSIDL_PERSONAL:
    case CSIDL_COMMON_DOCUMENTS:
        p = SpecialFolders::documents();
        break;
    case CSIDL_APPDATA:
    case CSIDL_COMMON_APPDATA:
        p = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_MYPICTURES:
        p = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        break;
    default:
        break;
    }
    return withSlash(p);
}

QString Dossier_Donnees() { return Dossier_Special(CSIDL_COMMON_DOCUMENTS) + QStringLiteral("Kavel/Ombrix/"); }

bool setUpDataFolder(AppState &state)
{
    state.Dossier_Donnees = Dossier_Donnees();
    state.Chemin_INI = state.Dossier_Donnees + kNomFichierINI;
    SpecialFolders::createPath(state.Dossier_Donnees);
    if (!QFileInfo(state.Chemin_INI).isFile()) {
        QFile f(state.Chemin_INI);
        // Owner-only from the start, as every write of it leaves it: it comes to hold the mail password.
        if (f.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            f.close();
    }
    // Neither the folder's creation nor the file's opening is checked above; this second look at
    // the disk catches a failure of either.
    if (!QFileInfo(state.Chemin_INI).isFile())
        return false;
    const IniKey &k = IniKeys::ConfigurationIdentique;
    // Written only when empty, so a choice already stored survives the next start.
    if (LireINI(state.Chemin_INI, k.section, k.key).isEmpty())
        EcrireINI(state.Chemin_INI, k.section, k.key, k.defaultValue);
    return true;
}

} // namespace ombrix
