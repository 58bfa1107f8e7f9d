// Keys that must never lose what the user has: driven with real key events on the real windows.
// - The person grid's editor opened by F2, Enter or Space holds the cell's text with the caret at its
//   end and nothing selected, so that a letter typed goes after the text; after a typed character the
//   completion it proposes stays selected.
// - A window of buttons alone that deletes ("Suppression de données", the question before a person
//   leaves) opens on the button that does not: an Enter pressed at once deletes nothing.
// - On the person card a typed character starts the value anew; Enter or Space start it with the
//   value; Esc gives the value back.
#include "CardOnValue.h"
#include "LiveBoxes.h"
#include "WindowDriver.h"

#include "editing/forms/FrmSuppr.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/ListChoice.h"
#include "platform/boxes/widgets/LiveHandlers.h"
#include "platform/pictures/UprightPhoto.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "outputs/views/PageLayout.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace ombrix;
using namespace ombrix::tabletest;

class KeysKeepData : public WindowDriver {
protected:
    void showWindow()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    PersonGridView *gridView() { return window->gridView(); }
};

TEST_F(KeysKeepData, TheGridsEditorOpensOnTheCellsTextWithTheCaretAtTheEndForF2EnterAndSpace)
{
    const struct {
        const char *name;
        Qt::Key key;
    } keys[] = {{"F2", Qt::Key_F2}, {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        startWith(troisEleves());
        showWindow();
        const int martin = rowOf(u("Martin"));
        select(martin, 3);
        gridView()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(gridView(), k.key);
        QLineEdit *edit = window->txtEdit();
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(edit->text(), u("Lyon"));
        EXPECT_FALSE(edit->hasSelectedText()) << qPrintable(edit->selectedText());
        EXPECT_EQ(edit->cursorPosition(), 4);
        QTest::keyClicks(edit, u("s"));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 3), u("Lyons"));
        EXPECT_EQ(cellOf(saved(), u("Martin*Paul"), 3), u("Lyons"));
    }
}

