/*
 * Keeps the run's single start-up state and sends settings reads and writes to the INI file it
 * names.
 */
#include "core/AppState.h"

#include "platform/files/IniFile.h"

namespace ombrix {

AppState &appState()
{
    // Built on the first call, with empty texts and zero sizes until start-up fills it.
    static AppState s;
    return s;
}

// The path is taken at each call, so Chemin_INI must be set beforehand.
QString LireINI(const QString &section, const QString &key) { return LireINI(appState().Chemin_INI, section, key); }

void EcrireINI(const QString &section, const QString &key, const QString &value)
{
    EcrireINI(appState().Chemin_INI, section, key, value);
}

} // namespace ombrix
