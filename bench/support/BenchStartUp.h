#pragma once
// The start-up board of a benchmark that runs the main window: a board written into the data
// folder (made first) and named in the settings file as the file the program opens at its start.
// Header only: the benchmarks that include it link the main window.
#include "core/AppState.h"
#include "core/settings/DataFolder.h"
#include "platform/IniFile.h"

#include <functional>

namespace ombrix::bench {

// Writes the board with `write` as "Grande école.obz" of the data folder and names it the start-up
// file; its path, or an empty text when the folder or the board could not be written.
inline QString startUpBoard(const std::function<bool(const QString &path)> &write)
{
    AppState &st = appState();
    if (!setUpDataFolder(st))
        return QString();
    const QString path = st.Dossier_Donnees + QStringLiteral("Grande école.obz");
    if (!write(path))
        return QString();
    EcrireINI(st.Chemin_INI, QStringLiteral("File"), QStringLiteral("StartUpFile"), path);
    return path;
}

} // namespace ombrix::bench
