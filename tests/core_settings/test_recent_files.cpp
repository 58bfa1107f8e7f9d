#include "core/settings/RecentFiles.h"
#include "platform/files/AppSettings.h"
#include "platform/boxes/MsgBox.h"
#include "FileWrites.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;

extern QString g_testHome;

namespace {
class RecentFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    MsgBoxResponder boxes;
    QList<QList<RecentFileMenuEntry>> refreshes;
    RecentFilesRefresher previous;

    void SetUp() override
    {
        for (int i = 0; i < kMrofSize; ++i)
            ASSERT_TRUE(setRecentFile(i, QString()));
        previous = setRecentFilesRefresher([this](const QList<RecentFileMenuEntry> &e) { refreshes << e; });
    }
    void TearDown() override { setRecentFilesRefresher(previous); }

    // Makes a board file (folder/name) and returns its path.
    QString board(const QString &folder, const QString &name)
    {
        QDir().mkpath(dir.filePath(folder));
        const QString p = dir.filePath(folder + "/" + name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return p;
    }
    void store(const QStringList &keys)
    {
        for (int i = 0; i < kMrofSize; ++i)
            ASSERT_TRUE(setRecentFile(i, keys.value(i)));
    }
    static QStringList padded(QStringList l)
    {
        while (l.size() < kMrofSize)
            l << QString();
        return l;
    }
};
} // namespace

