// The PDF choice window by the keyboard alone, as a screen-reader user works it: each entry's mark
// is read as a checkable cell (checked or not, its state in words, the titles as column headers),
// Space on an entry unticks it as a click on its mark does, and the PDF then leaves that person out.
#include "PdfBoardFixture.h"

#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/dialog/forms/frmChoicePDF.h"
#include "outputs/pdf/export/PdfExport.h"
#include "platform/grid/FlexGrid.h"
#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::pdfdialog;

namespace {

class ChoiceKeys : public testsupport::PdfBoardTest {
protected:
    ChoiceKeys() : PdfBoardTest(QStringLiteral("classe.pdf"), QStringLiteral("þ")) {}
};

// What Qt's accessibility interface says of a cell of the choice grid (rows counted below the titles).
struct SpokenCell {
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    bool checkable = false;
    bool checked = false;
    QStringList headers; // the column headers of the cell, as spoken
};

SpokenCell spoken(QTableView *grid, int row, int col)
{
    SpokenCell s;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface *cell = cells ? cells->cellAt(row, col) : nullptr;
    if (!cell)
        return s;
    s.name = cell->text(QAccessible::Name);
    s.role = cell->role();
    s.checkable = cell->state().checkable;
    s.checked = cell->state().checked;
    if (QAccessibleTableCellInterface *c = cell->tableCellInterface())
        for (QAccessibleInterface *h : c->columnHeaderCells()) {
            // A new header cell at each call, left to the caller: given an id as the AT-SPI bridge
            // gives it, Qt's cache owns and frees it.
            QAccessible::uniqueId(h);
            s.headers << QString::number(h->role()) + QLatin1Char(':') + h->text(QAccessible::Name);
        }
    return s;
}


} // namespace

TEST_F(ChoiceKeys, SpaceUnticksAPersonWhomThePdfThenLeavesOut)
{
    setPersons({{"Arnaud", "Alice", "Compta", "Chef", ""},
                {"Bertin", "Bruno", "Ventes", "Chef", ""},
                {"Chevalier", "Claire", "RH", "Agent", ""}});
    settings.optFormat = 4;
    settings.vsbNbrPicPDF = {1, 10};
    settings.cboTri = {1, 0, 0, 0}; // level 1 on the name: one entry per person
    PdfBoardContext ctx;
    ctx.persons = &grid;
    ctx.iniPath = dir.filePath(QStringLiteral("ombrix.ini"));
    pdflayouts::installPdfExport([this] { return &grid; });

    // What is told to screen readers of a mark that changes: its checked state, then the state in
    // words announced (what Orca says).
    QStringList changes;
    KeyboardAccess::setListener([&changes](QAccessibleEvent *event) {
        QAccessibleInterface *i = event->accessibleInterface();
        if (!i)
            return;
        QAccessibleTableCellInterface *cell = i->tableCellInterface();
        const QString row = cell ? QStringLiteral("ligne %1 ").arg(cell->rowIndex()) : QString();
        if (event->type() == QAccessible::StateChanged
            && static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().checked)
            changes.append(row + (i->state().checked ? QStringLiteral("état coché") : QStringLiteral("état non coché")));
        else if (event->type() == QAccessible::ObjectShow && i->role() == QAccessible::Notification)
            changes.append(QStringLiteral("annonce ") + i->text(QAccessible::Name));
        else if (event->type() == QAccessible::Focus)
            changes.append(row + QStringLiteral("focus ") + i->text(QAccessible::Name));
    });
    {
        frmChoicePDF w(ctx, settings);
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        QTableView *list = w.HfgdSelect;
        const QString nbsp(QChar(0xA0));
        // OMBRIX_SHOTS=<folder>: a picture of the screen with the window, for looking at it.
        if (const QString shots = qEnvironmentVariable("OMBRIX_SHOTS"); !shots.isEmpty()) {
            list->setFocus(Qt::TabFocusReason);
            QTest::qWait(300);
            w.screen()->grabWindow(0).save(shots + QStringLiteral("/choice.png"));
        }

        // Read by a screen reader: a named table of the persons only, titles as column headers,
        // each mark a checkable cell that says its state in words, never the stored mark.
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Sélectionner les données à publier"));
        ASSERT_NE(table->tableInterface(), nullptr);
        EXPECT_EQ(table->tableInterface()->rowCount(), 3);
        const SpokenCell first = spoken(list, 0, 1);
        EXPECT_EQ(first.name, QStringLiteral("coché"));
        EXPECT_TRUE(first.checkable);
        EXPECT_TRUE(first.checked);
        const QString columnHeader = QString::number(QAccessible::ColumnHeader) + QLatin1Char(':');
        EXPECT_EQ(first.headers, QStringList{columnHeader + "A cocher ou non"});
        EXPECT_EQ(spoken(list, 0, 0).headers, QStringList{columnHeader + QStringLiteral("Nom et prénom")});
        EXPECT_EQ(spoken(list, 0, 0).name, "Arnaud" + nbsp + "Alice");
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                EXPECT_NE(spoken(list, r, c).name, QStringLiteral("þ"));
                EXPECT_NE(spoken(list, r, c).name, QStringLiteral("A cocher ou non"));
            }

        // Tab comes into the list on the first person's mark; Down, then Space on Bertin.
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(w.grille()->TextMatrix(2, 1), QStringLiteral("q")); // the stored mark
        EXPECT_EQ(w.grille()->TextMatrix(1, 1), QStringLiteral("þ"));
        const SpokenCell bertin = spoken(list, 1, 1);
        EXPECT_TRUE(bertin.checkable);
        EXPECT_FALSE(bertin.checked);
        EXPECT_EQ(spoken(list, 1, 1).name, QStringLiteral("non coché"));
        EXPECT_EQ(changes, (QStringList{QStringLiteral("ligne 1 état non coché"), QStringLiteral("annonce non coché")}));
        // Space again ticks, a third time unticks: the same toggle as a click.
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_TRUE(spoken(list, 1, 1).checked);
        EXPECT_EQ(changes.mid(2), (QStringList{QStringLiteral("ligne 1 état coché"), QStringLiteral("annonce coché")}));
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_FALSE(spoken(list, 1, 1).checked);
        // Space with a modifier is no toggle.
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(w.grille()->TextMatrix(2, 1), QStringLiteral("q"));

        // "Créer le fichier" by the keyboard too.
        w.cmdPrint->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.cmdPrint, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
    }
    KeyboardAccess::setListener({});
    setPdfExportRunner({});

    ASSERT_TRUE(qpdfClean(pdfPath()));
    const QString t = text(pdfPath());
    EXPECT_TRUE(t.contains("Arnaud"));
    EXPECT_TRUE(t.contains("Chevalier"));
    EXPECT_FALSE(t.contains("Bertin"));
}
