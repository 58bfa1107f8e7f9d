#pragma once
// The program's help: a folder of HTML pages "Aide/" in the program folder, one page "<topic>.htm"
// per topic number, and "index.htm" for the contents. Opened in the user's browser.
#include <QString>

namespace ombrix::Help {

QString folder();                 // ProgramFolder + "Aide/"
QString topicPage(int topic);     // folder() + "<topic>.htm"
QString contentsPage();           // folder() + "index.htm"
// Opens the page when it exists; false (and nothing shown) otherwise.
bool HHDisplayTopicID(int topic);
bool HHDisplayContents();

} // namespace ombrix::Help
