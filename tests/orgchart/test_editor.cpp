// The org chart editor and viewer windows on a small board.
#include "HeardEvents.h"
#include "OrgBoardFixture.h"

#include "platform/boxes/MsgBox.h"
#include "platform/access/TellFocus.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/OrgZoom.h"
#include "outputs/views/orgchart/forms/FrmOrgaView.h"
#include "outputs/views/orgchart/forms/FrmOrganigramme.h"
#include "outputs/views/orgchart/forms/OrgTreeWidget.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace ombrix;
using namespace ombrix::orgchart;
using namespace orgtest;

namespace {
void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent ev(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &ev);
}

QStringList texts(const QTreeWidgetItem *item)
{
    QStringList s;
    for (int i = 0; i < item->childCount(); ++i)
        s << item->child(i)->text(0);
    return s;
}
} // namespace

class Editor : public OrgBoard {
protected:
    void SetUp() override
    {
        OrgBoard::SetUp();
        makeExample();
    }
};

TEST_F(Editor, OpeningWritesTheDefaultChartOfTheFirstColumn)
{
    FrmOrganigramme dlg(b);
    EXPECT_EQ(dlg.columns()->count(), 2); // columns 2 and 3 (the photo path has no chart)
    EXPECT_EQ(dlg.currentColumn(), 2);
    EXPECT_TRUE(fileBytes().contains("<ORGANIGRAMME_2><NODE Caption=\"Ombrix1\""));
    EXPECT_FALSE(dlg.saveButton()->isEnabled());
    EXPECT_TRUE(dlg.concordance()->isHidden());
    EXPECT_FALSE(dlg.previewButton()->isHidden());
    ASSERT_EQ(dlg.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(texts(dlg.tree()->topLevelItem(0)), (QStringList{"Direction", "Accueil"}));
}

TEST_F(Editor, ConcordanceLabelShowsForAStaleChartAndHidesAfterSave)
{
    loadChart(b, 2);
    setDomText(xmlElement(b.DocXML(), "COL", 2).firstChildElement("SaisieCOL"),
               QStringLiteral("Direction") + kAssistedList + "Accueil" + kAssistedList + "Nouveau");
    FrmOrganigramme dlg(b);
    EXPECT_FALSE(dlg.concordance()->isHidden());
    dlg.rebuild(); // "Mettre à jour": the tree follows the values, the label stays
    EXPECT_TRUE(dlg.saveButton()->isEnabled());
    EXPECT_FALSE(dlg.concordance()->isHidden());
    EXPECT_EQ(texts(dlg.tree()->topLevelItem(0)).size(), 3);
    dlg.save();
    EXPECT_TRUE(dlg.concordance()->isHidden());
    EXPECT_FALSE(dlg.saveButton()->isEnabled());
    dlg.chooseColumn(0);
    EXPECT_TRUE(dlg.concordance()->isHidden());
}

TEST_F(Editor, InsertKeysAndLabelRules)
{
    MsgBoxResponder boxes;
    FrmOrganigramme dlg(b);
    OrgTreeWidget *tree = dlg.tree();
    tree->setCurrentItem(nullptr);
    press(tree, Qt::Key_Insert);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QString::fromUtf8("Sélectionnez le parent du noeud-enfant")));
    press(tree, Qt::Key_Insert, Qt::ShiftModifier); // nothing
    EXPECT_EQ(tree->topLevelItemCount(), 1);

    QTreeWidgetItem *direction = tree->topLevelItem(0)->child(0);
    tree->setCurrentItem(direction);
    press(tree, Qt::Key_Insert);
    ASSERT_EQ(direction->childCount(), 3);
    QTreeWidgetItem *added = direction->child(2);
    EXPECT_EQ(added->text(0), " ");
    EXPECT_TRUE(added->data(0, OrgTreeWidget::KeyRole).toString().isEmpty());
    EXPECT_FALSE(dlg.saveButton()->isEnabled()); // an insertion alone does not enable the save

    // An accepted label: a new key, a group picture, the parent selected, the save enabled.
    QTreeWidgetItem *person = direction->child(0);
    ASSERT_TRUE(tree->acceptLabel(person, "Chef"));
    EXPECT_EQ(person->text(0), "Chef");
    EXPECT_EQ(person->data(0, OrgTreeWidget::PictureRole).toInt(), int(PictureGroup));
    EXPECT_NE(person->data(0, OrgTreeWidget::KeyRole).toString(), "K1-1");
    EXPECT_TRUE(person->data(0, OrgTreeWidget::KeyRole).toString().startsWith('K'));
    EXPECT_EQ(tree->currentItem(), direction);
    EXPECT_TRUE(dlg.saveButton()->isEnabled());
    // A label of blanks removes the node with its descendants.
    EXPECT_FALSE(tree->acceptLabel(direction, "   "));
    EXPECT_EQ(texts(tree->topLevelItem(0)), QStringList{"Accueil"});

    press(tree, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    // Suppr on the root removes the whole tree.
    tree->setCurrentItem(tree->topLevelItem(0));
    press(tree, Qt::Key_Delete);
    EXPECT_EQ(tree->topLevelItemCount(), 1);
}

