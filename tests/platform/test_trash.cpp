// The user's trash on a home that has never had one: the trash folders are made where the desktop's
// trash specification puts them, and a file sent there can be restored by a file manager.
#include "platform/desktop/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

// Points HOME (and the data folder) at a new empty folder for one test.
struct FreshHome {
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    bool hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    explicit FreshHome(const QByteArray &dataHome = {})
    {
        qputenv("HOME", dir.path().toLocal8Bit());
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit() + "/" + dataHome);
    }
    ~FreshHome()
    {
        qputenv("HOME", oldHome);
        if (hadData)
            qputenv("XDG_DATA_HOME", oldData);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString path(const QString &rel) const { return dir.path() + "/" + rel; }
};

void writeFile(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<DONNEES/>");
}

} // namespace

TEST(Trash, AHomeWithoutDataFoldersGetsItsTrashWhereTheDesktopLooks)
{
    struct Case {
        const char *name;
        QByteArray dataHome; // XDG_DATA_HOME below the home ("" unset: ~/.local/share)
        const char *trash;   // the trash folder below the home
    };
    const Case cases[] = {
        {"default data folder", {}, ".local/share/Trash"},
        {"data folder named by the environment", "donnees", "donnees/Trash"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FreshHome home(c.dataHome);
        ASSERT_FALSE(QFileInfo::exists(home.path(".local")));
        const QString board = home.path("Classe 6A.obz");
        writeFile(board);

        QString why;
        ASSERT_TRUE(Shell::moveToTrash(board, &why)) << qPrintable(why);
        EXPECT_FALSE(QFileInfo::exists(board));
        const QString trash = home.path(c.trash);
        EXPECT_TRUE(QFileInfo::exists(trash + "/files/Classe 6A.obz"));
        EXPECT_TRUE(QFileInfo::exists(trash + "/info/Classe 6A.obz.trashinfo"));
        // Only the owner may look into the trash.
        EXPECT_EQ(QFileInfo(trash).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
                  QFile::Permissions());
        // Nothing lands in the home folder itself.
        EXPECT_FALSE(QFileInfo::exists(home.path("files")));
        EXPECT_FALSE(QFileInfo::exists(home.path("info")));
    }
}
