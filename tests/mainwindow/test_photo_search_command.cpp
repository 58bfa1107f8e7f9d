// The main window's ways into the automatic photo search and the photo viewer: the menu entry, the
// toolbar button and the start button open the search dialog; the menu entry and a click on the
// selected person's photo open the viewer on the current person.
#include "WindowFixture.h"

#include "AnswerProbe.h"
#include "platform/jobs/widgets/FrmWait.h"

#include "photos/search/forms/FrmSearchPic.h"
#include "photos/viewer/forms/FrmVisuPic.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace ombrix::test {

namespace {
// Runs `f` on the modal window of type T once it shows.
template <typename T>
void whenModal(std::function<void(T *)> f, bool *seen)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, f, seen] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *seen = true;
            f(w);
        }
    });
    timer->start();
}
} // namespace

TEST_F(WindowTest, SearchEntriesAreEnabledAndTheMenuEntryRunsASearch)
{
    startWith({{u("Moreau"), u("Luc")}, {u("Petit"), u("Zoé")}});
    QFile f(dataFolder() + u("moreau_luc.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const char *name : {"Mnu_SearchPic", "cmdSearchPic", "Mnu_VisuPic"})
        EXPECT_TRUE(window->menus().action(u(name))->isEnabled()) << name;
    EXPECT_TRUE(window->menus().toolbarAction(u("Photo_Auto"))->isEnabled());

    bool seen = false;
    whenModal<photos::FrmSearchPic>([](photos::FrmSearchPic *d) {
        d->cboCarSepar()->setCurrentIndex(4); // "un underscore"
        d->cmdStart()->click();
    }, &seen);
    trigger("Mnu_SearchPic");
    EXPECT_TRUE(seen);
    const int r = rowOf(u("Moreau"));
    EXPECT_EQ(grid().TextMatrix(r, 4), dataFolder() + u("moreau_luc.jpg"));
    EXPECT_EQ(personCell(boardPath, u("Moreau*Luc"), 4), dataFolder() + u("moreau_luc.jpg"));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Petit")), 4), QString());
}

// At the search's end the board holding the photos found is written and flushed aside while the
// window answers (the work is held until the window's thread has served the probe's events), and the
// file is whole once the command returns.
TEST_F(WindowTest, TheSearchWritesTheBoardWhileTheWindowAnswers)
{
    startWith({{u("Moreau"), u("Luc")}, {u("Petit"), u("Zoé")}});
    for (const char *name : {"moreau_luc.jpg", "petit_zoé.jpg"}) {
        QFile f(dataFolder() + u(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    window->show();
    FrmWait live(window.get());
    setProgressWindow(&live);
    bool seen = false;
    whenModal<photos::FrmSearchPic>([](photos::FrmSearchPic *d) {
        d->cboCarSepar()->setCurrentIndex(4); // "un underscore"
        d->cmdStart()->click();
    }, &seen);
    {
        testsupport::AnswerProbe probe;
        trigger("Mnu_SearchPic");
        EXPECT_EQ(probe.held(), 1);
        EXPECT_EQ(probe.answered(), 1);
        EXPECT_EQ(probe.unanswered(), 0);
    }
    setProgressWindow(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(personCell(boardPath, u("Moreau*Luc"), 4), dataFolder() + u("moreau_luc.jpg"));
    EXPECT_EQ(personCell(boardPath, u("Petit*Zoé"), 4), dataFolder() + u("petit_zoé.jpg"));
    QDomDocument saved;
    EXPECT_TRUE(XmlDocument::load(saved, boardPath));
}

TEST_F(WindowTest, PhotoClickAndMenuEntryOpenTheViewerOnTheCurrentPerson)
{
    startWith({{u("Moreau"), u("Luc")}});
    const QString photo = dataFolder() + u("moreau.png");
    QImage img(60, 90, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(photo));
    grid().setTextMatrix(1, 4, photo);
    grid().setRow(1);
    QString caption;
    QSize picture;
    bool seen = false;
    auto look = [&](photos::FrmVisuPic *v) {
        caption = v->windowTitle();
        picture = v->picture().size();
        v->close();
    };
    whenModal<photos::FrmVisuPic>(look, &seen);
    QTest::mouseClick(window->picPersSel(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, u("MOREAU Luc"));
    EXPECT_EQ(picture, QSize(60, 90));

    seen = false;
    caption.clear();
    whenModal<photos::FrmVisuPic>(look, &seen);
    trigger("Mnu_VisuPic");
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, u("MOREAU Luc"));
}

} // namespace ombrix::test
