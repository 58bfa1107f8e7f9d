// An assistive technology acts on a window through the window's accessible interfaces (a press, a
// toggle, a text set or inserted, a value set or stepped, a row selected), calls that are no events:
// a window that a job holds, on screen or hidden for the job, refuses them as it refuses clicks and
// keys, over every kind of control, and the screen reader is told that nothing was done. A line box
// takes no edit that its keyboard would refuse (read only, disabled).
#include "AccessibleClient.h"

#include "platform/access/HeldAccessible.h"
#include "platform/jobs/widgets/JobHold.h"
#include "platform/windows/TabRows.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ombrix;
using ombrix::test::AccessibleClient;

namespace {

// One window holding one control of each kind, each with what it has been through.
struct Controls {
    Controls()
    {
        installHeldAccessible();
        auto *layout = new QVBoxLayout(&window);
        auto add = [layout](auto *w) {
            layout->addWidget(w);
            return w;
        };
        push = add(new QPushButton(QStringLiteral("&Envoyer")));
        QObject::connect(push, &QPushButton::clicked, [this] { ++pushes; });
        check = add(new QCheckBox(QStringLiteral("Ouvrir le fichier")));
        radio = add(new QRadioButton(QStringLiteral("Paysage")));
        tool = add(new QToolButton);
        tool->setText(QStringLiteral("Joindre"));
        QObject::connect(tool, &QToolButton::clicked, [this] { ++tools; });
        line = add(new QLineEdit(QStringLiteral("Lyon")));
        rich = add(new QTextEdit(QStringLiteral("Bonjour")));
        plain = add(new QPlainTextEdit(QStringLiteral("Bonjour")));
        slider = add(new QSlider(Qt::Horizontal));
        slider->setRange(0, 100);
        slider->setValue(10);
        spin = add(new QSpinBox);
        spin->setRange(0, 1000);
        spin->setValue(10);
        combo = add(new QComboBox);
        combo->addItems({QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Ville")});
        editableCombo = add(new QComboBox);
        editableCombo->setEditable(true);
        editableCombo->addItems({QStringLiteral("Nom"), QStringLiteral("Prénom")});
        table = add(new QTableWidget(3, 2));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
        list = add(new QListWidget);
        list->addItems({QStringLiteral("Martin"), QStringLiteral("Durand"), QStringLiteral("Petit")});
        tree = add(new QTreeWidget);
        tree->setColumnCount(1);
        for (const char *n : {"6A", "5B"})
            tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(n)}));
        menu = new QMenu(QStringLiteral("Fichier"), &window);
        QObject::connect(menu->addAction(QStringLiteral("Ouvrir")), &QAction::triggered, [this] { ++entries; });
        tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("Présentation"));
        tabs->addTab(new QWidget, QStringLiteral("Tri"));
        tabRows = add(new TabRows(tabs, 2));
        add(tabs);
        window.resize(400, 900);
    }
    // A mark of every change an action could make.
    QString state() const
    {
        return QStringList{QString::number(pushes), QString::number(tools), QString::number(entries),
                           QString::number(check->isChecked()), QString::number(radio->isChecked()), line->text(),
                           rich->toPlainText(), plain->toPlainText(), QString::number(slider->value()),
                           QString::number(spin->value()), QString::number(combo->currentIndex()),
                           QString::number(combo->view()->isVisible()),
                           QString::number(combo->view()->selectionModel()->selectedIndexes().size()),
                           editableCombo->currentText(),
                           QString::number(table->selectionModel()->selectedIndexes().size()),
                           QString::number(list->selectionModel()->selectedIndexes().size()),
                           QString::number(tree->selectionModel()->selectedIndexes().size()),
                           QString::number(tabs->currentIndex())}
            .join(QLatin1Char('|'));
    }

    QWidget window;
    QPushButton *push;
    QCheckBox *check;
    QRadioButton *radio;
    QToolButton *tool;
    QLineEdit *line;
    QTextEdit *rich;
    QPlainTextEdit *plain;
    QSlider *slider;
    QSpinBox *spin;
    QComboBox *combo;
    QComboBox *editableCombo;
    QTableWidget *table;
    QListWidget *list;
    QTreeWidget *tree;
    QMenu *menu;
    QTabWidget *tabs;
    TabRows *tabRows;
    int pushes = 0, tools = 0, entries = 0;
};

struct Way {
    const char *what;
    std::function<bool(Controls &)> act; // what the screen reader is told: done or not
    bool onHiddenToo = true;            // also tried after the job on a hidden window
};

using C = AccessibleClient;

