/*
 * Covers two ways of splitting text: a general split with a separator string, a part limit and a
 * choice of comparison, and a pair of one-character splits that keep or drop empty parts. They
 * differ in how they report an empty text: the general one throws a VbError, the pair returns an
 * empty optional. The expected lists are built with a small helper from UTF-8 literals.
 */
#include "core/routines/SplitRoutines.h"
#include "platform/desktop/VbError.h"

#include <gtest/gtest.h>

using namespace ombrix;

namespace {
QStringList L(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *p : parts)
        out << QString::fromUtf8(p);
    return out;
}
} // namespace

TEST(SplitRoutines, SplitChaine)
{
    // A negative limit means no limit. With limit 2, a;b;c gives a and b, and the rest is dropped,
    // not left in the last part. Empty parts are kept at the start and in the middle, but a; gives
    // only a.
    struct Case {
        const char *text;
        const char *sep;
        int limit;
        QStringList expected;
    } cases[] = {
        {"a;b", ";", -1, L({"a", "b"})},
        {"a;;b", ";", -1, L({"a", "", "b"})},
        {";a", ";", -1, L({"", "a"})},
        {"a;", ";", -1, L({"a"})},
        {"a;b;c", ";", 2, L({"a", "b"})},
        {"a;b;c", ";", -7, L({"a", "b", "c"})},
        {"a<>b<>c", "<>", -1, L({"a", "b", "c"})},
        {"none", ";", -1, L({"none"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Split_Chaine(QString::fromUtf8(c.text), QString::fromUtf8(c.sep), c.limit), c.expected) << c.text;

    // More than the 101 parts the list starts with.
    QStringList many;
    for (int i = 0; i < 250; ++i)
        many << QString::number(i);
    EXPECT_EQ(Split_Chaine(many.join(';'), ";"), many);

    // The caller chooses the comparison.
    EXPECT_EQ(Split_Chaine("aXbxc", "x", -1, CompareExact), L({"aXb", "c"}));
    EXPECT_EQ(Split_Chaine("aXbxc", "x", -1, CompareText), L({"a", "b", "c"}));
}

TEST(SplitRoutines, SplitChaineMakingNoPartFailsWithError9)
{
    // Two ways to end up with no part: an empty text, and a limit of 0 on a text that could be
    // split.
    for (auto [text, limit] : {std::pair{"", -1}, std::pair{"a;b", 0}}) {
        try {
            Split_Chaine(QString::fromUtf8(text), ";", limit);
            FAIL() << "no error for " << text;
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

TEST(SplitRoutines, OneCharacterSplits)
{
    // A text made only of separators still gives one empty part without empties, not an empty
    // list: ;; becomes a list holding one empty text.
    struct Case {
        const char *text;
        QStringList with, without;
    } cases[] = {
        {"a;b", L({"a", "b"}), L({"a", "b"})},
        {";a", L({"", "a"}), L({"a"})},
        {"a;", L({"a", ""}), L({"a"})},
        {"a;;b", L({"a", "", "b"}), L({"a", "b"})},
        {";", L({"", ""}), L({""})},
        {";;", L({"", "", ""}), L({""})},
        {";a;", L({"", "a", ""}), L({"a"})},
        {"a;;", L({"a", "", ""}), L({"a"})},
        {"whole", L({"whole"}), L({"whole"})},
    };
    for (const Case &c : cases) {
        const auto with = Split_AvecVides(QString::fromUtf8(c.text), ';');
        const auto without = Split_SansVides(QString::fromUtf8(c.text), ';');
        // Both optionals must hold a list before the lines below dereference them.
        ASSERT_TRUE(with && without) << c.text;
        EXPECT_EQ(*with, c.with) << c.text;
        EXPECT_EQ(*without, c.without) << c.text;
    }
    // An empty text gives no list at all.
    EXPECT_FALSE(Split_AvecVides(QString(), ';').has_value());
    EXPECT_FALSE(Split_SansVides(QString(), ';').has_value());
}
