// A board in a folder that refuses new files, or on a full file system: every failed save says so in
// French with the path and the cause, no success follows, and the file on disk stays whole.
#include "PrivateMounts.h"
#include "WindowFixture.h"

#include <QFileInfo>

using namespace ombrix;
using namespace ombrix::test;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Fills the file system of `folder` to the last byte.
void fill(const QString &folder)
{
    QFile f(folder + u("/remplissage"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size()) {
    }
    while (f.write("x", 1) == 1) {
    }
}

enum class Refusal { ReadOnlyFolder, FullDisk };

struct Case {
    Refusal refusal;
    const char *cause;
};

class SaveFailure : public WindowTest, public ::testing::WithParamInterface<Case> {
public:
    // Puts a board of two persons in a folder of its own, then makes that folder refuse the saves.
    void prepare()
    {
        SpecialFolders::createPath(dataFolder());
        folder = dataFolder() + u("Partage");
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!mounts.active()) {
            GTEST_SKIP() << qPrintable(mounts.why());
        }
        boardPath = folder + u("/Classe.obz");
        if (GetParam().refusal == Refusal::FullDisk) {
            ASSERT_TRUE(mounts.mountSmallTmpfs(folder, 64 * 1024)) << qPrintable(mounts.why());
        }
        writeBoard(boardPath, {{u("Martin"), u("Paul")}, {u("Durand"), u("Léa")}});
        before = bytesOf(boardPath);
        if (GetParam().refusal == Refusal::FullDisk) {
            fill(folder);
        } else {
            ASSERT_TRUE(mounts.makeReadOnly(folder)) << qPrintable(mounts.why());
        }
        EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    }

    PrivateMounts mounts;
    QString folder;
    QByteArray before;
};

} // namespace

// Opening an unchanged board writes nothing. A folder that refuses new files is announced once as
// read-only; a full disk says nothing at start (nothing is written); in both cases the board opens
// and its file stays whole.
TEST_P(SaveFailure, StartUpTellsAReadOnlyFolderOnceAndTheFileStaysWhole)
{
    prepare();
    if (IsSkipped())
        return;
    start();
    const QStringList texts = boxTexts();
    if (GetParam().refusal == Refusal::ReadOnlyFolder) {
        ASSERT_EQ(texts.size(), 1) << qPrintable(texts.join(u("\n---\n")));
        EXPECT_TRUE(texts.first().contains(u("est en lecture seule"))) << qPrintable(texts.first());
        EXPECT_FALSE(texts.first().contains(u("error"), Qt::CaseInsensitive));
    } else {
        EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join(u("\n---\n")));
    }
    EXPECT_EQ(bytesOf(boardPath), before);
    EXPECT_EQ(grid().Rows(), 3) << "the board is open all the same";
}

TEST_P(SaveFailure, SavingWhereTheBoardStandsOrBesideItSaysWhyAndChangesNothing)
{
    prepare();
    if (IsSkipped())
        return;
    start();
    for (const QString &target : {boardPath, folder + u("/Copie.obz")}) {
        boxes.clear();
        dialogs.queueFile(target);
        if (target == boardPath)
            boxes.queue(vbYes); // replace the existing file
        trigger("Mnu_Save");
        const QStringList texts = boxTexts();
        ASSERT_FALSE(texts.isEmpty()) << qPrintable(target);
        EXPECT_TRUE(texts.last().contains(target)) << qPrintable(texts.last());
        EXPECT_TRUE(texts.last().contains(QString::fromUtf8(GetParam().cause))) << qPrintable(texts.last());
        EXPECT_EQ(board().Fichier_Courant(), boardPath) << "no success follows";
    }
    EXPECT_FALSE(QFileInfo::exists(folder + u("/Copie.obz")));
    EXPECT_EQ(bytesOf(boardPath), before);
}

INSTANTIATE_TEST_SUITE_P(Refusals, SaveFailure,
                         ::testing::Values(Case{Refusal::ReadOnlyFolder, "Support en lecture seule."},
                                           Case{Refusal::FullDisk, "Disque plein."}),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return info.param.refusal == Refusal::FullDisk ? std::string("FullDisk")
                                                                           : std::string("ReadOnlyFolder");
                         });