const std::vector<Way> &ways()
{
    static const std::vector<Way> all = {
        {"push button pressed", [](Controls &c) { return C::press(c.push); }},
        {"check box toggled", [](Controls &c) { return C::toggle(c.check); }},
        {"radio button toggled", [](Controls &c) { return C::toggle(c.radio); }},
        {"tool button pressed", [](Controls &c) { return C::press(c.tool); }},
        {"line box: text set", [](Controls &c) { return C::setTextContents(c.line, QStringLiteral("Paris")); }},
        {"line box: text inserted", [](Controls &c) { return C::insertText(c.line, 0, QStringLiteral("Nord ")); }},
        {"line box: text deleted", [](Controls &c) { return C::deleteText(c.line, 0, 2); }},
        {"multi-line box: text inserted", [](Controls &c) { return C::insertText(c.rich, 0, QStringLiteral("Re: ")); }},
        {"multi-line box: text set", [](Controls &c) { return C::setTextContents(c.rich, QStringLiteral("Adieu")); }},
        {"plain multi-line box: text inserted", [](Controls &c) { return C::insertText(c.plain, 0, QStringLiteral("Re: ")); }},
        {"plain multi-line box: text deleted", [](Controls &c) { return C::deleteText(c.plain, 0, 3); }},
        {"slider: value set", [](Controls &c) { return C::setValue(c.slider, 60); }},
        {"slider: increased", [](Controls &c) { return C::increase(c.slider); }},
        {"spin box: value set", [](Controls &c) { return C::setValue(c.spin, 60); }},
        {"spin box: increased", [](Controls &c) { return C::increase(c.spin); }},
        {"spin box: text inserted", [](Controls &c) { return C::insertText(c.spin, 0, QStringLiteral("4")); }},
        {"combo box: list opened", [](Controls &c) { return C::showMenu(c.combo); }, false},
        {"combo box: value chosen in its list", [](Controls &c) { return C::toggleCell(c.combo->view(), 2, 0); }},
        {"combo box: row chosen in its list", [](Controls &c) { return C::selectRow(c.combo->view(), 2); }},
        {"editable combo box: text inserted", [](Controls &c) { return C::insertText(c.editableCombo->lineEdit(), 0, QStringLiteral("zz")); }},
        {"table: cell toggled", [](Controls &c) { return C::toggleCell(c.table, 1, 1); }},
        {"table: row selected", [](Controls &c) { return C::selectRow(c.table, 2); }},
        {"list: entry toggled", [](Controls &c) { return C::toggleCell(c.list, 1, 0); }},
        {"tree: entry toggled", [](Controls &c) { return C::toggleCell(c.tree, 1, 0); }},
        {"menu entry pressed", [](Controls &c) { return C::pressEntry(c.menu, 0); }},
        {"tab button pressed", [](Controls &c) { return C::press(c.tabRows->findChild<QPushButton *>(QStringLiteral("tab_1"))); }},
    };
    return all;
}

// Lets a press's animated click end (it clicks a moment after the press).
void settle() { QTest::qWait(120); }

} // namespace

// While a job holds the window, whether it is on screen or hidden for the job, nothing an assistive
// technology does to any kind of control changes anything, and each attempt is answered as not done;
// once the job has ended, the same attempt is done and changes the control.
TEST(HeldAccessibleActions, EveryKindOfControlRefusesAScreenReaderWhileAJobHoldsItsWindow)
{
    for (const bool hidden : {false, true}) {
        for (const Way &way : ways()) {
            SCOPED_TRACE(std::string(hidden ? "hidden window, " : "window on screen, ") + way.what);
            Controls c;
            c.window.show();
            QApplication::processEvents();
            if (hidden)
                c.window.hide(); // as a dialog steps aside for its job before the job starts
            const QString before = c.state();
            {
                const JobHold hold;
                ASSERT_TRUE(JobHold::holds(c.line));
                EXPECT_FALSE(way.act(c)) << "told done while the job held the window";
                settle();
                EXPECT_EQ(c.state(), before) << "changed while the job held the window";
            }
            if (hidden && !way.onHiddenToo)
                continue;
            EXPECT_TRUE(way.act(c)) << "refused after the job";
            settle();
            EXPECT_NE(c.state(), before) << "nothing changed after the job";
            c.combo->hidePopup();
        }
    }
}

// A window that comes up during the job (a box, the job's own dialog) takes them.
TEST(HeldAccessibleActions, AWindowThatComesUpDuringTheJobTakesThem)
{
    installHeldAccessible();
    QWidget before;
    before.show();
    const JobHold hold;
    QWidget later;
    auto *box = new QLineEdit(QStringLiteral("Lyon"), &later);
    auto *slider = new QSlider(&later);
    later.show();
    QApplication::processEvents();
    EXPECT_FALSE(JobHold::holds(box));
    EXPECT_TRUE(JobHold::holds(&before));
    EXPECT_TRUE(C::setTextContents(box, QStringLiteral("Paris")));
    EXPECT_EQ(box->text(), QStringLiteral("Paris"));
    EXPECT_TRUE(C::setValue(slider, 40));
    EXPECT_EQ(slider->value(), 40);
}