TEST_F(KeysKeepData, ATypedCharacterOnTheGridKeepsItsCompletionSelected)
{
    startWith(troisEleves());
    persons::setChildText(persons::colElements(board().DocXML())[3], QStringLiteral("SaisieCOL"),
                          QStringList{u("Lyon"), u("Paris")}.join(kAssistedList));
    showWindow();
    select(rowOf(u("Petit")), 3);
    gridView()->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(gridView(), u("P"));
    QLineEdit *edit = window->txtEdit();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), u("Paris"));
    EXPECT_EQ(edit->selectedText(), u("aris"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Petit")), 3), u("Paris"));
}

// Edition > "Supprimer une personne" on a person without a photo: the photo's check box is hidden,
// so the window holds buttons alone; it opens on "Non", and Enter deletes nobody.
TEST_F(KeysKeepData, TheDeletionWindowOpensOnNonAndEnterDeletesNobody)
{
    startWith(troisEleves());
    showWindow();
    select(rowOf(u("Durand")), 0);
    QString focusedCaption;
    bool photoBoxShown = true, closed = false;
    whenShown<FrmSuppr>([&](FrmSuppr *d) {
        d->activateWindow();
        QApplication::processEvents();
        photoBoxShown = d->chkPhoto()->isVisible();
        QWidget *focus = QApplication::focusWidget();
        focusedCaption = captionOf(focus);
        QTest::keyClick(focus ? focus : static_cast<QWidget *>(d), Qt::Key_Return);
        QApplication::processEvents();
        closed = !d->isVisible();
        if (!closed)
            d->reject();
    });
    trigger("Mnu_Suppr");
    EXPECT_FALSE(photoBoxShown);
    EXPECT_EQ(focusedCaption, u("Non"));
    EXPECT_TRUE(closed);
    EXPECT_GT(rowOf(u("Durand")), 0);
    EXPECT_NE(cellOf(saved(), u("Durand*Anne"), 0), u("<absent>"));
}

// Delete on the name of a person who has no first name empties the row: the program's question
// "Etes-vous sûr de vouloir supprimer cette personne ?" opens on "Non", and Enter keeps the person.
TEST_F(KeysKeepData, TheQuestionBeforeAPersonLeavesOpensOnNon)
{
    QList<Person> people = troisEleves();
    people << Person{u("Seul"), QString(), u("5B"), u("Nice")};
    startWith(people);
    showWindow();
    const LiveBoxes live;
    select(rowOf(u("Seul")), 0);
    gridView()->setFocus(Qt::OtherFocusReason);
    QString question, focusedCaption, defaultCaption;
    QTimer::singleShot(0, [&] {
        for (int tries = 0; tries < 200 && !QApplication::activeModalWidget(); ++tries)
            QTest::qWait(10);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no question came";
            return;
        }
        box->activateWindow();
        QApplication::processEvents();
        question = box->text();
        defaultCaption = box->defaultButton() ? captionOf(box->defaultButton()) : QString();
        QWidget *focus = QApplication::focusWidget();
        focusedCaption = captionOf(focus);
        QTest::keyClick(focus ? focus : static_cast<QWidget *>(box), Qt::Key_Return);
        if (box->isVisible())
            box->reject();
    });
    QTest::keyClick(gridView(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(question, u("Etes-vous sûr de vouloir supprimer cette personne ?"));
    EXPECT_EQ(defaultCaption, u("Non"));
    EXPECT_EQ(focusedCaption, u("Non"));
    EXPECT_GT(rowOf(u("Seul")), 0);
    EXPECT_EQ(cellOf(saved(), u("Seul*"), 0), u("Seul"));
}

// On the card's value "6A": a typed "4B" stores "4B" (the value started anew); Space opens the editor
// on the value, caret at its end, nothing selected; Esc gives the value back.
TEST_F(KeysKeepData, ThePersonCardStartsAValueAnewWithATypedCharacter)
{
    startWith(troisEleves());
    select(rowOf(u("Martin")), 0);
    QString typed, afterSpaceText, afterEscape;
    int caretAfterSpace = -1;
    bool selectedAfterSpace = true;
    onCardValue(u("6A"), [&](FrmFiche *d, TitledGridView *grid, QLineEdit *edit, FlexGridModel &m, int row) {
        QTest::keyClicks(grid, u("4"));
        if (edit->isVisible())
            QTest::keyClicks(edit, u("B"));
        QTest::keyClick(edit->isVisible() ? static_cast<QWidget *>(edit) : grid, Qt::Key_Return);
        QApplication::processEvents();
        typed = m.TextMatrix(row, 1);
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_Space);
        afterSpaceText = edit->text();
        caretAfterSpace = edit->cursorPosition();
        selectedAfterSpace = edit->hasSelectedText();
        QTest::keyClicks(edit, u("x"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QApplication::processEvents();
        afterEscape = m.TextMatrix(row, 1);
        static_cast<QDialog *>(d)->reject();
    });
    EXPECT_EQ(typed, u("4B"));
    EXPECT_EQ(afterSpaceText, u("4B"));
    EXPECT_EQ(caretAfterSpace, 2);
    EXPECT_FALSE(selectedAfterSpace);
    EXPECT_EQ(afterEscape, u("4B"));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Martin")), 2), u("4B"));
    EXPECT_EQ(cellOf(saved(), u("Martin*Paul"), 2), u("4B"));
}

namespace {

// A JPEG whose header says 15000 x 14000 pixels (210 megapixels, beyond the program's bound) in a
// few hundred bytes: a small picture with the sizes of its frame header patched.
QString hugeJpeg(const QString &folder)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "JPEG");
    const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return QString();
    auto put16 = [&](int at, int v) {
        bytes[at] = char(v >> 8);
        bytes[at + 1] = char(v & 0xFF);
    };
    put16(sof + 5, 14000); // height
    put16(sof + 7, 15000); // width
    const QString path = folder + QStringLiteral("/immense.jpg");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A PNG of 15000 x 14000 pixels of one bit, small on disk.
QString hugePng(const QString &folder)
{
    QImage mono(15000, 14000, QImage::Format_Mono);
    mono.fill(0);
    const QString path = folder + QStringLiteral("/immense.png");
    return mono.save(path, "PNG") ? path : QString();
}

} // namespace

// A photo beyond the program's pixel bound: a click on its person's row shows that person at once in
// the preview (the photo refused from its header, never decoded) with a French sentence saying the
// photo is too large to be shown; the card and the page view say the same.
TEST_F(KeysKeepData, APhotoBeyondThePixelBoundIsSaidTooLargeWhereItWouldShow)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QString (*make)(const QString &);
    } kinds[] = {{"JPEG", hugeJpeg}, {"PNG", hugePng}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString photo = kind.make(dir.path());
        ASSERT_FALSE(photo.isEmpty());
        ASSERT_EQ(uprightPhotoSize(photo), QSize(15000, 14000));
        QList<Person> people = troisEleves();
        people[1].append(photo); // Durand's photo (position 4)
        startWith(people);
        showWindow();
        select(rowOf(u("Martin")), 0);
        window->Affiche_Personne_Sel();
        const int durand = rowOf(u("Durand"));
        QTest::mouseClick(gridView()->viewport(), Qt::LeftButton, {},
                          window->gridView()->cellRect(durand, 0, gridView()->viewport()).center());
        EXPECT_EQ(grid().Row(), durand);
        EXPECT_EQ(window->persons().preview().caption, u("DURAND Anne"));
        EXPECT_TRUE(window->picPersSel()->pixmap().isNull());
        EXPECT_TRUE(window->picPersSel()->text().contains(u("trop grande"))) << qPrintable(window->picPersSel()->text());
        EXPECT_TRUE(window->picPersSel()->text().contains(u("15000 x 14000")));

        QString cardText;
        whenShown<FrmFiche>([&](FrmFiche *d) {
            cardText = d->picPersonne()->text();
            static_cast<QDialog *>(d)->reject();
        });
        trigger("Mnu_Fiche");
        EXPECT_TRUE(cardText.contains(u("trop grande"))) << qPrintable(cardText);

        const views::CellPhoto cell = views::loadCellPhoto(photo, QRectF(0, 0, 120, 160));
        EXPECT_TRUE(cell.image.isNull());
        EXPECT_TRUE(cell.tooLarge.contains(u("trop grande")));
    }
}
