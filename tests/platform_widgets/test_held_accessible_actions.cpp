// An assistive technology acts on a window through the window's accessible interfaces (a press, a
// toggle, a text set or inserted), calls that are no events: a window that a job holds refuses them
// as it refuses clicks and keys, and a line box takes no edit that its keyboard would refuse (read
// only, disabled).
#include "platform/widgets/ButtonAccessible.h"
#include "platform/widgets/JobHold.h"
#include "platform/widgets/LineEditAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace ombrix;

namespace {

class HeldActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        installLineEditAccessible();
        installButtonAccessible();
        auto *layout = new QVBoxLayout(&window);
        box = new QLineEdit(QStringLiteral("Lyon"));
        send = new QPushButton(QStringLiteral("&Envoyer"));
        tick = new QCheckBox(QStringLiteral("Ouvrir le fichier"));
        layout->addWidget(box);
        layout->addWidget(send);
        layout->addWidget(tick);
        QObject::connect(send, &QPushButton::clicked, [this] { ++sends; });
        window.show();
        QApplication::processEvents();
    }
    static QAccessibleInterface *of(QWidget *w) { return QAccessible::queryAccessibleInterface(w); }
    // What an assistive technology can do to the window: each way, and what it changed.
    struct Change {
        const char *what;
        std::function<void(HeldActions &)> act;
        std::function<bool(HeldActions &)> changed;
    };
    static std::vector<Change> changes()
    {
        return {
            {"press on a button", [](HeldActions &t) { of(t.send)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); },
             [](HeldActions &t) { return t.sends > 0; }},
            {"toggle of a check box", [](HeldActions &t) { of(t.tick)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); },
             [](HeldActions &t) { return t.tick->isChecked(); }},
            {"text set in a box", [](HeldActions &t) { of(t.box)->setText(QAccessible::Value, QStringLiteral("Paris")); },
             [](HeldActions &t) { return t.box->text() != QLatin1String("Lyon"); }},
            {"text inserted in a box", [](HeldActions &t) { of(t.box)->editableTextInterface()->insertText(0, QStringLiteral("Nord ")); },
             [](HeldActions &t) { return t.box->text() != QLatin1String("Lyon"); }},
            {"text replaced in a box", [](HeldActions &t) { of(t.box)->editableTextInterface()->replaceText(0, 4, QStringLiteral("Nice")); },
             [](HeldActions &t) { return t.box->text() != QLatin1String("Lyon"); }},
            {"text deleted in a box", [](HeldActions &t) { of(t.box)->editableTextInterface()->deleteText(0, 2); },
             [](HeldActions &t) { return t.box->text() != QLatin1String("Lyon"); }},
        };
    }
    // Lets a press's animated click end (it clicks a moment after the press).
    static void settle() { QTest::qWait(250); }

    QWidget window;
    QLineEdit *box = nullptr;
    QPushButton *send = nullptr;
    QCheckBox *tick = nullptr;
    int sends = 0;
};

} // namespace

// While a job holds the window, nothing an assistive technology does to it changes anything; once
// the job has ended, the same action does what a click or a key would.
TEST_F(HeldActions, AWindowAJobHoldsRefusesAnAssistiveTechnologysActions)
{
    for (const Change &c : changes()) {
        SCOPED_TRACE(c.what);
        {
            const JobHold hold;
            ASSERT_TRUE(JobHold::holds(box));
            c.act(*this);
            settle();
            EXPECT_FALSE(c.changed(*this)) << "done while the job held the window";
        }
        c.act(*this);
        settle();
        EXPECT_TRUE(c.changed(*this)) << "refused after the job";
        box->setText(QStringLiteral("Lyon"));
        tick->setChecked(false);
        sends = 0;
    }
    // The buttons are told as the toolkit tells them: role, name without its mark, states, actions;
    // a disabled button takes no press.
    QAccessibleInterface *b = of(send);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::Button);
    EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("Envoyer"));
    EXPECT_EQ(b->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    QAccessibleInterface *c = of(tick);
    EXPECT_EQ(c->role(), QAccessible::CheckBox);
    EXPECT_TRUE(c->state().checkable);
    tick->setChecked(true);
    EXPECT_TRUE(c->state().checked);
    EXPECT_EQ(c->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
    tick->setChecked(false);
    send->setEnabled(false);
    b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(sends, 0) << "a disabled button pressed";
}

// A window that comes up during the job (a box, the job's own dialog) takes them.
TEST_F(HeldActions, AWindowThatComesUpDuringTheJobTakesThem)
{
    const JobHold hold;
    QWidget later;
    auto *other = new QLineEdit(QStringLiteral("Lyon"), &later);
    later.show();
    QApplication::processEvents();
    EXPECT_FALSE(JobHold::holds(other));
    of(other)->setText(QAccessible::Value, QStringLiteral("Paris"));
    EXPECT_EQ(other->text(), QStringLiteral("Paris"));
}

// A line box takes from an assistive technology only what its keyboard would take: no edit of a box
// that is read-only or disabled, nor a text that its validator refuses.
TEST_F(HeldActions, ALineBoxRefusesEditsToAReadOnlyOrDisabledBox)
{
    struct State {
        const char *what;
        std::function<void(QLineEdit *)> set;
    };
    const State states[] = {
        {"read-only", [](QLineEdit *b) { b->setReadOnly(true); }},
        {"disabled", [](QLineEdit *b) { b->setEnabled(false); }},
    };
    for (const State &st : states) {
        for (const Change &c : changes()) {
            if (QString::fromLatin1(c.what).startsWith(QLatin1String("text")) == false)
                continue;
            SCOPED_TRACE(std::string(st.what) + ", " + c.what);
            box->setReadOnly(false);
            box->setEnabled(true);
            box->setText(QStringLiteral("Lyon"));
            st.set(box);
            c.act(*this);
            EXPECT_EQ(box->text(), QStringLiteral("Lyon"));
        }
    }
    box->setReadOnly(false);
    box->setEnabled(true);
    box->setValidator(new QIntValidator(0, 99, box));
    box->setText(QStringLiteral("12"));
    of(box)->editableTextInterface()->insertText(0, QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("12")) << "a text the box's validator refuses";
    of(box)->editableTextInterface()->insertText(2, QStringLiteral("3"));
    EXPECT_EQ(box->text(), QStringLiteral("12")) << "a number the box's validator refuses";
    of(box)->editableTextInterface()->replaceText(0, 2, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));
}
