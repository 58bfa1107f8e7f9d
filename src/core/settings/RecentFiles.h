#pragma once
// The recent-files list: the last ten boards opened, newest first, kept in the per-user settings
// (section "MROF", keys "0" to "9"). The first five are shown at the foot of the "Fichier" menu;
// the window that holds that menu registers a refresher, called with the five entries after
// every change of the list.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ombrix {

constexpr int kMrofSize = 10;
constexpr int kMrofMenuEntries = 5;
inline const QString kMrofSection = QStringLiteral("MROF");
inline const QString kRecentFilesEmptyCaption = QStringLiteral("Liste des fichiers récents");

struct RecentFileMenuEntry {
    bool visible = false;
    bool enabled = true;
    QString caption;
};

QString recentFile(int index);
// Returns false when the settings could not be written.
bool setRecentFile(int index, const QString &path);
// Keys "0" to "9".
QStringList recentFiles();
// The five menu entries as the list stands: entry i shows key i as "<i+1> <file name>"; an empty key
// hides its entry, and entry 0 then gets back the caption "Liste des fichiers récents", disabled.
QList<RecentFileMenuEntry> recentFileMenuEntries();

using RecentFilesRefresher = std::function<void(const QList<RecentFileMenuEntry> &)>;
// Installs the menu refresher; returns the previous one.
RecentFilesRefresher setRecentFilesRefresher(RecentFilesRefresher refresher);

// What recording a board in the list calls on the window to tell, in this order.
struct RecentFilesOutcome {
    // The file is no longer there: it left the list, and these words say so ("" otherwise).
    QString gone;
    // The list could not be written: the error's words ("" when none); the menu was not refreshed.
    QString error;
};
// The title of the error's box.
QString recentFilesErrorTitle();

// Records `path` as the newest board: an existing file moves (or enters) at key "0", replacing any
// entry of the same file name; a missing file is removed from the list, and the outcome says so.
// Then the menu is refreshed. An empty path does nothing.
RecentFilesOutcome ListeMROF(const QString &path);

} // namespace ombrix