TEST_F(RecentFilesTest, ABoardOfTheSameFileNameReplacesTheOlderEntry)
{
    const QString older = board("A", "classe.obz");
    const QString newer = board("B", "classe.obz");
    store({"/k0.obz", "/k1.obz", "/k2.obz", older, "/k4.obz", "/k5.obz"});
    ListeMROF(newer);
    EXPECT_EQ(recentFiles(), padded({newer, "/k0.obz", "/k1.obz", "/k2.obz", "/k4.obz", "/k5.obz"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // File names are compared without regard to case; folders are not compared.
    const QString upper = board("C", "CLASSE.OBZ");
    ListeMROF(upper);
    EXPECT_EQ(recentFiles(), padded({upper, "/k0.obz", "/k1.obz", "/k2.obz", "/k4.obz", "/k5.obz"}));
}

TEST_F(RecentFilesTest, TheNewestBoardAgainOnlyRewritesKeyZero)
{
    const QString p = board("A", "x.obz");
    store({dir.filePath("A/../A/x.obz"), "/k1.obz"});
    ListeMROF(p);
    EXPECT_EQ(recentFiles(), padded({p, "/k1.obz"}));
}

TEST_F(RecentFilesTest, AnEleventhBoardDropsTheOldest)
{
    QStringList paths;
    for (int i = 0; i < 11; ++i) {
        paths << board("D", QStringLiteral("b%1.obz").arg(i));
        ListeMROF(paths.last());
    }
    QStringList expected;
    for (int i = 10; i >= 1; --i)
        expected << paths[i];
    EXPECT_EQ(recentFiles(), expected);
}

TEST_F(RecentFilesTest, AMissingFileIsAnnouncedAndRemoved)
{
    const QString gone = dir.filePath("gone/perdu.obz");
    store({"/k0", "/k1", "/k2", gone, "/k4", "/k5", "/k6", "/k7", "/k8", "/k9"});
    ListeMROF(gone);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Le fichier perdu.obz n'est plus présent dans le répertoire désigné.\n"
                                                     "Il va donc être retiré de la liste des fichiers récents."));
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    EXPECT_EQ(boxes.boxes()[0].title, defaultMsgBoxTitle());
    EXPECT_EQ(recentFiles(), QStringList({"/k0", "/k1", "/k2", "/k4", "/k5", "/k6", "/k7", "/k8", "/k9", ""}));

    // Not in the list: the message, and only the menu refresh.
    refreshes.clear();
    ListeMROF(dir.filePath("gone/autre.obz"));
    EXPECT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(recentFiles(), QStringList({"/k0", "/k1", "/k2", "/k4", "/k5", "/k6", "/k7", "/k8", "/k9", ""}));
    EXPECT_EQ(refreshes.size(), 1);
}

// Each change of the list is one write of the settings file, however many entries move (each write
// waits for the disk while the window waits); a list that stays as it was is not written.
TEST_F(RecentFilesTest, AChangeOfTheListIsOneWriteOfTheSettings)
{
    const QString kept = board("G", "garde.obz"), fresh = board("G", "neuf.obz");
    const QString gone = dir.filePath("gone/perdu.obz");
    const QStringList full = {"/k0", "/k1", "/k2", "/k3", kept, "/k5", "/k6", "/k7", "/k8", gone};
    const struct {
        const char *what;
        QStringList before;
        QString path;
        QStringList after;
        int writes;
    } cases[] = {
        {"a new file on a full list", full, fresh, {fresh, "/k0", "/k1", "/k2", "/k3", kept, "/k5", "/k6", "/k7", "/k8"}, 1},
        {"a listed file brought first", full, kept, {kept, "/k0", "/k1", "/k2", "/k3", "/k5", "/k6", "/k7", "/k8", gone}, 1},
        {"a missing file removed", full, gone, {"/k0", "/k1", "/k2", "/k3", kept, "/k5", "/k6", "/k7", "/k8", ""}, 1},
        {"the first file again", padded({kept, "/k1"}), kept, padded({kept, "/k1"}), 0},
    };
    const QString conf = g_testHome + "/.config/Kavel/Ombrix.conf";
    // What the watch reports for one write of one key.
    int oneWrite = 0;
    {
        testsupport::FileWrites writes(conf);
        ASSERT_TRUE(setRecentFile(0, "/seul"));
        oneWrite = writes.count();
        ASSERT_GT(oneWrite, 0);
    }
    for (const auto &c : cases) {
        store(c.before);
        testsupport::FileWrites writes(conf);
        ASSERT_TRUE(writes.watching());
        ListeMROF(c.path);
        EXPECT_EQ(recentFiles(), c.after) << c.what;
        EXPECT_EQ(writes.count(), c.writes * oneWrite) << c.what;
    }
}

// A key the list moves holds a path or the empty text, also when it was not held before (a new
// user's store holds no key at all): the settings file is read as written, key by key.
TEST_F(RecentFilesTest, TheKeysTheListEmptiesHoldTheEmptyText)
{
    const QString fresh = board("H", "neuf.obz"), kept = board("H", "garde.obz");
    const QString gone = dir.filePath("gone/perdu.obz");
    const struct {
        const char *what;
        QStringList before; // only these keys are held
        QString path;
        QMap<QString, QString> held; // every key held afterwards
    } cases[] = {
        {"a new file on a store holding no key", {}, fresh,
         {{"0", fresh}, {"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"9", ""}}},
        {"a new file on a list of two", {"/k0", "/k1"}, fresh,
         {{"0", fresh}, {"1", "/k0"}, {"2", "/k1"}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"9", ""}}},
        {"a missing file removed from a list of three", {"/k0", gone, "/k2"}, gone,
         {{"0", "/k0"}, {"1", "/k2"}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"9", ""}}},
        {"a listed file brought first", {"/k0", "/k1", kept}, kept, {{"0", kept}, {"1", "/k0"}, {"2", "/k1"}}},
    };
    const QString conf = g_testHome + "/.config/Kavel/Ombrix.conf";
    for (const auto &c : cases) {
        for (int i = 0; i < kMrofSize; ++i)
            AppSettings::DeleteSetting(kMrofSection, QString::number(i));
        for (int i = 0; i < c.before.size(); ++i)
            ASSERT_TRUE(setRecentFile(i, c.before[i])) << c.what;
        ListeMROF(c.path);
        QSettings file(conf, QSettings::IniFormat);
        file.beginGroup(kMrofSection);
        QMap<QString, QString> held;
        for (const QString &key : file.childKeys()) {
            const QVariant v = file.value(key); // a key written without a text reads back invalid
            held.insert(key, v.isValid() ? v.toString() : QStringLiteral("(no text)"));
        }
        EXPECT_EQ(held, c.held) << c.what << ": held " << QStringList(held.keys()).join(u',').toStdString();
    }
}

TEST_F(RecentFilesTest, MenuEntries)
{
    // An empty list: nothing visible, entry 0 back to its design caption and disabled.
    ListeMROF(board("E", "seul.obz"));
    store({});
    QList<RecentFileMenuEntry> e = recentFileMenuEntries();
    ASSERT_EQ(e.size(), 5);
    for (const RecentFileMenuEntry &x : e)
        EXPECT_FALSE(x.visible);
    EXPECT_EQ(e[0].caption, QStringLiteral("Liste des fichiers récents"));
    EXPECT_FALSE(e[0].enabled);

    // Seven paths: five entries shown, keys "5" and "6" kept in the store.
    QStringList seven;
    for (int i = 0; i < 7; ++i)
        seven << QStringLiteral("/boards/classe%1.obz").arg(i);
    seven[0] = "/data/Ombrix1.obz";
    store(seven);
    ListeMROF(board("E", "seul.obz"));
    ASSERT_FALSE(refreshes.isEmpty());
    e = refreshes.last();
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].caption, QStringLiteral("1 seul.obz"));
    EXPECT_EQ(e[1].caption, QStringLiteral("2 Ombrix1.obz"));
    EXPECT_EQ(e[4].caption, QStringLiteral("5 classe3.obz"));
    for (const RecentFileMenuEntry &x : e)
        EXPECT_TRUE(x.visible && x.enabled);
    EXPECT_EQ(recentFile(6), QStringLiteral("/boards/classe5.obz"));
    EXPECT_EQ(recentFile(7), QStringLiteral("/boards/classe6.obz"));
}

TEST_F(RecentFilesTest, AnEmptyPathDoesNothing)
{
    store({"/k0"});
    ListeMROF(QString());
    EXPECT_TRUE(refreshes.isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(recentFile(0), "/k0");
}

TEST_F(RecentFilesTest, AStoreThatCannotBeWrittenIsReported)
{
    const QString p = board("F", "x.obz");
    store({"/k0"});
    // The settings file replaced by a folder: nothing can be written any more.
    const QString conf = g_testHome + "/.config/Kavel/Ombrix.conf";
    ASSERT_TRUE(QFile::rename(conf, conf + ".saved"));
    ASSERT_TRUE(QDir().mkpath(conf));
    ListeMROF(p);
    QDir(conf).removeRecursively();
    ASSERT_TRUE(QFile::rename(conf + ".saved", conf));

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("OMBRIX - Erreur d'exécution"));
    EXPECT_EQ(boxes.boxes()[0].style, 16);
    // The first write is the move of key "8" to key "9" (step 30 + 8).
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(
        QStringLiteral("Erreur à la ligne 38 dans la procédure ListeMROF de Visagerie.\nErreur n°70 : ")));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("lors de l'ouverture du fichier ") + p));
    EXPECT_TRUE(refreshes.isEmpty()); // the menu is not refreshed after an error
}
