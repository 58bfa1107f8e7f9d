// The folder and file lists of the dialogs that pick files, by keys alone: Enter or Space opens a
// folder (and goes no further), the keys that move onto a file or Space choose it, and a screen
// reader is told the folder opened.
#include "ScreenReaderEvents.h"

#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/TellFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace ombrix;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// A dialog with the three lists and a default button that counts its presses, on a folder tree:
// <root>/Classes/{CM1,CM2}, <root>/Archives, files a.txt, b.txt, c.txt in Classes.
class Lists : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        QDir root(tree.path());
        for (const char *d : {"Classes/CM1", "Classes/CM2", "Archives"})
            ASSERT_TRUE(root.mkpath(u(d)));
        for (const char *f : {"a.txt", "b.txt", "c.txt"}) {
            QFile file(root.filePath(u("Classes/") + u(f)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        lists = new DriveFolderFiles(&dialog, {QStringLiteral("*.txt")});
        auto *v = new QVBoxLayout(&dialog);
        v->addWidget(lists->driveList());
        v->addWidget(lists->folderList());
        v->addWidget(lists->fileList());
        ok = new QPushButton(u("OK"), &dialog);
        ok->setDefault(true);
        v->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okPresses; });
        lists->setPath(tree.path());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void TearDown() override { KeyboardAccess::setListener({}); }

    QString current(QListWidget *list) const { return list->currentItem() ? list->currentItem()->text() : QString(); }
    // Tab from the drive list into the folder list, its current entry the one named.
    void focusFolderEntry(const QString &entry)
    {
        lists->driveList()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lists->driveList(), Qt::Key_Tab);
        ASSERT_TRUE(lists->folderList()->hasFocus());
        const auto found = lists->folderList()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        lists->folderList()->setCurrentItem(found.first());
    }

    QTemporaryDir tree;
    QDialog dialog;
    DriveFolderFiles *lists = nullptr;
    QPushButton *ok = nullptr;
    int okPresses = 0;
};

} // namespace

