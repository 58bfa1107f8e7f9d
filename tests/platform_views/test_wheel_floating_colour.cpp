/*
 * Checks how wheel turns move a grid's top row, how a window is kept on top of the others, and
 * what the colour dialog shows and gives back. The wheel tests share a fixture that shows a grid
 * of 40 rows above a label, sets its top row to 5 and turns the wheel handling on, then off once
 * the test is over. They send wheel events straight to a widget and read the result in the model.
 * The colour test queues its look at the dialog before the call that opens it, as that call
 * returns only once the dialog is closed.
 */
#include "core/routines/Colours.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/VbError.h"
#include "platform/grid/widgets/FlexGridView.h"
#include "platform/windows/FrmFlottante.h"
#include "platform/boxes/widgets/LiveHandlers.h"
#include "platform/grid/widgets/MouseWheel.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

// Sends one wheel turn of `notches` (positive: away from the user) to `target`, at `local`.
bool turn(QWidget *target, const QPoint &local, int notches)
{
    // Kept from one call to the next and raised by 10 each time, so every turn is stamped later
    // than the one before.
    static quint64 time = 1000;
    // Qt counts 120 for one notch of a common wheel: -3 notches are sent as a single event of
    // -360, not as three events.
    QWheelEvent e(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    e.setTimestamp(time += 10);
    QApplication::sendEvent(target, &e);
    return e.isAccepted();
}

class WheelTest : public ::testing::Test {
protected:
    // Declared before form, so it is destroyed after it and outlives the view that shows it.
    FlexGridModel model;
    QWidget form;
    FlexGridView *grid = nullptr;
    QLabel *other = nullptr;

    void SetUp() override
    {
        model.setRows(40);
        model.setCols(3);
        model.setFixedRows(1);
        auto *layout = new QVBoxLayout(&form);
        grid = new FlexGridView(&model, &form);
        other = new QLabel(QStringLiteral("ailleurs"), &form);
        other->setMinimumHeight(60);
        layout->addWidget(grid);
        layout->addWidget(other);
        form.resize(400, 400);
        form.show();
        // Lets the layout give the grid and the label their places before any turn is aimed at
        // them.
        QApplication::processEvents();
        model.setTopRow(5);
        Molette_Activer(&form, grid);
    }
    // Runs after the test that has deactivated the wheel itself too, where it is a second call in
    // a row.
    void TearDown() override { Molette_Desactiver(); }
    QWidget *viewport() const { return grid->table()->viewport(); }
};

} // namespace

