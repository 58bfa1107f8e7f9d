#pragma once
// The program folder (where the executable stands): Fonts/, Images/Icones/, default photos, help pages.
#include <QString>

namespace ombrix::ProgramFolder {

// The folder, with a trailing "/": the running executable's own folder (links resolved); an
// executable standing in <prefix>/bin without Fonts/ beside it uses <prefix>/lib/ombrix. The
// program never looks for its folder anywhere else (no path of the build is kept in it).
QString path();
// Points the program folder elsewhere (tests); an empty text restores the default.
void setPath(const QString &folder);

} // namespace ombrix::ProgramFolder
