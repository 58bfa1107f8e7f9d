#pragma once
// The main window on a board, and a way to act inside the modal windows it opens.
#include "WindowFixture.h"

#include "editing/sort/OrderedPersonList.h"
#include "mainwindow/ViewCommands.h"
#include "platform/Shell.h"
#include "platform/widgets/FlexGridView.h"
#include "views/forms/FrmDiapo.h"
#include "views/forms/FrmFiche.h"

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
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget *m = QApplication::activeModalWidget();
            W *w = qobject_cast<W *>(m);
            ran = true;
            if (w)
                inside(*w);
            else
                ADD_FAILURE() << "no modal window of the expected kind";
            if (QWidget *still = QApplication::activeModalWidget())
                still->close();
        });
        trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }

    // Clicks a cell of a grid view of one of these windows.
    static void clickGridCell(FlexGridView *view, int row, int col)
    {
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {},
                          view->table()->viewport()->mapFrom(view, view->cellRect(row, col).center()));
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
