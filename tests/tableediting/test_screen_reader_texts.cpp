// What a screen reader hears of the windows' text boxes and named controls: a value selected as its
// box takes the focus heard whole, the e-mail's message with its text, a check cell's state once, the
// web dialog's folder panel, the batch window's name parts.
#include "CardOnValue.h"
#include "HeardEvents.h"
#include "KeyboardChecks.h"
#include "ScreenReaderEvents.h"
#include "WindowDriver.h"

#include "mainwindow/commands/PreferencesCommands.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "prefs/forms/FrmPref.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {
// What a screen reader reads as the selected text of `box`: the selection of its text interface.
QString selectedAsHeard(QLineEdit *box)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(box);
    QAccessibleTextInterface *text = i ? i->textInterface() : nullptr;
    if (!text || text->selectionCount() < 1)
        return QString();
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    return text->text(start, end);
}

// The line of `box` as Orca 43 reads it when the box takes the focus: the line at the caret (the
// character before it when the caret ends the text), cut into the runs of text attributes it
// reports (each run asked at the first character not yet covered), the runs read one after the
// other. Each run must hold the character it was asked for.
QString lineAsOrcaReads(QWidget *box)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(box);
    QAccessibleTextInterface *text = i ? i->textInterface() : nullptr;
    if (!text)
        return QStringLiteral("<no text interface>");
    const int count = text->characterCount();
    int offset = text->cursorPosition();
    if (offset == count && count > 0)
        --offset;
    int lineStart = -1, lineEnd = -1;
    text->textAtOffset(offset, QAccessible::LineBoundary, &lineStart, &lineEnd);
    const int runsStart = lineStart;
    int runsEnd = lineStart;
    QString wrongRun;
    for (int at = lineStart; at < lineEnd;) {
        int start = -1, end = -1;
        text->attributes(at, &start, &end);
        if (wrongRun.isEmpty() && !(start <= at && at < end))
            wrongRun = QStringLiteral("asked at %1, the run is [%2, %3)").arg(at).arg(start).arg(end);
        runsEnd = qMin(lineEnd, end);
        at = qMax(end, at + 1);
    }
    EXPECT_TRUE(wrongRun.isEmpty()) << "attribute run " << qPrintable(wrongRun);
    // Runs with the same attributes (a line box has none) are read as one piece.
    return text->text(runsStart, runsEnd);
}

// The word and the sentence at the caret once a select-all has put it after the last character: the
// last word and the whole text (asking at the very end must not keep the program searching).
void endOfTextIsAnswered(QWidget *box, const QString &lastWord)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box)->textInterface();
    const int count = text->characterCount();
    for (int at : {count, -1}) {
        int start = -1, end = -1;
        EXPECT_EQ(text->textAtOffset(at, QAccessible::WordBoundary, &start, &end), lastWord) << at;
        EXPECT_EQ(end, count);
        EXPECT_EQ(text->textAtOffset(at, QAccessible::SentenceBoundary, &start, &end), text->text(0, count)) << at;
        EXPECT_EQ(start, 0);
    }
}

// The focused `box` read by Orca: its line whole; then its last word and whole sentence at the end
// (asked only of a box read whole: the toolkit's own box never answers there).
void isReadWholeByOrca(QLineEdit *box)
{
    ASSERT_EQ(lineAsOrcaReads(box), box->text());
    endOfTextIsAnswered(box, box->text().section(QRegularExpression(QStringLiteral("\\W")), -1));
}

// `box` taken by Tab: the whole value is selected and heard whole, as the text interface's
// selection, as the selection told as it changed, and as Orca reads the box.
void tabOntoIsHeardWhole(QWidget *window, QLineEdit *box, test::ScreenReaderEvents &heard)
{
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->text().isEmpty());
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (QWidget *other : window->findChildren<QWidget *>())
        if (other != box && (other->focusPolicy() & Qt::TabFocus) && other->isVisible() && other->isEnabled()) {
            other->setFocus(Qt::OtherFocusReason);
            break;
        }
    QApplication::processEvents();
    ASSERT_FALSE(box->hasFocus());
    heard.clear();
    box->setFocus(Qt::TabFocusReason); // as a Tab from the control before it gives it
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus()) << qPrintable(box->objectName());
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(selectedAsHeard(box), box->text());
    int told = -1;
    for (int k = 0; k < int(heard.events.size()); ++k)
        if (heard.events[size_t(k)].type == QAccessible::TextSelectionChanged && heard.events[size_t(k)].object == box)
            told = k;
    if (told >= 0) {
        EXPECT_EQ(heard.events[size_t(told)].selectionStart, 0);
        EXPECT_EQ(heard.events[size_t(told)].selectionEnd, int(box->text().size()));
    }
    isReadWholeByOrca(box);
}
} // namespace

// A value selected as its box takes the focus is heard whole, its last character included.
TEST_F(WindowDriver, ASelectedValueIsHeardWhole)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    test::ScreenReaderEvents heard;
    for (const auto &[entry, box] : {std::pair{"cmdADOBE", "txtNamePDF"}, std::pair{"Mnu_Mail", "txtSubject"}}) {
        SCOPED_TRACE(entry);
        bool seen = false;
        whenShown<QDialog>([&, box = box](QDialog *d) {
            seen = true;
            tabOntoIsHeardWhole(d, d->findChild<QLineEdit *>(QString::fromLatin1(box)), heard);
            d->reject();
        });
        trigger(entry);
        EXPECT_TRUE(seen);
    }
    trigger("Mnu_Pref_Onglet(4)");
    QPointer<prefs::FrmPref> prefs = preferencesDialog();
    ASSERT_NE(prefs, nullptr);
    tabOntoIsHeardWhole(prefs, prefs->txtPortSMTP(), heard);
    prefs->close();
    // A value of the person card, its editor opened with F2.
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        seen = true;
        test::CardOnValue card;
        if (!test::takeCardOnValue(d, u("Lyon"), card))
            return;
        QTest::keyClick(card.grid, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_TRUE(card.edit->hasFocus());
        EXPECT_EQ(card.edit->text(), u("Lyon"));
        isReadWholeByOrca(card.edit);
        QTest::keyClick(card.edit, Qt::Key_Escape);
        static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
}

