// The desktop's application for a type of file, found from the desktop's lists in scratch folders:
// a default in a list of preferences, the desktop's own list first, an association removed, an
// entry whose file or program is missing, an entry in a subfolder, no cache, nothing at all.
#include "platform/desktop/DesktopApplications.h"

#include "DesktopFolders.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace ombrix;
using ombrix::test::DesktopFolders;

namespace {

const QString kPdf = QStringLiteral("application/pdf");

// Two installed readers in the first system folder, with the system's cache naming a first.
void twoReaders(DesktopFolders &d)
{
    d.program("lecteur-a");
    d.program("lecteur-b");
    d.entry("sys1/applications", "a.desktop", "lecteur-a %f");
    d.entry("sys1/applications", "b.desktop", "lecteur-b %U");
    d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=b.desktop;\napplication/pdf=a.desktop;b.desktop;\n");
}

// One row of the table: make fills empty scratch folders, then the lookup's status, id and program
// are compared with the three last fields.
struct Case {
    const char *name;
    std::function<void(DesktopFolders &)> make;
    DesktopApplication::Status status;
    const char *id;      // the entry found (or the first named, when none is installed)
    const char *program; // the program found, in bin ("" none)
};

} // namespace

TEST(DesktopApplications, TheDesktopsRulesChooseTheApplication)
{
    using S = DesktopApplication;
    const Case cases[] = {
        {"nothing at all", [](DesktopFolders &) {}, S::NoAssociation, "", ""},
        {"only another type named",
         [](DesktopFolders &d) {
             // Both types named here begin with "application/pdf", in a cache and in a list of
             // defaults. A lookup comparing only the start of the line would find a.desktop, which
             // is installed and would run.
             d.program("lecteur-a");
             d.entry("sys1/applications", "a.desktop", "lecteur-a");
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdfx=a.desktop;\ntext/plain=a.desktop;\n");
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf+zip=a.desktop\n");
         },
         S::NoAssociation, "", ""},
        {"the system's cache", twoReaders, S::Found, "a.desktop", "lecteur-a"},
        {"a default in the user's list",
         [](DesktopFolders &d) {
             twoReaders(d);
             // The added association comes first in the file and names a, yet the default wins:
             // the kind of group counts, not its place. The blanks around "=" and the missing
             // final semicolon must not matter either.
             d.write("config/mimeapps.list", "[Added Associations]\napplication/pdf=a.desktop;\n"
                                             "[Default Applications]\napplication/pdf = b.desktop\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"the user's list before the system's",
         [](DesktopFolders &d) {
             twoReaders(d);
             d.write("sysconfig/mimeapps.list", "[Default Applications]\napplication/pdf=a.desktop\n");
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=b.desktop\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"a default in a system applications folder",
         [](DesktopFolders &d) {
             twoReaders(d);
             // The default stands in sys2 while the cache naming a first stands in sys1. Defaults
             // are therefore looked for through all the folders before any association is
             // considered.
             d.write("sys2/applications/mimeapps.list", "[Default Applications]\napplication/pdf=b.desktop;\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"the desktop's own list first",
         [](DesktopFolders &d) {
             twoReaders(d);
             // The variable holds several desktop names separated by colons. "Autre" has no list
             // here, so the second name is tried, in lower case: "Bureau" gives
             // bureau-mimeapps.list, which goes before the plain mimeapps.list of the same folder.
             d.set("XDG_CURRENT_DESKTOP", "Autre:Bureau");
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=a.desktop\n");
             d.write("config/bureau-mimeapps.list", "[Default Applications]\napplication/pdf=b.desktop\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"a default not installed: the next one named",
         [](DesktopFolders &d) {
             twoReaders(d);
             // No entry file is made for parti.desktop, so the search goes on along the same line
             // to b.desktop.
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=parti.desktop;b.desktop;\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"a default whose file is missing: the associations",
         [](DesktopFolders &d) {
             twoReaders(d);
             // The only default leads nowhere, so the lookup falls back to the cache, where a
             // comes first.
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=parti.desktop\n");
         },
         S::Found, "a.desktop", "lecteur-a"},
        {"an association removed by the user",
         [](DesktopFolders &d) {
             twoReaders(d);
             // The cache still says a then b; the removal strikes out a and leaves b.
             d.write("config/mimeapps.list", "[Removed Associations]\napplication/pdf=a.desktop;\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"a system default the user removed",
         [](DesktopFolders &d) {
             twoReaders(d);
             d.write("sys1/applications/mimeapps.list", "[Default Applications]\napplication/pdf=a.desktop\n");
             // The user's removal outranks sys1, so it cancels a both as that folder's default and
             // as the first association of its cache. Cancelling only one of the two would still
             // give a.
             d.write("config/mimeapps.list", "[Removed Associations]\napplication/pdf=a.desktop\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"a removal applies to lower ranks only",
         [](DesktopFolders &d) {
             twoReaders(d);
             // sys2 ranks below sys1, whose cache has already offered a by the time this removal
             // is met. Gathering all the removals beforehand would wrongly give b.
             d.write("sys2/applications/mimeapps.list", "[Removed Associations]\napplication/pdf=a.desktop\n");
         },
         S::Found, "a.desktop", "lecteur-a"},
        {"an added association before the cache",
         [](DesktopFolders &d) {
             twoReaders(d);
             // List and cache are in the same folder here, so only the order between the two can
             // bring b before a.
             d.write("sys1/applications/mimeapps.list", "[Added Associations]\napplication/pdf=b.desktop;\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"the user's applications before the system's",
         [](DesktopFolders &d) {
             twoReaders(d);
             // Only the cache is in the user's folder; b.desktop itself is still found in sys1.
             // The folder that names an id need not be the one that holds its entry.
             d.write("home/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=b.desktop;\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"only entries whose file is missing",
         [](DesktopFolders &d) {
             // Neither id has a file. The answer differs from NoAssociation because something was
             // named, and it reports the first id of the line.
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=parti.desktop;autre.desktop;\n");
         },
         S::EntryMissing, "parti.desktop", ""},
        {"a hidden entry counts as missing",
         [](DesktopFolders &d) {
             twoReaders(d);
             // The user's a.desktop stands for the id, hidden as it is: the search must not go on
             // to the valid a.desktop in sys1, but pass to the next id, b.
             d.entry("home/applications", "a.desktop", "lecteur-a", "Hidden=true\n");
         },
         S::Found, "b.desktop", "lecteur-b"},
        {"the program not on the path",
         [](DesktopFolders &d) {
             // No program is created in this row, so the entry is found but its command is not.
             // The id is still reported, with an empty program.
             d.entry("sys1/applications", "a.desktop", "lecteur-absent %f");
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=a.desktop;\n");
         },
         S::ProgramMissing, "a.desktop", ""},
        {"the user's entry hides the system's",
         [](DesktopFolders &d) {
             twoReaders(d);
             d.entry("home/applications", "a.desktop", "lecteur-absent");
             // This cache names a alone, so b cannot take over. ProgramMissing then shows that the
             // user's entry was the one read, since the system's names lecteur-a, which exists.
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=a.desktop;\n");
         },
         S::ProgramMissing, "a.desktop", ""},
        {"a program its TryExec does not find",
         [](DesktopFolders &d) {
             d.program("lecteur-a");
             // The program of the Exec line exists; the failing TryExec alone is enough to refuse
             // the entry.
             d.entry("sys1/applications", "a.desktop", "lecteur-a", "TryExec=lecteur-absent\n");
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=a.desktop;\n");
         },
         S::ProgramMissing, "a.desktop", ""},
        {"an entry without a program",
         [](DesktopFolders &d) {
             // The only Exec line belongs to an action's group. Reading keys without regard to
             // their group would take lecteur-a as the entry's program.
             d.write("sys1/applications/a.desktop", "[Desktop Entry]\nType=Application\nName=Lecteur\n"
                                                     "[Desktop Action Nouveau]\nExec=lecteur-a\n");
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=a.desktop;\n");
         },
         S::BadEntry, "a.desktop", ""},
        {"an entry in a subfolder",
         [](DesktopFolders &d) {
             d.program("lecteur-a");
             // A subfolder is joined to the file's name by a hyphen in the id. As this name holds
             // a hyphen of its own, turning every hyphen into a slash would look for
             // bureau/visionneuse/pdf.desktop and miss the file.
             d.entry("sys2/applications/bureau", "visionneuse-pdf.desktop", "lecteur-a");
             d.write("sys2/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=bureau-visionneuse-pdf.desktop;\n");
         },
         S::Found, "bureau-visionneuse-pdf.desktop", "lecteur-a"},
        {"no cache: the entries' own types",
         [](DesktopFolders &d) {
             d.program("lecteur-a");
             d.program("lecteur-b");
             // With no cache written, the MimeType lines of the entries decide. The first entry
             // has only text/plain; the second names PDF after another type, so the whole list
             // must be read.
             d.entry("home/applications", "texte.desktop", "lecteur-a", "MimeType=text/plain;\n");
             d.entry("home/applications", "lecteur.desktop", "lecteur-b", "MimeType=image/png;application/pdf;\n");
         },
         S::Found, "lecteur.desktop", "lecteur-b"},
        {"a program named by its full path, quoted",
         [](DesktopFolders &d) {
             const QString p = d.program("mon lecteur");
             // The quotes keep the blank of "mon lecteur" inside one argument. QString::arg
             // replaces numbered markers only, so %f stays as it is.
             d.entry("sys1/applications", "a.desktop", QStringLiteral("\"%1\" --vue %f").arg(p));
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=a.desktop;\n");
         },
         S::Found, "a.desktop", "mon lecteur"},
        // An id never leads out of the applications folders: "..-r.desktop" is no "../r.desktop".
        {"an id that would climb out of the folder",
         [](DesktopFolders &d) {
             d.program("lecteur-a");
             // Real entries are placed just above two applications folders, so that a hyphen read
             // as a slash would reach one of them and give Found instead of EntryMissing.
             d.entry("home", "r.desktop", "lecteur-a %f");
             d.entry("sys1", "r.desktop", "lecteur-a %f");
             d.write("config/mimeapps.list", "[Default Applications]\napplication/pdf=..-r.desktop\n");
         },
         S::EntryMissing, "..-r.desktop", ""},
        // The entry's file stands there but is no file that can be read: said as such.
        {"an entry that is a link to a device",
         [](DesktopFolders &d) {
             // Reading /dev/zero never comes to an end, so the kind of file has to be checked
             // before its content is read.
             QFile::link(QStringLiteral("/dev/zero"), d.path("sys1/applications/a.desktop"));
             d.write("sys1/applications/mimeinfo.cache", "[MIME Cache]\napplication/pdf=a.desktop;\n");
         },
         S::Unreadable, "a.desktop", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so no file passes from one case to the next, and kept until the
        // end of the turn because the checks below still look at the disk.
        DesktopFolders d;
        c.make(d);
        const DesktopApplication app = desktopDefaultApplication(kPdf);
        EXPECT_EQ(app.status, c.status);
        EXPECT_EQ(app.desktopId, QString::fromUtf8(c.id));
        const QString program = *c.program ? d.path(QStringLiteral("bin/") + QString::fromUtf8(c.program)) : QString();
        EXPECT_EQ(app.program, program);
        if (c.status == S::Found) {
            EXPECT_TRUE(QFileInfo(app.entryPath).isFile());
            // Only the part of the id after its last hyphen is compared, since earlier hyphens may
            // stand for folders: "bureau-visionneuse-pdf.desktop" gives "pdf.desktop", which ends
            // the path bureau/visionneuse-pdf.desktop.
            EXPECT_TRUE(app.entryPath.endsWith(QString::fromUtf8(c.id).section(u'-', -1)));
        }
    }
}

TEST(DesktopApplications, ExecLinesSplitIntoArguments)
{
    // Two layers of escapes are undone in turn: those of the entry's value, then those inside
    // quotes. Four backslashes in the file become two, then one. "\s" becomes a blank before the
    // line is split, so it separates arguments unless quoted. Field codes such as %f are kept,
    // $HOME is not expanded, and a quoted empty text counts as an argument.
    const struct {
        const char *exec;
        QStringList arguments;
    } cases[] = {
        {"lecteur %f", {"lecteur", "%f"}},
        {"  lecteur   --vue\t%U ", {"lecteur", "--vue", "%U"}},
        {"\"/opt/mon lecteur/bin/lire\" %f", {"/opt/mon lecteur/bin/lire", "%f"}},
        {"lecteur \"un \\\\\\\\ deux\" \"\\\\\"x\\\\\"\"", {"lecteur", "un \\ deux", "\"x\""}},
        {"\"/opt/mon\\slecteur\" %f", {"/opt/mon lecteur", "%f"}},
        {"/opt/mon\\slecteur %f", {"/opt/mon", "lecteur", "%f"}},
        {"sh -c \"echo \\\\$HOME\"", {"sh", "-c", "echo $HOME"}},
        {"lecteur \"\"", {"lecteur", ""}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(desktopExecArguments(QString::fromUtf8(c.exec)), c.arguments) << c.exec;
}
