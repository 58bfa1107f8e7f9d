/*
 * Checks the Windows-1252 conversion in both directions, then answers message boxes and file
 * dialogs from a script instead of a user. A responder is created before the calls it serves:
 * answers are queued first, the calls take them in that order, and the recorded boxes or requests
 * are read back last. Message box answers still queued are reported when their responder goes out
 * of scope, so the inner blocks decide when that happens.
 */
#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

#include <QStringList>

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
    // The x after \xa0 is no hexadecimal digit, so it ends the escape and stays a character of its
    // own.
    EXPECT_EQ(Win1252::encode(s), QByteArray("\xe9\x80\x9c\x92\xa0x"));
    EXPECT_EQ(Win1252::decode(Win1252::encode(s)), s);
}

TEST(MsgBox, ResponderRecordsBoxesAndAnswersInOrder)
{
    MsgBoxResponder r;
    r.queue(vbNo);
    EXPECT_EQ(MsgBox("Supprimer ?", vbYesNo + vbQuestion + vbDefaultButton2, "OMBRIX - Suppression"), vbNo);
    EXPECT_EQ(MsgBox("Fini"), vbOK);
    EXPECT_EQ(MsgBox("Encore ?", vbYesNo | vbDefaultButton1), vbYes); // script exhausted: first button
    ASSERT_EQ(r.boxes().size(), 3);
    EXPECT_EQ(r.boxes()[0].style, 4 + 32 + 256);
    EXPECT_EQ(r.boxes()[0].title, "OMBRIX - Suppression");
    EXPECT_EQ(r.boxes()[1].title, defaultMsgBoxTitle());
}

// An answer queued that no box took is the test's mistake: the responder reports it as it goes,
// naming the answers left and the boxes that did come; a responder whose answers were all taken
// reports nothing.
TEST(MsgBox, ResponderReportsTheAnswersNoBoxTook)
{
    QStringList reports;
    // The callback writes to the local list by reference, so the previous one is put back before
    // that list is destroyed.
    const UnusedAnswersReport previous = setUnusedAnswersReport([&](const QString &m) { reports.append(m); });
    {
        MsgBoxResponder r;
        r.queue(vbYes);
        r.queue(vbNo);
        r.queue(vbCancel);
        // Takes vbYes, the first queued, although the default button is No; vbNo and vbCancel
        // remain, hence "2 answer(s)" and "Non, Annuler".
        MsgBox("Remplacer le fichier ?", vbYesNo | vbDefaultButton2);
    }
    {
        MsgBoxResponder r;
        r.queue(vbNo);
        MsgBox("Supprimer ?", vbYesNo | vbDefaultButton2);
    }
    setUnusedAnswersReport(previous);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("2 answer(s)")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("Non, Annuler")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("Remplacer le fichier ?")) << reports[0].toStdString();
}

// The style pieces read as the box's style number, however they are put together.
TEST(MsgBox, StylePiecesMakeTheStyleNumber)
{
    // The pieces share no bits, so + and | give the same number: 4 + 32 + 256 = 292.
    static_assert(int(MsgBoxStyle(vbYesNo | vbQuestion | vbDefaultButton2)) == 4 + 32 + 256);
    static_assert(int(MsgBoxStyle(vbDefaultButton3 + vbYesNoCancel + vbExclamation)) == 3 + 48 + 512);
    static_assert(int(MsgBoxStyle(vbInformation)) == 64);
    static_assert(int(MsgBoxStyle(vbOKOnly + vbCritical)) == 16);
    static_assert(int(MsgBoxStyle()) == 0);
    EXPECT_EQ(msgBoxOpeningAnswer(vbOKCancel | vbDefaultButton2), vbCancel);
    EXPECT_EQ(msgBoxOpeningAnswer(vbYesNo + vbDefaultButton1), vbYes);
}

TEST(CommonDialog, CancelIsAnOrdinaryAnswer)
{
    CommonDialogResponder r;
    r.queueCancel();
    r.queueFile("/tmp/a.obz");
    // The queued cancel comes back as an empty path and still counts among the two recorded
    // requests.
    EXPECT_EQ(CommonDialog::getOpenFileName("Ouvrir", "/tmp", "*.obz"), "");
    EXPECT_EQ(CommonDialog::getOpenFileName("Ouvrir", "/tmp", "*.obz"), "/tmp/a.obz");
    ASSERT_EQ(r.requests().size(), 2);
    EXPECT_EQ(r.requests()[0].title, "Ouvrir");
}
