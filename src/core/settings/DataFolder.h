#pragma once
// The data folder "<documents>/Kavel/Ombrix/" and the settings file in it.
#include <QString>

namespace ombrix {

struct AppState;

// Shell folder numbers that the program asks for.
enum DossierSpecial {
    CSIDL_PERSONAL = 5,          // the user's documents
    CSIDL_APPDATA = 26,          // the user's application data
    CSIDL_COMMON_APPDATA = 35,   // application data shared by the users of the machine
    CSIDL_MYPICTURES = 39,
    CSIDL_COMMON_DOCUMENTS = 46, // documents shared by the users: the user's documents folder here
};

// The folder's path, always ending with exactly one "/". A number with no folder here gives "/".
QString Dossier_Special(int folder);
// Dossier_Special(46) + "Kavel/Ombrix/".
QString Dossier_Donnees();

// Lays out the data folder for the start-up: sets state.Dossier_Donnees and state.Chemin_INI,
// creates the whole folder path and an empty settings file when they are missing, and writes "0"
// into [Options] "Configuration identique" when it reads empty. Returns false when the settings
// file still does not exist afterwards (the program cannot run without it).
bool setUpDataFolder(AppState &state);

} // namespace ombrix
