// The help key of every window: F1 opens the page of the window it is pressed in, from whatever
// control of it, before the control sees the key; a window with no page leaves F1 to its controls,
// and the window below never answers for the one above.
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Shell.h"
#include "platform/access/HelpKeys.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace ombrix;

namespace {

// A line edit that counts the F1 presses it was given.
class CountingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int f1 = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F1)
            ++f1;
        QLineEdit::keyPressEvent(event);
    }
};

// A window holding a box in a frame, so the key is pressed two levels below the window.
struct Window {
    std::unique_ptr<QDialog> dialog;
    CountingEdit *edit = nullptr;
    explicit Window(QWidget *parent = nullptr) : dialog(std::make_unique<QDialog>(parent))
    {
        auto *frame = new QWidget(dialog.get());
        auto *v = new QVBoxLayout(dialog.get());
        v->addWidget(frame);
        auto *inner = new QVBoxLayout(frame);
        edit = new CountingEdit(frame);
        inner->addWidget(edit);
        dialog->show();
    }
};

class HelpKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        ProgramFolder::setPath(program.path() + QStringLiteral("/"));
        ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("Aide")));
        for (int topic : {1800, 3400, 4300}) {
            QFile page(Help::topicPage(topic));
            ASSERT_TRUE(page.open(QIODevice::WriteOnly)) << topic;
        }
    }
    void TearDown() override { ProgramFolder::setPath(QString()); }

    QStringList pagesOpened() const
    {
        QStringList names;
        for (const QUrl &url : shell.opened())
            names << QFileInfo(url.toLocalFile()).fileName();
        return names;
    }

    QTemporaryDir program;
    ShellResponder shell;
    MsgBoxResponder boxes;
};

} // namespace

TEST_F(HelpKeysTest, F1OpensThePageOfTheWindowItIsPressedIn)
{
    // below: the topic of the window underneath (0: none); above: the topic of a window opened over
    // it (-1: no window over it); the page opened by F1 in the top window, and whether its box saw it.
    const struct {
        const char *name;
        int below;
        int above;
        const char *page; // empty: no page opened
        bool boxSawKey;
    } cases[] = {
        {"a window with a topic", 1800, -1, "1800.htm", false},
        {"a window with none", 0, -1, "", true},
        {"a dialog with its own topic over a window with one", 1800, 4300, "4300.htm", false},
        {"a dialog without a topic over a window with one", 1800, 0, "", true},
        {"a dialog with a topic over a window with none", 0, 3400, "3400.htm", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = shell.opened().size();
        Window below;
        HelpKeys::setTopic(below.dialog.get(), c.below);
        std::unique_ptr<Window> above;
        if (c.above >= 0) {
            above = std::make_unique<Window>(below.dialog.get());
            HelpKeys::setTopic(above->dialog.get(), c.above);
        }
        CountingEdit *pressed = above ? above->edit : below.edit;
        QTest::keyClick(pressed, Qt::Key_F1);
        const QStringList opened = pagesOpened().mid(before);
        EXPECT_EQ(opened, *c.page ? QStringList{QString::fromUtf8(c.page)} : QStringList{});
        EXPECT_EQ(pressed->f1, c.boxSawKey ? 1 : 0);
        if (above) {
            EXPECT_EQ(below.edit->f1, 0) << "the window below saw a key pressed above it";
        }
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "every page opened exists";
}

// A held F1 repeats its press as long as it is held: one page opens for the press, none for the
// repeats (which the window's controls do not get either); the next press opens the page again.
TEST_F(HelpKeysTest, AHeldKeyOpensOnePage)
{
    Window w;
    HelpKeys::setTopic(w.dialog.get(), 1800);
    for (int press = 0; press < 2; ++press) {
        QKeyEvent first(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w.edit, &first);
        for (int repeat = 0; repeat < 24; ++repeat) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(w.edit, &again);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w.edit, &release);
    }
    EXPECT_EQ(pagesOpened(), (QStringList{QStringLiteral("1800.htm"), QStringLiteral("1800.htm")}));
    EXPECT_EQ(w.edit->f1, 0);
}

// A topic taken back leaves F1 to the window's controls; one set again answers again.
TEST_F(HelpKeysTest, TopicTakenBackAndSetAgain)
{
    Window w;
    HelpKeys::setTopic(w.dialog.get(), 1800);
    EXPECT_EQ(HelpKeys::topic(w.dialog.get()), 1800);
    HelpKeys::setTopic(w.dialog.get(), 0);
    EXPECT_EQ(HelpKeys::topic(w.dialog.get()), 0);
    QTest::keyClick(w.edit, Qt::Key_F1);
    EXPECT_TRUE(shell.opened().isEmpty());
    EXPECT_EQ(w.edit->f1, 1);
    HelpKeys::setTopic(w.dialog.get(), 3400);
    QTest::keyClick(w.edit, Qt::Key_F1);
    EXPECT_EQ(pagesOpened(), QStringList{QStringLiteral("3400.htm")});
    EXPECT_EQ(w.edit->f1, 1);
    // Another key is the control's alone.
    QTest::keyClick(w.edit, Qt::Key_A);
    EXPECT_EQ(w.edit->text(), QStringLiteral("a"));
    EXPECT_EQ(HelpKeys::topic(nullptr), 0);
}
