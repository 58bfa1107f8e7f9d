// Every entry a screen reader is handed (a tab, a menu entry, a cell, a list or tree entry) has its
// place in its parent, as the accessibility bridge asks it (the entry's parent, then the entry's
// index there): an entry found at no place (-1) is taken by the screen reader for an object gone,
// and the focus on it is not said (arrowing the tabs of a window said nothing).
#include "platform/access/HeldAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>


using namespace ombrix;

TEST(HeldAccessibleChildren, EveryEntryHasItsPlaceInItsParent)
{
    installHeldAccessible();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget;
    for (const char *t : {"Couleurs", "Colonnes", "Photos", "Options", "Connexion"})
        tabs->addTab(new QWidget, QString::fromUtf8(t));
    layout->addWidget(tabs);
    auto *table = new QTableWidget(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    layout->addWidget(table);
    auto *list = new QListWidget;
    list->addItems({QStringLiteral("Martin"), QStringLiteral("Durand"), QStringLiteral("Petit")});
    layout->addWidget(list);
    auto *tree = new QTreeWidget;
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Equipe")}));
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Accueil")}));
    layout->addWidget(tree);
    QMenu menu;
    menu.addAction(QStringLiteral("Nouveau visagerie"));
    menu.addAction(QStringLiteral("Ouvrir un visagerie ..."));
    window.show();
    QApplication::processEvents();

    const struct {
        const char *what;
        QObject *container;
    } cases[] = {
        {"the tabs of a tab bar", tabs->tabBar()},
        {"the entries of a menu", &menu},
        {"the cells of a table", table},
        {"the entries of a list", list},
        {"the entries of a tree", tree},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface *container = QAccessible::queryAccessibleInterface(c.container);
        ASSERT_NE(container, nullptr);
        ASSERT_TRUE(isHeldAccessible(container));
        ASSERT_GT(container->childCount(), 1);
        for (int n = 0; n < container->childCount() && n < 8; ++n) {
            QAccessibleInterface *entry = container->child(n);
            ASSERT_NE(entry, nullptr) << n;
            QAccessibleInterface *parent = entry->parent();
            ASSERT_NE(parent, nullptr) << n;
            EXPECT_EQ(parent->indexOfChild(entry), n) << "entry " << n << ": " << entry->text(QAccessible::Name).toStdString();
        }
    }
}
