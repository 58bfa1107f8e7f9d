// A folder box too narrow for its path (the PDF dialog's "Répertoire") as a screen reader reads it
// when Tab comes to it: the text at the caret that a select-all leaves at the end, which must be the
// whole path, not what follows the ellipsis; elided again, for the eye, once the focus has left.
#include "platform/windows/FitTexts.h"
#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ombrix;

namespace ombrix {
class FolderWindow : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    FolderWindow()
    {
        auto *layout = new QVBoxLayout(this);
        before = new QLineEdit(this);
        folder = new QLineEdit(this);
        folder->setReadOnly(true);
        folder->setFixedWidth(120);
        layout->addWidget(before);
        layout->addWidget(folder);
    }
    QLineEdit *before;
    QLineEdit *folder;
};
} // namespace ombrix

TEST(PathBoxHeard, TabOntoANarrowFolderBoxReadsTheWholePath)
{
    const QString path = QStringLiteral("/tmp/ombrix-screenreader/home/Documents/Kavel/Ombrix/");
    FolderWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    showPathFromStart(w.folder, path);
    ASSERT_NE(w.folder->text(), path) << "the box is wide enough: nothing to check";
    w.before->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();

    w.folder->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(w.folder);
    ASSERT_TRUE(box && box->textInterface());
    QAccessibleTextInterface *text = box->textInterface();
    EXPECT_EQ(text->text(0, text->characterCount()), path);
    // What a screen reader reads as the focus comes: the sentence and the line at the caret.
    for (const QAccessible::TextBoundaryType boundary : {QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
        int start = 0, end = 0;
        const int caret = qMax(0, qMin(text->cursorPosition(), text->characterCount() - 1));
        const QString read = text->textAtOffset(caret, boundary, &start, &end);
        EXPECT_TRUE(read.contains(QStringLiteral("/tmp/ombrix-screenreader"))) << int(boundary) << " " << qPrintable(read);
        EXPECT_FALSE(read.contains(QChar(0x2026))) << qPrintable(read);
    }

    // The focus gone: elided again, the whole path its tooltip.
    w.before->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_NE(w.folder->text(), path);
    EXPECT_EQ(w.folder->toolTip(), path);
    EXPECT_TRUE(w.folder->text().startsWith(QStringLiteral("/tmp")));
}

#include "test_path_box_heard.moc"
