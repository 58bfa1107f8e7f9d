// "Ajuster les colonnes" on a large board: the texts are measured and the board holding the widths is
// written on workers while the window answers, and every column gets the width its widest text asks,
// as when all runs on the window's thread (a small board), the widths recorded in the board file too.
#include "WindowFixture.h"

#include "AnswerProbe.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/jobs/widgets/JobHold.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QWindow>

#include <optional>
#include <utility>

namespace ombrix::test {

namespace {
// The width a column's widest text asks, in twips (10 pixels more, at most 12000; 1000 for none).
int fittedTwips(const FlexGridModel &g, int col, const QFont &font)
{
    const QFontMetrics fm(font);
    int w = 0;
    for (int r = 0; r < g.Rows(); ++r)
        w = qMax(w, fm.horizontalAdvance(FlexGridModel::shownText(g.TextMatrix(r, col))));
    return w > 0 ? qMin((w + 10) * 15, 12000) : 1000;
}

// `count` persons whose texts grow with their number: the widest is the last one's.
QList<QStringList> people(int count)
{
    QList<QStringList> p;
    for (int i = 0; i < count; ++i)
        p << QStringList{u("Nom%1").arg(i) + QString(i / 40, QLatin1Char('m')), u("Prénom%1").arg(i),
                         u("Classe %1").arg(i % 30) + QString(i / 60, QLatin1Char('w'))};
    return p;
}
} // namespace

TEST_F(WindowTest, ColumnsOfALargeBoardAreFittedWhileTheWindowAnswers)
{
    const struct {
        const char *what;
        int persons;
        int worksAside;
    } cases[] = {
        {"a small board, measured on the window's thread", 20, 0},
        {"a large board, measured and saved aside", 1 + MainWindow::kAutoSizeAsideCells / 4, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cleanHome();
        window.reset();
        startWith(people(c.persons));
        window->show();
        ASSERT_GE(grid().Cols(), 4);
        const bool large = qint64(grid().Cols()) * grid().Rows() >= MainWindow::kAutoSizeAsideCells;
        ASSERT_EQ(large, c.worksAside > 0);
        FrmWait live(window.get());
        setProgressWindow(&live);
        {
            testsupport::AnswerProbe probe;
            trigger("Mnu_Resize");
            EXPECT_EQ(probe.held(), c.worksAside);
            EXPECT_EQ(probe.answered(), c.worksAside);
            EXPECT_EQ(probe.unanswered(), 0);
        }
        setProgressWindow(nullptr);
        const QFont font = view()->font();
        const QVector<QDomElement> cols = persons::colElements(readBoard(boardPath));
        for (int col = 0; col <= 2; ++col) {
            EXPECT_EQ(grid().ColWidth(col), fittedTwips(grid(), col, font)) << col;
            EXPECT_EQ(persons::childText(cols.value(col), u("WidthCOL")).trimmed().toInt(), fittedTwips(grid(), col, font))
                << col;
        }
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

// Keys typed while a large grid's columns are fitted: kept and acted on after the fitting when it is
// a short job of its own ("Ajuster les colonnes", or the end of an import whose window has gone and
// holds the windows still), refused while a progress window shows its job.
TEST_F(WindowTest, KeysTypedWhileTheColumnsAreFittedActAfterItUnlessAProgressWindowShows)
{
    const struct {
        const char *what;
        bool importHold;   // a job's hold lives around the fitting, as the import's does
        bool progressShown; // its progress window is on screen
        const char *expected;
    } cases[] = {
        {"Ajuster les colonnes", false, false, "Zed"},
        {"the end of an import, its window gone", true, false, "Zed"},
        {"a job whose progress window shows", true, true, "6A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cleanHome();
        window.reset();
        QList<QStringList> p = people(1 + MainWindow::kAutoSizeAsideCells / 4);
        for (QStringList &person : p)
            person << u("6A");
        startWith(p);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        clickCell(2, 3);
        ASSERT_EQ(grid().TextMatrix(2, 3), u("6A"));
        const QString name = grid().TextMatrix(2, 0);
        FrmWait live(window.get());
        setProgressWindow(&live);
        if (c.progressShown)
            live.show();
        {
            std::optional<JobHold> importHold;
            if (c.importHold)
                importHold.emplace();
            testsupport::AnswerProbe probe;
            // The keys come while the texts are measured aside.
            bool typed = false;
            probe.onAnswer = [&] {
                if (std::exchange(typed, true))
                    return;
                for (const QChar ch : u("Zed\r")) {
                    const Qt::Key k = ch == u'\r' ? Qt::Key_Return : Qt::Key(ch.toUpper().unicode());
                    QCoreApplication::postEvent(window->windowHandle(), new QKeyEvent(QEvent::KeyPress, k, {}, QString(ch)));
                    QCoreApplication::postEvent(window->windowHandle(), new QKeyEvent(QEvent::KeyRelease, k, {}, QString(ch)));
                }
            };
            window->AutoSize_Colonnes(0, grid().Cols() - 1);
            EXPECT_TRUE(typed);
        }
        live.unload();
        setProgressWindow(nullptr);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_FALSE(editor()->isVisible());
        EXPECT_EQ(grid().TextMatrix(rowOf(name), 3), u(c.expected));
        EXPECT_EQ(personCell(boardPath, grid().TextMatrix(rowOf(name), 0) + u("*") + grid().TextMatrix(rowOf(name), 1), 3),
                  u(c.expected));
    }
}

} // namespace ombrix::test
