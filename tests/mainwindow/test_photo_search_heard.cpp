// The photo search started from the grid, as a screen reader hears it at the program's one outlet: the
// grid's cell is told when the user comes to it, not while the search runs under its progress window
// nor as the search window closes; only the search's end is said.
#include "HeardEvents.h"
#include "WindowFixture.h"

#include "photos/search/forms/FrmSearchPic.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/widgets/FrmWait.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;

namespace {
// The window system as under X11: the activation goes back to the main window as the search window
// hides (the window below it), and stays there while the progress window shows (a tool window shown
// without the activation). The grid, the focus of the main window, takes the focus back while the
// search runs.
class WindowSystem : public QObject {
public:
    explicit WindowSystem(QWidget *main) : m_main(main) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow() || watched == m_main)
            return QObject::eventFilter(watched, event);
        if ((event->type() == QEvent::Hide && qobject_cast<photos::FrmSearchPic *>(watched))
            || (event->type() == QEvent::WindowActivate && qobject_cast<FrmWait *>(watched)))
            QApplication::setActiveWindow(m_main);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_main;
};
} // namespace

// A search over three persons, with a photo for one of them, started from the grid on "Roussel": as
// the search window steps aside the window system gives the activation back to the main window, whose
// grid takes the focus again while the progress window stands over it; the cell is not told then, nor
// once the search window has closed. The search's end is said once: by the name, its end box says
// it (what it found), and nothing is said after the box; in file order, which ends without a box,
// "Recherche des photos terminée" alone is said.
TEST_F(WindowTest, ThePhotoSearchTellsNoGridCellAsItRunsAndSaysItsEndOnce)
{
    const struct {
        const char *name;
        bool byName;
    } cases[] = {{"in file order: no end box", false}, {"by the name: its end box", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        cleanHome();
        startWith({{u("Roussel"), u("Anne")}, {u("Martin"), u("Paul")}, {u("Petit"), u("Zoé")}});
        QFile f(dataFolder() + u("roussel_anne.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid().setRow(rowOf(u("Roussel")));
        grid().setCol(0);
        view()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(view()->hasFocus());

        // The progress window of the running program, over the main window, answering as the search runs.
        auto *progress = new FrmWait(window.get());
        setProgressWindow(progress);
        HeardEvents heard;
        WindowSystem windows(window.get());
        bool seen = false;
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto *d = qobject_cast<photos::FrmSearchPic *>(QApplication::activeModalWidget());
            if (!d)
                return;
            timer->stop();
            timer->deleteLater();
            seen = true;
            QApplication::processEvents();
            d->cboCarSepar()->setCurrentIndex(4); // "un underscore"
            d->optSearch(c.byName ? 0 : 1)->setChecked(true);
            d->cmdStart()->click();
        });
        timer->start();
        // In file order, one photo for three persons: the question whether to go on, answered "Oui".
        if (!c.byName)
            boxes.queue(vbYes);
        trigger("Mnu_SearchPic");
        setProgressWindow(nullptr);
        ASSERT_TRUE(seen);
        QTest::qWait(300); // the end said once the focus is back in the main window
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), window.get());
        EXPECT_TRUE(view()->hasFocus());
        EXPECT_TRUE(heard.announced.filter(u("Roussel")).isEmpty()) << qPrintable(heard.announced.join(u(" | ")));
        EXPECT_FALSE(heard.focused.contains(u("Roussel"))) << qPrintable(heard.focused.join(u(" | ")));
        const QStringList said = boxTexts();
        if (c.byName) {
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said[0].startsWith(u("Fin de la recherche des photographies."))) << qPrintable(said[0]);
            EXPECT_FALSE(heard.announced.contains(u("Recherche des photos terminée")))
                << "said again after the end box: " << qPrintable(heard.announced.join(u(" | ")));
            EXPECT_EQ(grid().TextMatrix(rowOf(u("Roussel")), 4), dataFolder() + u("roussel_anne.jpg"));
        } else {
            ASSERT_EQ(said.size(), 1); // the question before the search, no box at its end
            EXPECT_EQ(heard.announced.count(u("Recherche des photos terminée")), 1)
                << qPrintable(heard.announced.join(u(" | ")));
            EXPECT_EQ(heard.announced.value(heard.announced.size() - 1), u("Recherche des photos terminée"))
                << qPrintable(heard.announced.join(u(" | ")));
            EXPECT_EQ(grid().TextMatrix(1, 4), dataFolder() + u("roussel_anne.jpg")); // the first row's
        }
    }
}
