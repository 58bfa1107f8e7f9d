// The PDF dialog and the print dialog asked to start with no sort column (a new board's first PDF,
// or a print): the message says so, nothing starts, and the focus goes to where it is answered, the
// sort tab's first level, not back to "Créer le visagerie PDF" or "Imprimer" (a screen reader user
// would hear the button again and not know where to go).
#include "PrintBoardFixture.h"
#include "../pdfdialog/BoardFixture.h"

#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ombrix;

namespace {

// A dialog on its board (kept as long as the dialog), and the controls the test drives.
struct OpenDialog {
    std::shared_ptr<void> board;
    std::unique_ptr<QDialog> dialog;
    QPushButton *start = nullptr; // the button that starts the job
    QTabWidget *tabs = nullptr;
    QComboBox *firstLevel = nullptr; // the sort tab's first level
};

// `Dialog` on a new `Board`, its choice window replaced by a count of its openings in `choices`;
// `start` is its button that starts the job.
template <class Board, class Dialog, class Settings>
OpenDialog openOn(int &choices, QPushButton *Dialog::*start)
{
    auto board = std::make_shared<Board>();
    auto d = std::make_unique<Dialog>(board->context());
    d->setChoiceRunner([&choices](const Settings &) { ++choices; });
    OpenDialog o{board, nullptr, (*d).*start, d->sstPrint, d->cboTri[0]};
    o.dialog = std::move(d);
    return o;
}

} // namespace

TEST(OutputDialogsSortRefusal, TheFocusGoesToTheSortTabsFirstLevel)
{
    struct Case {
        const char *dialog;
        int startTab; // the tab on show when the job is asked for
        std::function<OpenDialog(int &choices)> open;
    };
    const Case cases[] = {
        {"PDF", 0,
         [](int &choices) {
             return openOn<fixture::Board, pdfdialog::frmExportPDF, pdfdialog::PdfExportSettings>(choices, &pdfdialog::frmExportPDF::cmdCreate);
         }},
        {"print", 1,
         [](int &choices) {
             return openOn<printfixture::PrintBoard, printdialog::frmPrint, printdialog::PrintSettings>(choices, &printdialog::frmPrint::cmdPrint);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        MsgBoxResponder boxes;
        int choices = 0;
        const OpenDialog o = c.open(choices);
        QDialog &d = *o.dialog;
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        o.tabs->setCurrentIndex(c.startTab);
        o.firstLevel->setCurrentIndex(0);
        o.start->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        boxes.clear();
        QTest::keyClick(o.start, Qt::Key_Space);
        QApplication::processEvents();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri."));
        EXPECT_EQ(choices, 0);
        EXPECT_EQ(o.tabs->currentIndex(), 4);
        EXPECT_EQ(QApplication::focusWidget(), o.firstLevel)
            << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    }
}