TEST_F(Editor, DropMovesByKeyAndRefusesADescendant)
{
    FrmOrganigramme dlg(b);
    dlg.resize(900, 700);
    dlg.show();
    OrgTreeWidget *tree = dlg.tree();
    tree->expandAll();
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QTreeWidgetItem *accueil = root->child(1);
    const auto drop = [&](const QString &key, QTreeWidgetItem *onto) {
        tree->dropKey(key, tree->visualItemRect(onto).center());
    };
    // The root onto one of its descendants: refused, still enables the save.
    drop("K0", accueil);
    EXPECT_EQ(tree->topLevelItem(0), root);
    EXPECT_EQ(accueil->parent(), root);
    EXPECT_TRUE(dlg.saveButton()->isEnabled());
    // Direction's first person onto Accueil.
    drop("K1-1", accueil);
    EXPECT_EQ(texts(accueil), (QStringList{"BETA Claire", "ALPHA Bruno"}));
    EXPECT_EQ(texts(root->child(0)), QStringList{"BETA Claire"});
    // Text that names no node: nothing.
    drop("K404", root);
    EXPECT_EQ(root->childCount(), 2);

    // Dragging near the top edge scrolls, elsewhere not.
    tree->dragOver(QPoint(10, 3));
    EXPECT_TRUE(tree->autoScrolling());
    EXPECT_EQ(tree->scrollDirection(), -1);
    tree->dragOver(QPoint(10, tree->viewport()->height() - 2));
    EXPECT_EQ(tree->scrollDirection(), 1);
    tree->dragOver(QPoint(10, tree->viewport()->height() / 2));
    EXPECT_FALSE(tree->autoScrolling());
    tree->dragOver(QPoint(10, 3));
    drop("K2", root); // a drop stops the scrolling
    EXPECT_FALSE(tree->autoScrolling());
}

TEST_F(Editor, SortSaveAndReloadRoundTrip)
{
    {
        FrmOrganigramme dlg(b);
        dlg.sortTree();
        EXPECT_TRUE(dlg.saveButton()->isEnabled());
        dlg.save();
    }
    Board reread;
    ASSERT_TRUE(reread.loadFile(b.Fichier_Courant()));
    FrmOrganigramme again(reread);
    EXPECT_EQ(texts(again.tree()->topLevelItem(0)), (QStringList{"Accueil", "Direction"}));
    EXPECT_FALSE(again.saveButton()->isEnabled());
    // Sorted groups still match the values.
    EXPECT_TRUE(again.concordance()->isHidden());
}