// Tab onto the e-mail's message tells its text (the caret after the greeting stands on an empty line).
TEST_F(WindowDriver, TheMailMessageIsHeardWithItsText)
{
    startWith(troisEleves());
    bool seen = false;
    whenShown<QDialog>([&](QDialog *d) {
        seen = true;
        test::ScreenReaderEvents heard;
        auto *message = d->findChild<QPlainTextEdit *>(QStringLiteral("txtBODY"));
        auto *subject = d->findChild<QLineEdit *>(QStringLiteral("txtSubject"));
        ASSERT_TRUE(message && subject);
        d->activateWindow();
        subject->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(subject, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(message->hasFocus());
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(message);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->text(QAccessible::Name), u("Message"));
        EXPECT_TRUE(i->text(QAccessible::Description).contains(u("Bonjour,"))) << qPrintable(i->text(QAccessible::Description));
        d->reject();
    });
    trigger("Mnu_Mail");
    EXPECT_TRUE(seen);
}

// A check cell says its state once: as its name, with no description that says it again.
TEST_F(WindowDriver, ACheckCellSaysItsStateOnce)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        seen = true;
        test::ScreenReaderEvents heard;
        auto *fields = d->findChild<TitledGridView *>(QStringLiteral("Grid"));
        ASSERT_NE(fields, nullptr);
        const int marks = fields->rows()->markColumn();
        ASSERT_GE(marks, 0);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(fields);
        QAccessibleInterface *cell = table->tableInterface()->cellAt(0, marks);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->text(QAccessible::Name) == u("publié") || cell->text(QAccessible::Name) == u("non publié"));
        EXPECT_TRUE(cell->text(QAccessible::Description).isEmpty()) << qPrintable(cell->text(QAccessible::Description));
        static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
}

// "Parcourir ..." of the web dialog swaps in the folder panel: a screen reader is told of it.
TEST_F(WindowDriver, TheWebDialogsFolderPanelIsToldAsItOpens)
{
    startWith(troisEleves());
    bool seen = false;
    QStringList announced;
    whenShown<QDialog>([&](QDialog *d) {
        seen = true;
        auto *browse = d->findChild<QPushButton *>(QStringLiteral("chkDirWWW"));
        ASSERT_NE(browse, nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        browse->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::HeardEvents heard;
        auto *panel = d->findChild<QWidget *>(QStringLiteral("fraDirWWW"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isHidden());
        ASSERT_TRUE(browse->hasFocus());
        QTest::keyClick(browse, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(panel->isHidden());
        announced = heard.announced;
        d->reject();
    });
    trigger("Mnu_OmbrixWeb");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(announced.contains(u("Sélectionnez votre répertoire"))) << qPrintable(announced.join(u(" | ")));
}

// The batch window's three file-name parts: each list and each case group is named for its part, and
// the example is told as it changes.
TEST_F(WindowDriver, TheBatchWindowsNamePartsAreNamedAndItsExampleIsTold)
{
    startWith(troisEleves());
    bool seen = false;
    whenShown<QDialog>([&](QDialog *d) {
        seen = true;
        d->activateWindow();
        QApplication::processEvents();
        QList<QGroupBox *> cases;
        for (QGroupBox *g : d->findChildren<QGroupBox *>())
            if (g->title() == u("Choix de la casse"))
                cases << g;
        ASSERT_EQ(cases.size(), 3);
        QWidget *naming = cases.first()->parentWidget();
        QStringList groups, lists;
        QComboBox *first = nullptr;
        for (QGroupBox *g : cases)
            groups << KeyboardAccess::spokenName(g);
        for (QComboBox *c : naming->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly)) {
            lists << test::announcedName(c);
            if (!first)
                first = c;
        }
        ASSERT_EQ(lists.size(), 3);
        for (const QStringList &names : {groups, lists}) {
            QStringList distinct = names;
            distinct.removeDuplicates();
            EXPECT_EQ(distinct.size(), 3) << qPrintable(names.join(u(" | ")));
            for (const QString &n : names)
                EXPECT_FALSE(n.isEmpty());
        }
        for (QComboBox *c : naming->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly))
            EXPECT_NE(test::announcedName(c), c->currentText());
        // A change of the first part, made from the keyboard, is told as the new example.
        auto *rename = naming->findChild<QCheckBox *>();
        if (rename && !rename->isChecked())
            rename->click();
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::HeardEvents heard;
        QTest::keyClick(first, first->currentIndex() + 1 < first->count() ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        bool toldExample = false;
        for (const QString &a : heard.announced)
            toldExample = toldExample || a.startsWith(u("Exemple : "));
        EXPECT_TRUE(toldExample) << qPrintable(heard.announced.join(u(" | ")));
        d->reject();
    });
    trigger("Mnu_Redim");
    EXPECT_TRUE(seen);
}
