/*
 * Checks how colours pass between 32-bit colour numbers, HTML text, Qt colours and the colour
 * dialog. The number is the common form: it is split into channels, turned into a QColor and back,
 * parsed from stored text, and handed to the dialog both as start value and as result. The dialog
 * test needs no user, because a responder object is given the answers beforehand and keeps the
 * requests for inspection.
 */
#include "core/routines/Colours.h"
#include "core/routines/Version.h"
#include "platform/boxes/CommonDialog.h"

#include <gtest/gtest.h>

using namespace ombrix;

TEST(Colours, RgbToHtml)
{
    EXPECT_EQ(RGB_to_HTML(255, 8, 0), QStringLiteral("#FF0800"));
    EXPECT_EQ(RGB_to_HTML(0, 0, 0), QStringLiteral("#000000"));
    EXPECT_EQ(RGB_to_HTML(10, 11, 12), QStringLiteral("#0A0B0C"));
    EXPECT_EQ(RGB_to_HTML(171, 205, 239), QStringLiteral("#ABCDEF"));
}

TEST(Colours, RvbSplitsTheColourNumber)
{
    // Red sits in the lowest byte: 7782953 is 118 * 65536 + 194 * 256 + 41, hence red 41, green
    // 194 and blue 118, the reverse of the HTML order.
    struct {
        std::int32_t colour;
        int r, g, b;
    } cases[] = {{16711680, 0, 0, 255}, {8421504, 128, 128, 128}, {7782953, 41, 194, 118},
                 {12687752, 136, 153, 193}, {255, 255, 0, 0}, {0, 0, 0, 0}};
    for (const auto &c : cases) {
        RVB x;
        x.setCouleur(c.colour);
        EXPECT_EQ(x.Rouge(), c.r) << c.colour;
        EXPECT_EQ(x.Vert(), c.g) << c.colour;
        EXPECT_EQ(x.Bleu(), c.b) << c.colour;
        EXPECT_EQ(vbColour(toQColor(c.colour)), c.colour);
    }
    RVB fresh;
    EXPECT_EQ(fresh.Rouge() + fresh.Vert() + fresh.Bleu(), 0);
    EXPECT_EQ(RGB(204, 255, 204), 13434828);
    EXPECT_EQ(RGB(255, 204, 255), 16764159);
}

TEST(Colours, StoredColourTexts)
{
    struct {
        const char *text;
        bool ok;
        std::int32_t value;
    } cases[] = {{"7782953", true, 7782953}, {" 255 ", true, 255}, {"&HFF", true, 255}, {"&H76C229&", true, 7782953},
                 {"&hff", true, 255},        {"", false, 0},        {"rouge", false, 0}, {"&H", false, 0},
                 {"99999999999", false, 0}};
    for (const auto &c : cases) {
        // No case expects -5, so finding it afterwards shows that a rejected text leaves the
        // output untouched, as with 99999999999, which does not fit in 32 bits.
        std::int32_t v = -5;
        EXPECT_EQ(parseColour(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -5) << c.text;
    }
}

TEST(Colours, ColourDialogCaptionAndAnswer)
{
    CommonDialogResponder responder;
    CommonDialogResult chosen;
    chosen.cancelled = false;
    chosen.colour = QColor(1, 2, 3);
    responder.queue(chosen);
    // Answers are used in the order queued: the first chooseColour call gets the colour, the
    // second one the cancel.
    responder.queueCancel();

    std::int32_t colour = RGB(10, 20, 30);
    QList<QColor> custom(16, Qt::white);
    EXPECT_TRUE(chooseColour(colour, &custom));
    EXPECT_EQ(colour, RGB(1, 2, 3));
    ASSERT_EQ(responder.requests().size(), 1);
    const CommonDialogRequest &r = responder.requests().first();
    EXPECT_EQ(r.kind, CommonDialogRequest::Colour);
    EXPECT_EQ(r.title, QStringLiteral("Ombrix v.%1.%2 - Choix de la couleur").arg(versionMajeure()).arg(versionMineure()));
    EXPECT_EQ(r.colour, QColor(10, 20, 30));
    EXPECT_EQ(r.customColours.size(), 16);

    // Cancel keeps the colour.
    EXPECT_FALSE(chooseColour(colour));
    EXPECT_EQ(colour, RGB(1, 2, 3));
}