TEST_F(Editor, SelectedPersonShowsTheirValues)
{
    FrmOrganigramme dlg(b);
    QTreeWidgetItem *alpha = dlg.tree()->topLevelItem(0)->child(0)->child(0);
    dlg.tree()->setCurrentItem(alpha);
    EXPECT_EQ(dlg.data()->item(0, 0)->text(), "Titre 2");
    EXPECT_EQ(dlg.data()->item(0, 1)->text(), "Direction");
    dlg.tree()->setCurrentItem(dlg.tree()->topLevelItem(0));
    EXPECT_TRUE(dlg.data()->item(0, 1)->text().isEmpty());
}

TEST_F(Editor, ViewerFitsZoomsAndCentres)
{
    loadChart(b, 2);
    FrmOrgaView view(b, 2);
    view.setWindowState(Qt::WindowNoState);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.size().width, 140);
    const QSize v = view.view()->size();
    ASSERT_GT(v.width(), 100);
    const QSize fitted = view.view()->chartSize();
    EXPECT_EQ(fitted, QSize(v.width() - kFitMargin, v.height() - kFitMargin));
    EXPECT_EQ(view.view()->shown().size(), fitted);
    EXPECT_TRUE(view.hBar()->isHidden());
    EXPECT_TRUE(view.vBar()->isHidden());

    view.zoomChart(2.0);
    EXPECT_EQ(view.view()->chartSize(), fitted * 2);
    // Only the part inside the view is drawn.
    EXPECT_EQ(view.view()->shown().size(), QRect(QPoint(0, 0), fitted * 2).intersected(view.view()->visiblePart()).size());
    EXPECT_LE(view.view()->shown().width(), v.width());
    EXPECT_FALSE(view.hBar()->isHidden());
    view.hBar()->setValue(100);
    EXPECT_EQ(view.view()->offset().x(), v.width() - fitted.width() * 2);
    // Scrolled to the right end: the part shown is the chart's right edge, drawn as the whole chart
    // at that size draws it.
    const QRect part = view.view()->visiblePart();
    EXPECT_EQ(part.right(), fitted.width() * 2 - 1);
    EXPECT_EQ(view.view()->shown(), renderChart(fitted * 2, view.inputs()).copy(part));

    view.zoomChart(1.0);
    EXPECT_EQ(view.hBar()->value(), 50);
    EXPECT_TRUE(view.hBar()->isHidden());
}

// The window manager maximises the viewer after it has shown at its restored size: the opening ends
// with the chart fitted to the view of the maximised window, not to the small one it first had.
// Once the user has zoomed, a resize keeps the chart's size.
TEST_F(Editor, ViewerOpeningEndsFittedToTheWindowItShowsIn)
{
    loadChart(b, 2);
    FrmOrgaView view(b, 2);
    view.setWindowState(Qt::WindowNoState);
    view.resize(525, 357);
    view.show();
    QApplication::processEvents();
    const QSize small = view.view()->size();
    for (const QSize window : {QSize(1280, 1000), QSize(1024, 740)}) {
        view.resize(window); // as the window manager maximises it
        QApplication::processEvents();
        const QSize v = view.view()->size();
        ASSERT_GT(v.width(), small.width());
        EXPECT_EQ(view.view()->chartSize(), QSize(v.width() - kFitMargin, v.height() - kFitMargin)) << window.width();
        EXPECT_EQ(view.view()->shown().size(), view.view()->chartSize());
        EXPECT_TRUE(view.hBar()->isHidden());
        EXPECT_TRUE(view.vBar()->isHidden());
    }
    QAction *zoomIn = view.findChild<QAction *>("ZoomIn");
    ASSERT_NE(zoomIn, nullptr);
    zoomIn->trigger();
    const QSize zoomed = view.view()->chartSize();
    view.resize(1100, 800);
    QApplication::processEvents();
    EXPECT_EQ(view.view()->chartSize(), zoomed);
}

TEST_F(Editor, ViewerOfAColumnWithoutChartShowsNoPicture)
{
    FrmOrgaView view(b, 3);
    view.setWindowState(Qt::WindowNoState);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(view.view()->shown().isNull());
}

