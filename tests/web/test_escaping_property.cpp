// The escaping property of the fuzzing target on its seeds, under every link and display choice:
// values made of markup, scripts, quotes and other schemes stay text, and links go only to http,
// https and mailto addresses. The checker itself is shown to catch a value written unescaped.
#include <gtest/gtest.h>

#include "../support/FuzzSupport.h"
#include "fuzz/WebEscapingProperty.h"

TEST(EscapingProperty, HoldsOnTheSeedsUnderEveryChoice)
{
    const QList<fuzzsupport::SeedFile> seeds = fuzzsupport::seedFiles({WEB_FUZZ_CORPUS});
    for (const fuzzsupport::SeedFile &seed : seeds) {
        QByteArray input = seed.bytes;
        for (int flags = 0; flags < 0x2000; flags += 0x0107) {
            input[0] = char(flags & 0xFF);
            input[1] = char(flags >> 8);
            EXPECT_TRUE(webtest::webEscapingProperty(input)) << seed.name.toStdString() << " flags " << flags;
        }
    }
    EXPECT_GE(seeds.size(), 5);
}

TEST(EscapingProperty, TheCheckerCatchesMarkupAndForeignLinks)
{
    QList<webtest::Tag> tags;
    EXPECT_TRUE(webtest::tagsOf(QStringLiteral("<p align=\"center\">a &amp; b</p>"), tags));
    EXPECT_EQ(tags.size(), 2);
    EXPECT_FALSE(webtest::tagsOf(QStringLiteral("<p title=\"a\"b\">x</p>"), tags));
    EXPECT_FALSE(webtest::tagsOf(QStringLiteral("a & b"), tags));
    EXPECT_TRUE(webtest::allowedLink(QStringLiteral("https://x.example/")));
    EXPECT_TRUE(webtest::allowedLink(QStringLiteral("javascript:na_open_window('win', 'http://a/\\'b', 0, 0, 800, 600, 1, 1)")));
    EXPECT_FALSE(webtest::allowedLink(QStringLiteral("javascript:na_open_window('win', 'http://a/'+alert(1)+'', 0, 0, 800, 600, 1)")));
    EXPECT_FALSE(webtest::allowedLink(QStringLiteral("javascript:na_open_window('win', 'http://a/%27);alert(1);//', 0, 0, 800, 600, 1)")));
    EXPECT_FALSE(webtest::allowedLink(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(webtest::allowedLink(QStringLiteral("data:text/html,x")));
}