// Reading a held window goes on: names, texts, values and the cells of a table.
TEST(HeldAccessibleActions, AHeldWindowIsReadAsUsual)
{
    Controls c;
    c.window.show();
    QApplication::processEvents();
    const JobHold hold;
    QAccessibleInterface *push = C::of(c.push);
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(isHeldAccessible(push));
    EXPECT_EQ(push->role(), QAccessible::Button);
    EXPECT_EQ(push->text(QAccessible::Name), QStringLiteral("Envoyer"));
    EXPECT_EQ(C::of(c.line)->text(QAccessible::Value), QStringLiteral("Lyon"));
    ASSERT_NE(C::of(c.plain)->textInterface(), nullptr);
    EXPECT_EQ(C::of(c.plain)->textInterface()->text(0, 7), QStringLiteral("Bonjour"));
    QAccessibleTableInterface *t = C::of(c.table)->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 3);
    QAccessibleInterface *cell = t->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("2,1"));
    // The cell is its table's child, at its place, and the same interface each time it is asked.
    EXPECT_EQ(cell->parent(), C::of(c.table));
    EXPECT_EQ(C::of(c.table)->child(C::of(c.table)->indexOfChild(cell)), cell);
    EXPECT_EQ(t->cellAt(2, 1), cell);
    QAccessibleInterface *entry = C::of(c.menu)->child(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(QAccessible::Name), QStringLiteral("Ouvrir"));
    EXPECT_EQ(C::of(c.menu)->indexOfChild(entry), 0);
}

// A line box takes from an assistive technology only what its keyboard would take: no edit of a box
// that is read-only or disabled, nor a text that its validator refuses.
TEST(HeldAccessibleActions, ALineBoxRefusesEditsToAReadOnlyOrDisabledBox)
{
    installHeldAccessible();
    QWidget window;
    auto *box = new QLineEdit(QStringLiteral("Lyon"), &window);
    window.show();
    struct State {
        const char *what;
        std::function<void(QLineEdit *)> set;
    };
    const State states[] = {
        {"read-only", [](QLineEdit *b) { b->setReadOnly(true); }},
        {"disabled", [](QLineEdit *b) { b->setEnabled(false); }},
    };
    const std::function<void()> edits[] = {
        [box] { C::setTextContents(box, QStringLiteral("Paris")); },
        [box] { C::insertText(box, 0, QStringLiteral("Nord ")); },
        [box] { C::deleteText(box, 0, 2); },
    };
    for (const State &st : states) {
        for (const auto &edit : edits) {
            SCOPED_TRACE(st.what);
            box->setReadOnly(false);
            box->setEnabled(true);
            box->setText(QStringLiteral("Lyon"));
            st.set(box);
            edit();
            EXPECT_EQ(box->text(), QStringLiteral("Lyon"));
        }
    }
    box->setReadOnly(false);
    box->setEnabled(true);
    box->setValidator(new QIntValidator(0, 99, box));
    box->setText(QStringLiteral("12"));
    C::insertText(box, 0, QStringLiteral("x"));
    EXPECT_EQ(box->text(), QStringLiteral("12")) << "a text the box's validator refuses";
    C::insertText(box, 2, QStringLiteral("3"));
    EXPECT_EQ(box->text(), QStringLiteral("12")) << "a number the box's validator refuses";
    C::setTextContents(box, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));
}

// The buttons are told as the toolkit tells them (role, name without its mark, states, actions), the
// hold's interface in front; a disabled button offers no press.
TEST(HeldAccessibleActions, ButtonsAreToldAsTheToolkitTellsThem)
{
    Controls c;
    c.window.show();
    QAccessibleInterface *b = C::of(c.push);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::Button);
    EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("Envoyer"));
    EXPECT_EQ(b->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    QAccessibleInterface *tick = C::of(c.check);
    EXPECT_EQ(tick->role(), QAccessible::CheckBox);
    EXPECT_TRUE(tick->state().checkable);
    c.check->setChecked(true);
    EXPECT_TRUE(tick->state().checked);
    EXPECT_EQ(tick->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
    c.push->setEnabled(false);
    EXPECT_FALSE(C::press(c.push));
    settle();
    EXPECT_EQ(c.pushes, 0) << "a disabled button pressed";
}
