#pragma once
// Special folders of the desktop: the user's documents folder stands in for the shared documents
// folder, and the program's data folder is "<documents>/Kavel/Ombrix/".
#include <QString>

namespace ombrix::SpecialFolders {

// The user's documents folder, with a trailing "/" (QStandardPaths; follows HOME, so tests point it elsewhere).
QString documents();
// The data folder "<documents>/Kavel/Ombrix/" (not created here).
QString dataFolder();
// Creates the whole path of `folder`; true when it exists afterwards.
bool createPath(const QString &folder);

} // namespace ombrix::SpecialFolders
