#pragma once
// Qt's own texts (the standard file, colour and font dialogs, the line edits' menus) in French:
// the translations of the Qt base module from Qt's translations folder.
class QTranslator;

namespace ombrix {

// Loads "qtbase_fr" from QLibraryInfo's translations path and installs it on the application, which
// owns it. Returns the installed translator, or nullptr when the file is missing (Qt then speaks
// English; nothing else changes).
QTranslator *installQtFrenchTranslations();

} // namespace ombrix
