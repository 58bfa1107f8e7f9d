// The tabs shown on rows of buttons (TabRows) are one tab list for the keyboard and for screen
// readers, and every button that holds the focus shows it (FocusStyle), however the focus came.
#include "ScreenReaderEvents.h"

#include "platform/access/FocusStyle.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/windows/TabRows.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace ombrix;

namespace {

// A window of a name box, four pages on tab rows (two to a row), each with a box, and a button.
struct TabbedWindow {
    QDialog window;
    QLineEdit *name = new QLineEdit;
    QTabWidget *tabs = new QTabWidget;
    QPushButton *create = new QPushButton(QStringLiteral("Créer"));
    TabbedWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 1; i <= 4; ++i)
            tabs->addTab(new QLineEdit, QStringLiteral("%1 - Page").arg(i));
        layout->addWidget(name);
        layout->addWidget(new TabRows(tabs, 2));
        layout->addWidget(tabs);
        layout->addWidget(create);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    QPushButton *tab(int i) const { return window.findChild<QPushButton *>(QStringLiteral("tab_%1").arg(i)); }
};

QWidget *focused() { return QApplication::focusWidget(); }

} // namespace

// Tab comes to the tabs once, on the tab of the page shown, and goes on into the page: the other
// tabs are no stops.
TEST(TabRows, TheTabsAreOneStopOfTheTabChain)
{
    TabbedWindow w;
    w.tabs->setCurrentIndex(2);
    w.name->setFocus(Qt::TabFocusReason);
    int tabStops = 0;
    QStringList order;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        QWidget *now = focused();
        order << (now ? now->objectName() + QLatin1Char('/') + QString::fromLatin1(now->metaObject()->className()) : QString());
        if (now && now->objectName().startsWith(QLatin1String("tab_")))
            ++tabStops;
        if (now == w.name)
            break;
    }
    EXPECT_EQ(tabStops, 1) << qPrintable(order.join(QStringLiteral(", ")));
    w.name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.name, Qt::Key_Tab);
    EXPECT_EQ(focused(), w.tab(2)) << "Tab comes to the tab of the page shown";
}

// On the tabs, the arrows go from tab to tab (Home and End to the first and the last, no further
// than either), each showing its page, and the tab a screen reader is told the focus is on is the
// page's tab, by the page's name, in a page tab list.
TEST(TabRows, TheArrowsGoFromTabToTabAndEachIsToldWithItsPage)
{
    TabbedWindow w;
    w.tab(0)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    test::ScreenReaderEvents heard;
    struct Move {
        Qt::Key key;
        int page;
    };
    const Move moves[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Left, 1}, {Qt::Key_End, 3},
                          {Qt::Key_Right, 3}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0}};
    for (const Move &m : moves) {
        const std::unique_ptr<char[]> keyName(QTest::toString(m.key)); // QTest's string is the caller's to free
        SCOPED_TRACE(keyName.get());
        heard.clear();
        QTest::keyClick(focused(), m.key);
        QApplication::processEvents();
        EXPECT_EQ(w.tabs->currentIndex(), m.page);
        EXPECT_EQ(focused(), w.tab(m.page));
        const int at = heard.first(QAccessible::Focus, &w.window);
        if ((m.key == Qt::Key_Right && m.page == 3) || m.key == Qt::Key_Up) {
            EXPECT_LT(at, 0) << "a focus told though the tab stayed";
            continue;
        }
        ASSERT_GE(at, 0) << "no focus told";
        EXPECT_EQ(heard.events[size_t(at)].object, w.tab(m.page));
        EXPECT_EQ(heard.events[size_t(at)].name, QStringLiteral("%1 - Page").arg(m.page + 1));
        EXPECT_EQ(heard.events[size_t(at)].role, QString::number(int(QAccessible::PageTab)));
    }
    QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(w.tab(1));
    ASSERT_TRUE(tab && tab->parent());
    EXPECT_EQ(tab->parent()->role(), QAccessible::PageTabList);
}

// A button that has the focus shows it even when no key moved the focus in its window (a window
// that opens on its "Non" button): drawn with the focus, it is not drawn as without it.
TEST(FocusStyle, AButtonThatHasTheFocusShowsItHoweverTheFocusCame)
{
    std::unique_ptr<QStyle> style(KeyboardAccess::newFocusStyle(QStringLiteral("Fusion")));
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QLineEdit;
    auto *oui = new QPushButton(QStringLiteral("Oui"));
    auto *non = new QPushButton(QStringLiteral("Non"));
    auto *check = new QCheckBox(QStringLiteral("Ouvrir"));
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(oui), static_cast<QWidget *>(non),
                       static_cast<QWidget *>(check)}) {
        w->setStyle(style.get());
        layout->addWidget(w);
    }
    oui->setAutoDefault(false);
    non->setAutoDefault(false);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    ASSERT_FALSE(window.testAttribute(Qt::WA_KeyboardFocusChange)) << "a key moved the focus";
    for (QWidget *button : {static_cast<QWidget *>(non), static_cast<QWidget *>(check)}) {
        SCOPED_TRACE(button->metaObject()->className());
        box->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const QImage without = button->grab().toImage();
        button->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(button->hasFocus());
        const QImage with = button->grab().toImage();
        EXPECT_NE(with, without) << "the focus is not drawn";
    }
}

// A list without a value is heard as empty, as a grid's empty cell is: "Niveau 1 de tri : vide".
TEST(KeyboardAccessValues, AListWithoutAValueIsHeardAsEmpty)
{
    QDialog d;
    d.resize(300, 100);
    auto *label = new QLabel(QStringLiteral("Niveau 1 de tri"), &d);
    label->setGeometry(10, 10, 90, 22);
    auto *combo = new QComboBox(&d);
    combo->addItems({QString(), QStringLiteral("Nom"), QStringLiteral("Prénom")});
    combo->setGeometry(104, 10, 150, 22);
    d.show();
    KeyboardAccess::nameControls(&d);
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(combo);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->text(QAccessible::Description), QStringLiteral("Niveau 1 de tri : vide"));
    combo->setCurrentIndex(1);
    EXPECT_EQ(i->text(QAccessible::Description), QStringLiteral("Niveau 1 de tri : Nom"));
}
