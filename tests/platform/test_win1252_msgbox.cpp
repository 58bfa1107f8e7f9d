#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

using namespace ombrix;

TEST(Win1252, SeparatorsAndHighCodes)
{
    struct Case {
        int n;
        char16_t u;
    } cases[] = {{159, 0x0178}, {160, 0x00A0}, {161, 0x00A1}, {164, 0x00A4}, {128, 0x20AC}, {156, 0x0153}, {146, 0x2019}, {65, 'A'}};
    for (const auto &c : cases) {
        EXPECT_EQ(Win1252::chr(c.n).unicode(), c.u) << c.n;
        EXPECT_EQ(Win1252::code(QChar(c.u)), c.n) << c.n;
    }
    EXPECT_EQ(Win1252::code(QChar(0x4E2D)), -1);
    const QString s = QString::fromUtf8("é€œ’\u00A0x");
    EXPECT_EQ(Win1252::encode(s), QByteArray("\xe9\x80\x9c\x92\xa0x"));
    EXPECT_EQ(Win1252::decode(Win1252::encode(s)), s);
}

TEST(MsgBox, ResponderRecordsBoxesAndAnswersInOrder)
{
    MsgBoxResponder r;
    r.queue(vbNo);
    EXPECT_EQ(MsgBox("Supprimer ?", vbYesNo + vbQuestion, "OMBRIX - Suppression"), vbNo);
    EXPECT_EQ(MsgBox("Fini"), vbOK);
    EXPECT_EQ(MsgBox("Encore ?", vbYesNo), vbYes); // script exhausted: first button
    ASSERT_EQ(r.boxes().size(), 3);
    EXPECT_EQ(r.boxes()[0].style, 36);
    EXPECT_EQ(r.boxes()[0].title, "OMBRIX - Suppression");
    EXPECT_EQ(r.boxes()[1].title, defaultMsgBoxTitle());
}

TEST(CommonDialog, CancelIsAnOrdinaryAnswer)
{
    CommonDialogResponder r;
    r.queueCancel();
    r.queueFile("/tmp/a.obz");
    EXPECT_EQ(CommonDialog::getOpenFileName("Ouvrir", "/tmp", "*.obz"), "");
    EXPECT_EQ(CommonDialog::getOpenFileName("Ouvrir", "/tmp", "*.obz"), "/tmp/a.obz");
    ASSERT_EQ(r.requests().size(), 2);
    EXPECT_EQ(r.requests()[0].title, "Ouvrir");
}
