// The person card's rows as a screen reader reads them as the focus goes up and down the fields:
// each row read whole ends on its mark, which says what it means ("publié", "non publié"), never a
// bare "coché" that names nothing.
#include "HeardEvents.h"
#include "ViewsWindowFixture.h"

#include "outputs/views/PersonCard.h"

#include <QAccessible>

using namespace ombrix;
using namespace ombrix::test;

TEST_F(ViewsWindowTest, EachRowOfTheCardEndsOnWhatItsMarkMeans)
{
    startWith({{"Arvanne", "Lise", "6A", "Paris"}, {"Berthe", "Paul", "6B", "Lyon"}});
    clickCell(rowOf("Berthe"), 0);
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        TitledGridView *g = card.Grid();
        QApplication::processEvents();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(g);
        ASSERT_TRUE(table && table->tableInterface());
        QAccessibleTableInterface *cells = table->tableInterface();
        ASSERT_GE(cells->rowCount(), 2);
        for (int r = 0; r < cells->rowCount(); ++r) {
            QStringList row; // what a screen reader says of the row: its cells' names, in order
            for (int c = 0; c < cells->columnCount(); ++c)
                if (QAccessibleInterface *cell = cells->cellAt(r, c))
                    row << cell->text(QAccessible::Name);
            SCOPED_TRACE(row.join(u' ').toStdString());
            QAccessibleInterface *mark = cells->cellAt(r, 2);
            ASSERT_TRUE(mark && mark->state().checkable);
            EXPECT_EQ(row.last(), mark->state().checked ? u("publié") : u("non publié"));
        }
        // Space on a mark: its new state announced in the same words.
        HeardEvents heard;
        QTest::keyClick(g, Qt::Key_Right);
        QTest::keyClick(g, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_EQ(heard.announced.value(heard.announced.size() - 1), u("non publié"));
        QTest::keyClick(g, Qt::Key_Space);
        QApplication::processEvents();
    });
}
