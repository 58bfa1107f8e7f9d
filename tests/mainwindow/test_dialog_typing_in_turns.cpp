// Keys typed into a dialog open over the main window while the grid takes a turn of the window's
// loop (it shows a person with a large photo, as the person card or the name search comes to her):
// they are the user's next letters, kept for after the turn and typed then, in order, never refused
// and never applied in the middle of the grid's change.
#include "WindowFixture.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/widgets/InputHold.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A dialog beside the main window with a box that has the focus, as the person card or the name
// search stands there.
struct DialogBeside {
    QDialog dialog;
    QLineEdit *box;
    explicit DialogBeside(QWidget *window, Qt::WindowModality modality = Qt::NonModal) : dialog(window)
    {
        dialog.setWindowTitle(u("Fiche de la personne"));
        box = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(box);
        dialog.setWindowModality(modality);
        dialog.show();
        dialog.activateWindow();
        if (QTest::qWaitForWindowActive(&dialog))
            box->setFocus();
        QApplication::processEvents();
    }
    // `text` typed into the dialog's window as the window system brings the keys, one by one.
    void type(const QString &text)
    {
        for (const QChar ch : text) {
            const Qt::Key key = ch == u' ' ? Qt::Key_Space : ch.isDigit() ? Qt::Key(Qt::Key_0 + ch.digitValue())
                                                                          : Qt::Key(ch.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, dialog.windowHandle(), key, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, dialog.windowHandle(), key, QString(ch), Qt::NoModifier);
        }
    }
};

} // namespace

TEST_F(WindowTest, EveryLetterTypedIntoADialogDuringTheGridsTurnIsKeptInOrder)
{
    const struct {
        const char *dialog;
        Qt::WindowModality modality;
    } cases[] = {
        {"a dialog beside the window (not modal)", Qt::NonModal},
        {"a dialog modal for the window", Qt::WindowModal},
        {"a dialog modal for the program", Qt::ApplicationModal},
    };
    const QString typed = u("Lucie Ä1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        window.reset();
        // A photo over 500 KB: showing its person takes a turn of the loop.
        const QString photo = largePhotoInCleanHome();
        ASSERT_FALSE(photo.isEmpty());
        startWith({{u("Durand"), u("Anne")}, {u("Martin"), u("Paul"), {}, {}, photo}, {u("Zola"), u("Emile")}});
        window->persons().Info_Redim_Pic = u("1"); // the advice on large photos was put away
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        DialogBeside beside(window.get(), c.modality);
        QDialog &dialog = beside.dialog;
        QLineEdit *box = beside.box;
        ASSERT_TRUE(box->hasFocus());

        // The keys come in the grid's turn, as the window system brings them, one by one.
        bool inTheTurn = false;
        QString boxInTheTurn = u("(not typed)");
        QTimer::singleShot(0, [&] {
            inTheTurn = InputHold::holds(window.get());
            beside.type(typed);
            boxInTheTurn = box->text();
        });
        grid().setRow(2);
        window->Affiche_Personne_Sel();
        ASSERT_TRUE(inTheTurn) << "the keys came outside the grid's turn";
        EXPECT_EQ(boxInTheTurn, QString()) << "typed in the middle of the grid's change";
        QApplication::processEvents();
        EXPECT_EQ(box->text(), typed);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(grid().TextMatrix(grid().Row(), 0), u("Martin"));
        EXPECT_FALSE(InputHold::anyHold()) << "a hold outlived the turn";
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
        dialog.hide();
    }
}

// A double click on the grid runs the pending events before it acts: keys typed ahead into a dialog
// beside the window (the name search, the person card) come in that turn and are kept for after it,
// in order, as in the grid's other turns; the double click still acts.
TEST_F(WindowTest, LettersTypedIntoADialogBesideTheWindowDuringADoubleClickOnTheGridAreKept)
{
    startWith({{u("Durand"), u("Anne"), u("6A")}, {u("Martin"), u("Paul"), u("5B")}});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    DialogBeside beside(window.get());
    ASSERT_TRUE(beside.box->hasFocus());

    // A double click on the title of "Classe", which fits the column to its values: its first
    // click sorts, then the keys are typed ahead as the second comes.
    view()->setColumnWidth(2, 30);
    clickCell(0, 2);
    const QString typed = u("Zoé 12");
    bool inTheTurn = false;
    QString boxInTheTurn = u("(not typed)");
    QTimer::singleShot(0, [&] {
        inTheTurn = inWindowTurn();
        beside.type(typed);
        boxInTheTurn = beside.box->text();
    });
    QWidget *h = view()->horizontalHeader()->viewport();
    QTest::mouseDClick(h, Qt::LeftButton, {}, view()->cellRect(0, 2, h).center());
    ASSERT_TRUE(inTheTurn) << "the keys came outside the double click's turn";
    EXPECT_EQ(boxInTheTurn, QString()) << "typed in the middle of the double click";
    QApplication::processEvents();
    EXPECT_EQ(beside.box->text(), typed) << "letters typed during the double click were lost";
    EXPECT_GT(view()->columnWidth(2), 30) << "the double click did not act";
    EXPECT_FALSE(InputHold::anyHold()) << "a hold outlived the turn";
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}