// The tree by the keyboard, as tree views go: Right expands the current node, then goes to its first
// child; Left goes back to the parent, then collapses it; Enter expands it again. Each expansion and
// collapse is told to screen readers, in words and as the node's state.
TEST_F(Editor, RightExpandsLeftCollapsesAndEachChangeIsTold)
{
    FrmOrganigramme dlg(b);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    OrgTreeWidget *tree = dlg.tree();
    QTreeWidgetItem *direction = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(direction->text(0), "Direction");
    ASSERT_GT(direction->childCount(), 0);
    ASSERT_FALSE(direction->isExpanded());
    tree->setFocus(Qt::TabFocusReason);
    tree->setCurrentItem(direction);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tree);
    ombrix::test::HeardEvents heard;
    auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    key(Qt::Key_Right);
    EXPECT_TRUE(direction->isExpanded());
    EXPECT_EQ(tree->currentItem(), direction);
    key(Qt::Key_Right);
    EXPECT_EQ(tree->currentItem(), direction->child(0));
    key(Qt::Key_Left);
    EXPECT_EQ(tree->currentItem(), direction);
    EXPECT_TRUE(direction->isExpanded());
    key(Qt::Key_Left);
    EXPECT_FALSE(direction->isExpanded());
    key(Qt::Key_Return);
    EXPECT_TRUE(direction->isExpanded());
    const QString open = QString::fromUtf8("développé"), closed = QString::fromUtf8("réduit");
    EXPECT_EQ(heard.announced, (QStringList{"Direction " + open, "Direction " + closed, "Direction " + open}));
    EXPECT_EQ(heard.states, (QStringList{open + " Direction", closed + " Direction", open + " Direction"}));
}

// A person, who has nothing under them, is never read "expanded" by a screen reader: not after
// "Développer tous les noeuds", not after Enter on them, not once the last node under a node is
// deleted.
TEST_F(Editor, ANodeWithNothingUnderItIsNeverReadExpanded)
{
    FrmOrganigramme dlg(b);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    OrgTreeWidget *tree = dlg.tree();
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(tree);
    ASSERT_TRUE(access && access->tableInterface());
    const auto leavesReadExpanded = [&] {
        QStringList found;
        QList<QTreeWidgetItem *> walk{tree->topLevelItem(0)};
        while (!walk.isEmpty()) {
            QTreeWidgetItem *item = walk.takeFirst();
            const int line = KeyboardAccess::lineOf(tree, tree->indexFromItem(item));
            if (line >= 0) {
                QAccessibleInterface *cell = access->tableInterface()->cellAt(line, 0);
                if (cell && item->childCount() == 0 && cell->state().expanded)
                    found << item->text(0);
            }
            if (item->isExpanded())
                for (int i = 0; i < item->childCount(); ++i)
                    walk << item->child(i);
        }
        return found;
    };
    dlg.expandAll();
    QApplication::processEvents();
    QTreeWidgetItem *direction = tree->topLevelItem(0)->child(0);
    ASSERT_GT(direction->childCount(), 0);
    ASSERT_TRUE(direction->isExpanded());
    EXPECT_EQ(leavesReadExpanded().join(", ").toStdString(), "");

    // Enter on a person: nothing to expand.
    QTreeWidgetItem *person = direction->child(0);
    tree->setFocus(Qt::TabFocusReason);
    tree->setCurrentItem(person);
    press(tree, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(person->isExpanded());
    EXPECT_EQ(leavesReadExpanded().join(", ").toStdString(), "");

    // A node inserted under the person, then deleted: the person has nothing under them again.
    press(tree, Qt::Key_Insert);
    QApplication::processEvents();
    if (QWidget *editor = QApplication::focusWidget(); editor && editor != tree)
        press(editor, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(person->childCount(), 1);
    EXPECT_TRUE(person->isExpanded());
    tree->setFocus(Qt::TabFocusReason);
    tree->setCurrentItem(person->child(0));
    press(tree, Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(person->childCount(), 0);
    EXPECT_EQ(leavesReadExpanded().join(", ").toStdString(), "");
}
