// A filled box that Tab comes to, as a screen reader hears it at the program's one outlet: its focus
// comes first, with its name and its text; the caret moved and the text selected as it takes the
// focus are not told before it (a screen reader would stand on the box silently, read the selection
// alone, a bare path or value, and say nothing of the focus that follows, the box's name among it).
#include "ScreenReaderEvents.h"

#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;

namespace ombrix {
class BoxesWindow : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    BoxesWindow()
    {
        auto *form = new QFormLayout(this);
        name = new QLineEdit(QStringLiteral("Equipe.pdf"), this);
        folder = new QLineEdit(QStringLiteral("/tmp/ombrix/home/Documents/"), this);
        folder->setReadOnly(true);
        empty = new QLineEdit(this);
        form->addRow(QStringLiteral("Nom du fichier PDF :"), name);
        form->addRow(QStringLiteral("Répertoire :"), folder);
        form->addRow(QStringLiteral("Sujet :"), empty);
    }
    QLineEdit *name, *folder, *empty;
};
} // namespace ombrix

TEST(BoxFocusHeard, TheFocusComesFirstNeverTheSelectionAlone)
{
    KeyboardAccess::install();
    BoxesWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.empty->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    struct Case {
        QLineEdit *from, *to;
        Qt::Key key;
    };
    const Case cases[] = {{w.empty, w.name, Qt::Key_Tab}, {w.name, w.folder, Qt::Key_Tab}, {w.empty, w.folder, Qt::Key_Backtab}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to->text().toStdString());
        c.from->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QStringList told; // the events of the box come to, in order
        {
            test::ScreenReaderEvents heard;
            QTest::keyClick(c.from, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents();
            QApplication::processEvents();
            for (const test::HeardEvent &e : heard.events) {
                if (e.object != c.to)
                    continue;
                if (e.type == QAccessible::Focus)
                    told << QStringLiteral("focus ") + e.name;
                else if (e.type == QAccessible::TextCaretMoved)
                    told << QStringLiteral("caret");
                else if (e.type == QAccessible::TextSelectionChanged)
                    told << QStringLiteral("selection");
            }
        }
        ASSERT_TRUE(c.to->hasFocus());
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("focus "))) << told.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(c.to->selectedText(), c.to->text()); // selected all the same, to be typed over
        // Once it has the focus, its caret is told again as it moves.
        QStringList after;
        {
            test::ScreenReaderEvents heard;
            QTest::keyClick(c.to, Qt::Key_Home);
            QApplication::processEvents();
            for (const test::HeardEvent &e : heard.events)
                if (e.object == c.to && e.type == QAccessible::TextCaretMoved)
                    after << QStringLiteral("caret");
        }
        EXPECT_FALSE(after.isEmpty());
    }
}

#include "test_box_focus_heard.moc"
