/*
 * Builds help page paths under the program folder and passes them to Shell::openDocument,
 * returning its result unchanged; topic 12 gives "Aide/12.htm" in that folder.
 */
#include "platform/Help.h"

#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

namespace ombrix::Help {

QString folder() { return ProgramFolder::path() + QStringLiteral("Aide/"); }
QString topicPage(int topic) { return folder() + QString::number(topic) + QStringLiteral(".htm"); }
QString contentsPage() { return folder() + QStringLiteral("index.htm"); }
bool HHDisplayTopicID(int topic) { return Shell::openDocument(topicPage(topic)); }
bool HHDisplayContents() { return Shell::openDocument(contentsPage()); }

} // namespace ombrix::Help
