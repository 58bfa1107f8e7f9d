// What a screen reader hears while the user types into the person grid's cells: each letter at once,
// and nothing of the editor's earlier state after it. Heard at the program's one outlet, with the
// turns of the event loop the events come in: a key handled, then the passes that follow it before
// the next key (a user types a letter every tenth of a second or so).
#include "ScreenReaderEvents.h"
#include "WindowDriver.h"

#include "mainwindow/grid/PersonGridView.h"
#include "persons/BoardPersons.h"
#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {

// One event as a screen reader's bridge gets it: the text a text event removes and inserts.
struct TextHeard {
    QAccessible::Event type;
    QPointer<QObject> object;
    QString name, value, removed, inserted;
};

// Records every event at the outlet (ScreenReaderEvents switches the toolkit's accessibility on),
// with what a text event removes and inserts.
struct TypingHeard {
    test::ScreenReaderEvents on;
    std::vector<TextHeard> events;
    TypingHeard()
    {
        KeyboardAccess::setListener([this](QAccessibleEvent *event) {
            QAccessibleInterface *i = event->accessibleInterface();
            TextHeard e{event->type(), event->object(), i ? i->text(QAccessible::Name) : QString(),
                        i ? i->text(QAccessible::Value) : QString(), {}, {}};
            if (event->type() == QAccessible::TextInserted)
                e.inserted = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
            else if (event->type() == QAccessible::TextRemoved)
                e.removed = static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved();
            else if (event->type() == QAccessible::TextUpdated) {
                e.removed = static_cast<QAccessibleTextUpdateEvent *>(event)->textRemoved();
                e.inserted = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
            }
            events.push_back(e);
        });
    }
};

QString describe(const std::vector<TextHeard> &events)
{
    QStringList said;
    for (const TextHeard &e : events)
        said << QStringLiteral("%1 %2 [%3] -[%4] +[%5]")
                    .arg(QString::number(int(e.type), 16),
                         e.object ? QString::fromLatin1(e.object->metaObject()->className()) : QStringLiteral("-"),
                         e.value, e.removed, e.inserted);
    return said.join(u("\n"));
}

} // namespace

// In a new row: "Durand", Tab, "Lille", Tab, "6B" typed in the class column, whose known values
// propose "6A" after the "6". Each letter is heard as the key is handled: the editor a letter opens
// is told focused as it opens, and no event about the editor comes in the passes that follow the key
// (its name told again, after the letters typed since: "Nom texte. Dur."). A letter completed from
// the column's values is not taken out and said again with its completion: only what the completion
// adds is inserted.
TEST_F(WindowDriver, EachLetterTypedIntoACellIsHeardAtOnceAndNothingOfTheEditorAfterIt)
{
    startWith(troisEleves());
    for (const QDomElement &col : persons::colElements(board().DocXML()))
        persons::setChildText(col, u("SaisieCOL"), u("6A"));
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    PersonGridView *view = window->gridView();
    view->setFocus(Qt::OtherFocusReason);
    trigger("Mnu_AddRow");
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());
    QLineEdit *editor = window->txtEdit();
    TypingHeard heard;
    for (const QString &word : {u("Durand"), u("Lille"), u("6B")}) {
        SCOPED_TRACE(word.toStdString());
        for (int k = 0; k < word.size(); ++k) {
            SCOPED_TRACE(QString(word.at(k)).toStdString());
            heard.events.clear();
            QTest::keyClicks(QApplication::focusWidget(), QString(word.at(k)));
            ASSERT_TRUE(editor->hasFocus());
            const QString typed = word.left(k + 1);
            ASSERT_TRUE(editor->text().startsWith(typed)) << qPrintable(editor->text());
            // Heard as the key is handled: the editor's focus once, as it opens; the letter typed.
            int focus = 0;
            bool letter = false;
            for (const TextHeard &e : heard.events) {
                if (e.object != editor)
                    continue;
                focus += e.type == QAccessible::Focus;
                if (e.type == QAccessible::TextInserted || e.type == QAccessible::TextUpdated)
                    letter = letter || e.inserted.contains(word.at(k));
                // What the user typed stays: no letter of it is taken out again.
                EXPECT_FALSE(!e.removed.isEmpty() && typed.startsWith(e.removed) && e.inserted.startsWith(e.removed))
                    << "the letters typed removed and inserted again:\n" << qPrintable(describe(heard.events));
            }
            EXPECT_EQ(focus, k == 0 ? 1 : 0) << qPrintable(describe(heard.events));
            EXPECT_TRUE(letter) << "the letter typed not heard:\n" << qPrintable(describe(heard.events));
            // Nothing about the editor or the grid in the passes before the next key.
            heard.events.clear();
            QApplication::processEvents();
            QApplication::processEvents();
            for (const TextHeard &e : heard.events)
                EXPECT_FALSE(e.object == editor || e.object == view)
                    << "heard after the letter:\n" << qPrintable(describe(heard.events));
        }
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(view->hasFocus());
    }
    EXPECT_EQ(grid().TextMatrix(grid().Row(), 2), u("6B"));
}
