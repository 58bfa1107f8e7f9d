// The way in: Affichage > "Organigramme du visagerie" opens the editor on the open board, and its
// "Aperçu " button opens the viewer.
#include "HeardEvents.h"
#include "ViewsWindowFixture.h"

#include "outputs/views/orgchart/forms/FrmOrgaView.h"
#include "outputs/views/orgchart/forms/FrmOrganigramme.h"
#include "outputs/views/orgchart/forms/OrgTreeWidget.h"

#include <QMenu>
#include <QTest>
#include <QPushButton>

using namespace ombrix;
using namespace ombrix::test;
using namespace ombrix::orgchart;

TEST_F(ViewsWindowTest, OrgChartEntryFollowsThePersonCardAndOpensTheEditorThenTheViewer)
{
    startWith({{"Arvanne", "Lise", "6A", "Paris"}, {"Berthe", "Paul", "6B", "Lyon"}});
    setList(2, {"6A", "6B"});
    QAction *orga = window->menus().action(QStringLiteral("Mnu_Orga"));
    ASSERT_NE(orga, nullptr);
    EXPECT_TRUE(orga->isVisible());
    EXPECT_TRUE(orga->isEnabled());
    EXPECT_EQ(orga->text().remove(u'&'), QString::fromUtf8("Organigramme du visagerie"));
    // In the Affichage menu, right after the person card.
    QMenu *menu = nullptr;
    for (QObject *o : orga->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(o))
            menu = m;
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> entries = menu->actions();
    const qsizetype at = entries.indexOf(orga);
    ASSERT_GT(at, 0);
    EXPECT_EQ(entries[at - 1], window->menus().action(QStringLiteral("Mnu_Fiche")));

    bool viewed = false;
    withModal<FrmOrganigramme>([&] { trigger("Mnu_Orga"); }, [&](FrmOrganigramme &editor) {
        ASSERT_EQ(editor.tree()->topLevelItemCount(), 1);
        EXPECT_EQ(editor.tree()->topLevelItem(0)->childCount(), 2);
        withModal<FrmOrgaView>([&] { editor.previewButton()->click(); }, [&](FrmOrgaView &view) {
            viewed = true;
            EXPECT_EQ(view.windowTitle(), QString::fromUtf8("Aperçu de l'organigramme"));
            EXPECT_EQ(view.size().groups, 2);
        });
    });
    EXPECT_TRUE(viewed);
    // The first opening stored the default chart in the board file.
    QFile f(board().Fichier_Courant());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<ORGANIGRAMME_2>"));
}

// The org chart opened just after another window closed, as under X11: the main window's activation,
// and the grid's focus with it, come back late, while the org chart is being built (it lets the
// pending events run as it reads the board). The grid's cell is not said then, before the org
// chart's name: it is said once the org chart is closed, the grid the user comes back to.
TEST_F(ViewsWindowTest, TheGridsCellIsNotSaidAsTheOrgChartOpensButOnceItCloses)
{
    startWith({{"Arvanne", "Lise", "6A", "Paris"}, {"Berthe", "Paul", "6B", "Lyon"}});
    setList(2, {"6A", "6B"});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid().setRow(rowOf(u("Berthe")));
    grid().setCol(0);
    view()->clearFocus(); // the grid's focus, gone with the window closed before
    QApplication::processEvents();
    ASSERT_FALSE(view()->hasFocus());
    const QString cell = u("Nom : Berthe");
    HeardEvents heard;
    QStringList whileOpen;
    // The activation coming back late: among the events pending as the entry is chosen.
    QMetaObject::invokeMethod(qApp, [this] { view()->setFocus(Qt::ActiveWindowFocusReason); }, Qt::QueuedConnection);
    withModal<FrmOrganigramme>([&] { trigger("Mnu_Orga"); }, [&](FrmOrganigramme &) {
        QApplication::processEvents();
        whileOpen = heard.announced;
    });
    EXPECT_FALSE(whileOpen.contains(cell)) << whileOpen.join(u'|').toStdString();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(heard.announced.count(cell), 1) << heard.announced.join(u'|').toStdString();
}