// Enter (main keyboard or keypad) and Space open the current folder; ".." goes up with the folder
// left as the current entry; the key goes no further than the list (the dialog's default button is
// not pressed), and the list keeps the focus.
TEST_F(Lists, EnterOrSpaceOpensTheCurrentFolderAndGoesNoFurther)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        lists->setPath(tree.path());
        focusFolderEntry(u("Classes"));
        QTest::keyClick(lists->folderList(), c.key, c.modifiers);
        EXPECT_EQ(lists->path(), tree.path() + u("/Classes"));
        EXPECT_EQ(current(lists->folderList()), u(".."));
        EXPECT_EQ(lists->folderList()->count(), 3); // "..", CM1, CM2
        QStringList files;
        for (int i = 0; i < lists->fileList()->count(); ++i)
            files << lists->fileList()->item(i)->text();
        EXPECT_EQ(files, (QStringList{u("a.txt"), u("b.txt"), u("c.txt")}));
        // End to CM2 (the entry the folder opened on is selected: End moves at once), opened; then
        // ".." twice: back in Classes on CM2, back at the top on Classes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        EXPECT_EQ(current(lists->folderList()), u("CM2"));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(lists->path(), tree.path() + u("/Classes/CM2"));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers); // on ".."
        EXPECT_EQ(lists->path(), tree.path() + u("/Classes"));
        EXPECT_EQ(current(lists->folderList()), u("CM2"));
        lists->folderList()->setCurrentRow(0);
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(lists->path(), tree.path());
        EXPECT_EQ(current(lists->folderList()), u("Classes"));
        EXPECT_TRUE(lists->folderList()->hasFocus());
        EXPECT_EQ(okPresses, 0);
    }
    // Space or Enter with Ctrl is left to the list; a double-click opens as Enter does.
    focusFolderEntry(u("Archives"));
    QTest::keyClick(lists->folderList(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(lists->path(), tree.path());
    QListWidget *folders = lists->folderList();
    const QRect at = folders->visualItemRect(folders->findItems(u("Archives"), Qt::MatchExactly).first());
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    EXPECT_EQ(lists->path(), tree.path() + u("/Archives"));
    EXPECT_EQ(current(folders), u(".."));
}

// The folder opened is heard by its name: once it is open, the list tells the entry it stands on
// (".." going in, "Dossier parent"; the folder left going up), then announces the folder reached
// ("Dossier ouvert : CM1"), in that order, each time, whether the entry Enter was pressed on was
// selected or not; that entry is selected, so that the first arrow moves on from it. Neither the list itself nor the dialog is told focused again (a screen reader
// would read the dialog's title once more), and the entries stay the same objects from folder to
// folder, the one the focus was on included.
TEST_F(Lists, TheFolderOpenedIsHeardByItsName)
{
    focusFolderEntry(u("Classes"));
    EXPECT_EQ(lists->folderList()->accessibleDescription(), tree.path());
    // What a screen reader hears, the toolkit's events with the program's: "focus|<name>" for the
    // folder list or one of its entries, "other|<name>" for the focus elsewhere, "announced|<text>".
    auto screenReader = std::make_unique<test::ScreenReaderEvents>();
    auto told = [&screenReader, this] {
        QStringList t;
        for (const test::HeardEvent &e : screenReader->events) {
            if (e.type == QAccessible::ObjectShow && e.role == QString::number(int(QAccessible::Notification)))
                t << u("announced|") + e.name;
            else if (e.type == QAccessible::Focus)
                t << (e.object == lists->folderList() ? u("focus|") : u("other|")) + e.name;
        }
        return t;
    };
    QListWidgetItem *up = lists->folderList()->item(0);
    ASSERT_NE(up, nullptr);
    // Each key is heard once handled, as a screen reader hears it (what the key told is handed on
    // at the end of the event loop's pass, the announcement after it).
    auto press = [&](Qt::Key k) {
        screenReader->clear();
        QTest::keyClick(lists->folderList(), k);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    QListWidgetItem *wasClasses = lists->folderList()->currentItem();
    lists->folderList()->currentItem()->setSelected(true);
    press(Qt::Key_Return); // on "Classes", selected: into it
    EXPECT_EQ(told(), (QStringList{u("focus|Dossier parent"), u("announced|Dossier ouvert : Classes")}));
    EXPECT_EQ(lists->folderList()->item(0), up);
    // The entry the focus was on is still there, showing another folder.
    EXPECT_EQ(lists->folderList()->row(wasClasses), 2);
    EXPECT_EQ(wasClasses->text(), u("CM2"));
    // The entry told as the folder opened is selected: the first arrow moves on from it, told by
    // the toolkit, and never says "Dossier parent" again without moving.
    EXPECT_EQ(lists->folderList()->selectedItems(), QList<QListWidgetItem *>{up});
    press(Qt::Key_Down); // CM1, then into it (an empty folder: ".." alone)
    EXPECT_EQ(current(lists->folderList()), u("CM1"));
    EXPECT_EQ(told(), QStringList{u("focus|CM1")});
    // The entry the focus is on is past the one row the empty folder has: it is the row kept, the
    // same object for a screen reader (one deleted under its focus makes it read the whole window).
    QListWidgetItem *wasCm1 = lists->folderList()->currentItem();
    QAccessibleInterface *cm1Cell = KeyboardAccess::cellInterface(lists->folderList(), 1, 0);
    ASSERT_NE(cm1Cell, nullptr);
    const QAccessible::Id cm1Id = QAccessible::uniqueId(cm1Cell);
    press(Qt::Key_Return);
    EXPECT_EQ(told(), (QStringList{u("focus|Dossier parent"), u("announced|Dossier ouvert : CM1")}));
    EXPECT_EQ(lists->folderList()->count(), 1);
    EXPECT_EQ(current(lists->folderList()), u(".."));
    EXPECT_EQ(lists->folderList()->item(0), wasCm1);
    EXPECT_EQ(QAccessible::accessibleInterface(cm1Id), KeyboardAccess::cellInterface(lists->folderList(), 0, 0));
    EXPECT_EQ(lists->folderList()->selectedItems(), QList<QListWidgetItem *>{wasCm1});
    lists->folderList()->clearSelection();
    press(Qt::Key_Return); // on "..", not selected: back in Classes, on CM1
    EXPECT_EQ(told(), (QStringList{u("focus|CM1"), u("announced|Dossier ouvert : Classes")}));
    EXPECT_EQ(lists->folderList()->item(0), wasCm1);
    EXPECT_EQ(current(lists->folderList()), u("CM1"));
    EXPECT_EQ(lists->folderList()->selectedItems(), QList<QListWidgetItem *>{lists->folderList()->currentItem()});
    // Going up, the first arrow moves on from the folder left too (to CM2, told by the toolkit).
    press(Qt::Key_Down);
    EXPECT_EQ(current(lists->folderList()), u("CM2"));
    EXPECT_EQ(told(), QStringList{u("focus|CM2")});
    EXPECT_EQ(lists->folderList()->accessibleDescription(), tree.path() + u("/Classes"));
    screenReader.reset();
    // The root is said by its path.
    EXPECT_EQ(folderReachedWords(u("/")), u("Dossier ouvert : /"));
    // The names of the lists stay theirs.
    EXPECT_EQ(KeyboardAccess::spokenName(lists->folderList()), u("Dossiers"));
    EXPECT_EQ(KeyboardAccess::spokenName(lists->fileList()), u("Fichiers"));
}

// A file is chosen by the keys that move onto it, or by Space on the entry the focus came to; a key
// that leaves the chosen file where it is chooses nothing again, Space does.
TEST_F(Lists, TheKeysThatMoveOntoAFileOrSpaceChooseIt)
{
    lists->setPath(tree.path() + u("/Classes"));
    QSignalSpy chosen(lists, &DriveFolderFiles::fileChosen);
    QListWidget *files = lists->fileList();
    auto tabIntoFiles = [&] {
        lists->folderList()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lists->folderList(), Qt::Key_Tab);
        ASSERT_TRUE(files->hasFocus());
        EXPECT_EQ(current(files), u("a.txt")); // the focus came to it: not chosen yet
        EXPECT_FALSE(files->currentItem()->isSelected());
        EXPECT_EQ(chosen.count(), 0);
    };
    tabIntoFiles();
    struct Case {
        Qt::Key key;
        const char *chosen; // "" when nothing is chosen
    };
    // (A letter typed just after a Space is searched with that space: letters come first.)
    const Case cases[] = {
        {Qt::Key_C, "c.txt"}, {Qt::Key_End, ""}, {Qt::Key_Up, "b.txt"}, {Qt::Key_Home, "a.txt"},
        {Qt::Key_Down, "b.txt"}, {Qt::Key_Space, "b.txt"}, {Qt::Key_End, "c.txt"},
    };
    for (const Case &c : cases) {
        chosen.clear();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        const QString expected = u(c.chosen);
        ASSERT_EQ(chosen.count(), expected.isEmpty() ? 0 : 1) << c.key;
        if (!expected.isEmpty()) {
            EXPECT_EQ(chosen.first().first().toString(), expected) << c.key;
        }
    }
    // Space, or the first arrow, on the entry the focus came to, not selected yet, chooses it.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Down, Qt::Key_End}) {
        lists->refreshFiles();
        chosen.clear();
        tabIntoFiles();
        QTest::keyClick(files, key);
        ASSERT_EQ(chosen.count(), 1) << key;
        EXPECT_EQ(chosen.first().first().toString(), u("a.txt")) << key;
        EXPECT_TRUE(files->currentItem()->isSelected());
    }
    EXPECT_EQ(okPresses, 0);
}
