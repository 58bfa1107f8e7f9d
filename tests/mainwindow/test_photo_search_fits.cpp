// The photo search started from the main window on pupils whose names share words: each pupil gets
// her own photo or none, never another pupil's, and the end box names who was left out; the board
// file read back holds the result.
#include "WindowFixture.h"

#include "photos/search/forms/FrmSearchPic.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace ombrix::test {

TEST_F(WindowTest, ThePhotoSearchGivesEachPupilHerOwnPhotoAndNamesWhoWasLeftOut)
{
    startWith({{u("Nicolas"), u("Vincent")}, {u("Vincent"), u("Nicolas")}, {u("Aubert"), u("Lucas")}, {u("Lucas"), u("Lucas")}});
    for (const char *name : {"NICOLAS_Vincent.jpg", "VINCENT_Nicolas.jpg", "AUBERT_Lucas.jpg"}) {
        QFile f(dataFolder() + u(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool seen = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *d = qobject_cast<photos::FrmSearchPic *>(QApplication::activeModalWidget());
        if (!d)
            return;
        look.stop();
        seen = true;
        d->cboCarSepar()->setCurrentIndex(4); // "un underscore"; the other settings as a new board has them
        d->cmdStart()->click();
    });
    look.start();
    trigger("Mnu_SearchPic");
    look.stop();
    ASSERT_TRUE(seen);

    // The board file read back: each her own, Lucas Lucas none.
    const QString f = dataFolder();
    EXPECT_EQ(personCell(boardPath, u("Nicolas*Vincent"), 4), f + u("NICOLAS_Vincent.jpg"));
    EXPECT_EQ(personCell(boardPath, u("Vincent*Nicolas"), 4), f + u("VINCENT_Nicolas.jpg"));
    EXPECT_EQ(personCell(boardPath, u("Aubert*Lucas"), 4), f + u("AUBERT_Lucas.jpg"));
    EXPECT_EQ(personCell(boardPath, u("Lucas*Lucas"), 4), QString());
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Lucas")), 4), QString());

    // One end box: three photos given, and Lucas Lucas named with the file that went to Lucas Aubert.
    QStringList ends;
    for (const QString &t : boxTexts())
        if (t.startsWith(u("Fin de la recherche des photographies.")))
            ends << t;
    ASSERT_EQ(ends.size(), 1) << boxTexts().join(u("\n----\n")).toStdString();
    EXPECT_TRUE(ends[0].contains(u("\n3 personnes ont reçu une photographie.\n"))) << ends[0].toStdString();
    EXPECT_TRUE(ends[0].contains(u("Lucas LUCAS (ligne %1) : ").arg(rowOf(u("Lucas"))) + f
                                 + u("AUBERT_Lucas.jpg, donné à Lucas AUBERT (ligne %1)").arg(rowOf(u("Aubert")))))
        << ends[0].toStdString();
}

} // namespace ombrix::test
