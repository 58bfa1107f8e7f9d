/*
 * Turns a topic number or a fixed page name into the path of an .htm page under "Aide/" and has
 * the browser open it. The functions of the Help namespace that open a page first set the path
 * (and the topic) on the one shared HTMLHelp object, then call its method. Those methods all go
 * through display(), which stops at the first check that fails.
 */
#include "platform/desktop/Help.h"

#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ombrix {

namespace {
const QString kTitle = QStringLiteral("OMBRIX - Fichier d'aide");

void notFound(const QString &path)
{
    MsgBox(QString::fromUtf8("Le fichier ") + path + QString::fromUtf8(" n'a pas été trouvé.") + QChar(10) +
               QString::fromUtf8("Assurez-vous qu'il se trouve bien sur le répertoire de l'application."),
           vbExclamation, kTitle);
}

} // namespace

bool HTMLHelp::CheckCHMFile(const QString &file)
{
    if (file.right(3).compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0)
        return true;
    MsgBox(file + QString::fromUtf8(" n'est pas un fichier d'aide HTML valide."), vbExclamation, kTitle);
    return false;
}

QString HTMLHelp::pagesFolder(const QString &chmPath)
{
    // Only the folder of the path counts, not the file's name: "/opt/x/ombrix.chm" gives
    // "/opt/x/Aide/".
    return QFileInfo(chmPath).absolutePath() + QStringLiteral("/Aide/");
}

bool HTMLHelp::EnsureFileExists(QString &path)
{
    // The name is appended as it is, so the program folder's path must end with a slash.
    if (!path.contains(u'/'))
        path = ProgramFolder::path() + path;
    // "ombrix.chm" and "Ombrix.chm" name one help file: its folder of pages.
    if (QFileInfo(pagesFolder(path)).isDir())
        return true;
    notFound(path);
    return false;
}

bool HTMLHelp::display(const QString &page)
{
    // Cleared before the checks, so that a failed call does not leave the page of an earlier one.
    HHWndHandle.clear();
    // The name is checked first: a wrong one shows a single message and is not completed.
    if (!CheckCHMFile(CHMFile) || !EnsureFileExists(CHMFile))
        return false;
    const QString full = pagesFolder(CHMFile) + page;
    // The folder can exist without this page, as for a topic 12 with no "12.htm".
    if (!QFileInfo::exists(full)) {
        notFound(full);
        return false;
    }
    if (!Shell::openUrl(QUrl::fromLocalFile(full)))
        return false; // the browser could not be started: no message, as for a failing help control
    HHWndHandle = full;
    return true;
}

bool HTMLHelp::HHDisplayTopicID() { return display(QString::number(HHTopicID) + QStringLiteral(".htm")); }
bool HTMLHelp::HHDisplayContents() { return display(QStringLiteral("index.htm")); }
bool HTMLHelp::HHDisplayIndex() { return display(QStringLiteral("motscles.htm")); }

HTMLHelp &Aide_HTML()
{
    static HTMLHelp help;
    return help;
}

} // namespace ombrix

namespace ombrix::Help {

QString folder() { return ProgramFolder::path() + QStringLiteral("Aide/"); }
QString topicPage(int topic) { return folder() + QString::number(topic) + QStringLiteral(".htm"); }
QString contentsPage() { return folder() + QStringLiteral("index.htm"); }

bool HHDisplayTopicID(int topic)
{
    HTMLHelp &h = Aide_HTML();
    // Set at each call, since the shared object keeps the path of the last one.
    h.CHMFile = ProgramFolder::path() + QStringLiteral("ombrix.chm");
    h.HHTopicID = topic;
    return h.HHDisplayTopicID();
}

bool HHDisplayContents()
{
    HTMLHelp &h = Aide_HTML();
    h.CHMFile = ProgramFolder::path() + QStringLiteral("Ombrix.chm");
    return h.HHDisplayContents();
}

bool HHDisplayIndex()
{
    HTMLHelp &h = Aide_HTML();
    h.CHMFile = ProgramFolder::path() + QStringLiteral("Ombrix.chm");
    return h.HHDisplayIndex();
}

} // namespace ombrix::Help
