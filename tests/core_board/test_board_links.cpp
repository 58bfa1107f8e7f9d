// A visagerie opened through symbolic links (a synchronised folder, a shortcut kept on the desktop):
// its save writes the file where the whole chain of links leads, and every link stays a link.
#include <gtest/gtest.h>

#include "EntryTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <string>
#include <unistd.h>
#include <vector>

#include "BoardTestUtil.h"
#include "core/board/BoardDocument.h"

using namespace ombrix;
using namespace boardtest;

namespace {

const QByteArray kBoard = "<?xml version=\"1.0\"?><DONNEES Date_creation=\"01/02/03\"><PARAMETRES><EMAIL><EMAIL_title>"
                          "Visagerie</EMAIL_title></EMAIL></PARAMETRES></DONNEES>";

struct Link {
    std::string at;     // relative to the test's folder
    std::string target; // as written in the link; "@" stands for the test's folder
};

// A chain of `count` links from work/Ombrix1.obz to store/real.obz: work/Ombrix1.obz -> link-1.obz
// -> ... -> link-<count - 1>.obz -> ../store/real.obz (all in work/).
std::vector<Link> chainOf(int count)
{
    std::vector<Link> links;
    std::string at = "work/Ombrix1.obz";
    for (int k = 1; k < count; ++k) {
        const std::string next = "link-" + std::to_string(k) + ".obz";
        links.push_back({at, next});
        at = "work/" + next;
    }
    links.push_back({at, "../store/real.obz"});
    return links;
}

struct Case {
    const char *why;
    std::vector<const char *> folders;
    std::vector<Link> links;
    const char *opened; // the path the visagerie is opened by
    const char *real;   // the file the save must write; "" when the save must fail
};

} // namespace

TEST(BoardLinks, TheSaveWritesWhereTheWholeChainLeadsAndKeepsTheLinks)
{
    const std::vector<Case> cases = {
        {"one link", {"work", "store"}, {{"work/Ombrix1.obz", "@/store/real.obz"}}, "work/Ombrix1.obz",
         "store/real.obz"},
        {"two links, the first relative",
         {"work", "sync", "store"},
         {{"work/Ombrix1.obz", "../sync/mid.obz"}, {"sync/mid.obz", "@/store/real.obz"}},
         "work/Ombrix1.obz",
         "store/real.obz"},
        {"three links",
         {"work", "sync", "cloud", "store"},
         {{"work/Ombrix1.obz", "@/sync/mid.obz"}, {"sync/mid.obz", "../cloud/again.obz"}, {"cloud/again.obz", "../store/real.obz"}},
         "work/Ombrix1.obz",
         "store/real.obz"},
        // "../store" from the link's real folder, deep/sync: the decoy beside the folder's link is not
        // the visagerie.
        {"two links through a linked folder",
         {"work", "deep/sync", "deep/store", "store"},
         {{"syncdir", "deep/sync"}, {"work/Ombrix1.obz", "../syncdir/mid.obz"}, {"deep/sync/mid.obz", "../store/real.obz"}},
         "work/Ombrix1.obz",
         "deep/store/real.obz"},
        {"links that loop",
         {"work"},
         {{"work/Ombrix1.obz", "loop-a.obz"}, {"work/loop-a.obz", "loop-b.obz"}, {"work/loop-b.obz", "loop-a.obz"}},
         "work/Ombrix1.obz",
         ""},
        // As far as the system follows links: saved where the chain leads.
        {"a chain of 40 links", {"work", "store"}, chainOf(40), "work/Ombrix1.obz", "store/real.obz"},
        // One more than the system follows: the save fails and says why.
        {"a chain of 41 links", {"work", "store"}, chainOf(41), "work/Ombrix1.obz", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path();
        for (const char *f : c.folders) {
            ASSERT_TRUE(QDir(root).mkpath(QLatin1String(f)));
            ASSERT_TRUE(writeFile(root + u'/' + QLatin1String(f) + QStringLiteral("/notes.txt"), "à garder\n"));
        }
        const bool saves = *c.real != '\0';
        const QString real = root + u'/' + QLatin1String(c.real);
        if (saves) {
            ASSERT_TRUE(writeFile(real, kBoard));
        }
        // The decoy: where a chain read without its folder's links would lead.
        if (QFileInfo::exists(root + QStringLiteral("/store")) && QLatin1String(c.real) != QLatin1String("store/real.obz")) {
            ASSERT_TRUE(writeFile(root + QStringLiteral("/store/real.obz"), "un autre fichier"));
        }
        for (const Link &l : c.links) {
            const QString target = QString::fromStdString(l.target).replace(QStringLiteral("@"), root);
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                                QFile::encodeName(root + u'/' + QString::fromStdString(l.at)).constData()),
                      0);
        }
        const QString opened = root + u'/' + QLatin1String(c.opened);

        Board b;
        if (saves) {
            ASSERT_TRUE(b.loadFile(opened));
        } else {
            const QString elsewhere = root + QStringLiteral("/work/autre.obz");
            ASSERT_TRUE(writeFile(elsewhere, kBoard));
            ASSERT_TRUE(b.loadFile(elsewhere));
            b.setFichier_Courant(opened);
        }
        QMap<QString, QByteArray> expected = testsupport::entriesUnder(root);
        b.write(QStringLiteral("EMAIL_title"), QStringLiteral("Modifié"));
        QString why;
        EXPECT_EQ(b.saveFile(&why), saves) << why.toStdString();
        EXPECT_EQ(b.Fichier_Courant(), opened);

        if (saves) {
            const QByteArray written = readFile(real);
            EXPECT_TRUE(written.contains("<EMAIL_title>Modifié</EMAIL_title>")) << written.constData();
            expected[QLatin1String(c.real)] = "file: " + written;
            // Opened again by its first link, the visagerie holds the edit.
            Board again;
            ASSERT_TRUE(again.loadFile(opened));
            EXPECT_EQ(again.read(QStringLiteral("EMAIL_title")), QStringLiteral("Modifié"));
        } else {
            // The cause is named, not a bare "Erreur d'écriture.".
            EXPECT_EQ(why, QStringLiteral("Le chemin passe par plus de 40 liens symboliques à la suite, ou par une "
                                          "boucle de liens."));
        }
        // Every link still a link with its target, every other file byte for byte, nothing added.
        EXPECT_EQ(testsupport::entriesUnder(root), expected);
    }
}
