// The photo search started from the grid, as a screen reader hears it at the program's one outlet: the
// grid's cell is told when the user comes to it, not while the search runs under its progress window
// nor as the search window closes; only the search's end is said.
#include "HeardEvents.h"
#include "WindowFixture.h"

#include "photos/search/forms/FrmSearchPic.h"
#include "platform/Progress.h"
#include "platform/widgets/FrmWait.h"

#include <QComboBox>
#include <QPushButton>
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
// once the search window has closed: "Recherche des photos terminée" alone is said. The photo is set.
TEST_F(WindowTest, ThePhotoSearchTellsNoGridCellAsItRunsAndCloses)
{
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
        d->cmdStart()->click();
    });
    timer->start();
    trigger("Mnu_SearchPic");
    setProgressWindow(nullptr);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.announced.contains(u("Recherche des photos terminée")); }, 3000));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_TRUE(view()->hasFocus());
    EXPECT_TRUE(heard.announced.filter(u("Roussel")).isEmpty()) << qPrintable(heard.announced.join(u(" | ")));
    EXPECT_EQ(heard.announced.value(heard.announced.size() - 1), u("Recherche des photos terminée"))
        << qPrintable(heard.announced.join(u(" | ")));
    EXPECT_FALSE(heard.focused.contains(u("Roussel"))) << qPrintable(heard.focused.join(u(" | ")));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Roussel")), 4), dataFolder() + u("roussel_anne.jpg"));
}