TEST(MouseWheel, OneNotchMovesOneRowWithinItsBounds)
{
    // The top row stays between 1 and the last row, rows - 1. With 40 rows, 38 goes to 39 and 39
    // stays; with 2 rows, 1 is the only place.
    const struct {
        int top, rows;
        bool away;
        int expected;
    } cases[] = {{5, 40, true, 4}, {5, 40, false, 6}, {1, 40, true, 1}, {2, 40, true, 1},
                 {39, 40, false, 39}, {38, 40, false, 39}, {1, 2, false, 1}, {1, 3, false, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(wheelTopRow(c.top, c.rows, c.away), c.expected) << c.top << " " << c.rows << " " << c.away;
}

TEST_F(WheelTest, TurnsOverTheGridMoveOneRowPerNotch)
{
    EXPECT_TRUE(turn(viewport(), QPoint(50, 50), -1));
    EXPECT_EQ(model.TopRow(), 6);
    turn(viewport(), QPoint(50, 50), -3);
    EXPECT_EQ(model.TopRow(), 9);
    turn(viewport(), QPoint(50, 50), 2);
    EXPECT_EQ(model.TopRow(), 7);
    // Twenty notches up from row 7 would lead to -13; the move stops at the first row under the
    // title.
    turn(viewport(), QPoint(50, 50), 20);
    EXPECT_EQ(model.TopRow(), 1); // never above row 1
    // Over the title row too: it lies inside the grid.
    turn(viewport(), QPoint(50, 3), -1);
    EXPECT_EQ(model.TopRow(), 2);
}

TEST_F(WheelTest, TurnsElsewhereLeaveTheGridAlone)
{
    turn(other, QPoint(10, 10), -1);
    EXPECT_EQ(model.TopRow(), 5);
    // The grid's very edge does not count.
    turn(grid, QPoint(0, 0), -1);
    EXPECT_EQ(model.TopRow(), 5);
}

TEST_F(WheelTest, AWindowOfTheProgramAboveTheGridMovesIt)
{
    // A window of its own, not a child of the form, laid over the grid. Its point (10, 10) lies at
    // (30, 30) in the grid: the place on the screen counts, not the widget that receives the
    // event.
    QWidget above;
    above.setGeometry(QRect(grid->mapToGlobal(QPoint(20, 20)), QSize(100, 100)));
    above.show();
    QApplication::processEvents();
    turn(&above, QPoint(10, 10), -1);
    EXPECT_EQ(model.TopRow(), 6);
}

TEST_F(WheelTest, AfterDeactivationTheGridScrollsOnItsOwn)
{
    Molette_Desactiver();
    turn(viewport(), QPoint(50, 50), -1);
    // The table's own scrolling follows the system's setting instead of one row per notch: with 3
    // lines, row 5 becomes 8.
    EXPECT_EQ(model.TopRow(), 5 + QApplication::wheelScrollLines());
}

TEST_F(WheelTest, AGridOfOnePersonDoesNotMove)
{
    // One title row and one data row: row 1 is both the first and the last that can be on top.
    model.setRows(2);
    model.setTopRow(1);
    turn(viewport(), QPoint(50, 50), -1);
    EXPECT_EQ(model.TopRow(), 1);
}

TEST(FrmFlottante, KeepsTheWindowOnTopWhereItWas)
{
    FrmFlottante f;
    EXPECT_FALSE(f.OnTop());
    try {
        // With no window given yet, the call must throw VbError 91; if it returns, FAIL ends the
        // test.
        f.setOnTop(true);
        FAIL() << "no window set";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 91);
    }
    QDialog d;
    d.setGeometry(100, 120, 300, 200);
    d.show();
    QApplication::processEvents();
    f.setDevice(&d);
    f.setOnTop(true);
    EXPECT_TRUE(f.OnTop());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window whose flags are changed, so being visible here means it was shown again
    // after the change.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.size(), QSize(300, 200));
    f.setOnTop(false);
    EXPECT_FALSE(f.OnTop());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(d.isVisible());
}

TEST(ColourDialog, FrenchCaptionAndButtonsCentredOnTheScreen)
{
    installLiveHandlers();
    QString title, ok, cancel;
    QStringList buttons;
    QPoint centre, screenCentre;
    // Runs inside the dialog's own event loop, while chooseColour is waiting, and fills the
    // variables above by reference before that call returns.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        auto *box = d->findChild<QDialogButtonBox *>();
        ASSERT_NE(box, nullptr);
        ok = box->button(QDialogButtonBox::Ok)->text();
        cancel = box->button(QDialogButtonBox::Cancel)->text();
        for (QPushButton *b : d->findChildren<QPushButton *>())
            buttons << b->text();
        centre = d->geometry().center();
        screenCentre = d->screen()->availableGeometry().center();
        // Differs from the colour passed in, so the result shows that the user's choice came back
        // and not the starting value.
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    std::int32_t colour = RGB(200, 100, 50);
    EXPECT_TRUE(chooseColour(colour));
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_EQ(title, colourDialogTitle());
    EXPECT_EQ(ok, QStringLiteral("Appliquer"));
    EXPECT_EQ(cancel, QStringLiteral("Annuler"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Ajouter aux couleurs personnalisées"))) << qPrintable(buttons.join('|'));
    // Across and down together, the centres may be 4 pixels apart: 2 and 2 pass, 3 and 2 do not.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 4);

    // Annuler keeps the colour.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // Closing a QDialog rejects it: the call returns false, and colour still holds the choice of
    // the first dialog.
    EXPECT_FALSE(chooseColour(colour));
    EXPECT_EQ(colour, RGB(1, 2, 3));
}
