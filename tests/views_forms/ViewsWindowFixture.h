#pragma once
// The main window on a board, and a way to act inside the modal windows it opens.
#include "WindowFixture.h"

#include "sort/OrderedPersonList.h"
#include "mainwindow/commands/ViewCommands.h"
#include "platform/desktop/Shell.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "outputs/views/forms/FrmDiapo.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <functional>

namespace ombrix::test {

inline QString sep164() { return QString(QChar(0x00A4)); }

class ViewsWindowTest : public WindowTest {
public:
    // Runs `trigger`, which opens a modal window, and `inside` on that window once it is up; the
    // window is closed afterwards whatever `inside` did (a failed check never leaves it open).
    template <class W>
    void withModal(const std::function<void()> &trigger, const std::function<void(W &)> &inside)
    {
        // The window is looked for until it is up (the trigger may let events run before it opens);
        // after two seconds without it, whatever modal window is up is closed and the test fails.
        bool ran = false;
        int tries = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            W *w = qobject_cast<W *>(QApplication::activeModalWidget());
            if (!w && ++tries < 200)
                return;
            poll.stop();
            ran = true;
            if (w)
                inside(*w);
            else
                ADD_FAILURE() << "no modal window of the expected kind";
            if (QWidget *still = QApplication::activeModalWidget(); still && (!w || still == w))
                still->close();
        });
        poll.start();
        trigger();
        QApplication::processEvents();
        poll.stop();
        EXPECT_TRUE(ran);
    }

    // Clicks a cell of the card's grid (row and column as the grid counts them).
    static void clickGridCell(TitledGridView *view, int row, int col)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->cellIndex(row, col)).center());
        QApplication::processEvents();
    }

    static void doubleClickGridCell(TitledGridView *view, int row, int col)
    {
        clickGridCell(view, row, col);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->cellIndex(row, col)).center());
        QApplication::processEvents();
    }

    OrderedPersonList &list() { return orderedPersonList(); }

    // Gives a column (position among the column definitions) its assisted-input list.
    static void setList(int position, const QStringList &values)
    {
        persons::setChildText(persons::colElements(board().DocXML())[position], QStringLiteral("SaisieCOL"),
                              values.join(QChar(0x0178)));
    }
};

} // namespace ombrix::test
