#pragma once
// The program folder (where the executable stands): Fonts/, Images/Icones/, default photos, help pages.
#include <QString>

namespace ombrix::ProgramFolder {

// The folder, with a trailing "/". Defaults to the running executable's folder; when no application
// object exists yet (or in tests) it falls back to the build's program folder.
QString path();
// Points the program folder elsewhere (tests); an empty text restores the default.
void setPath(const QString &folder);

} // namespace ombrix::ProgramFolder
