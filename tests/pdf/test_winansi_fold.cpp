// Page text beyond the code page of the standard fonts: letters with a base letter are written as
// it, anything else as one "?", and the widths measure what is written.
#include "outputs/pdf/writer/PdfFormat.h"
#include "outputs/pdf/writer/WinAnsiFold.h"

#include <gtest/gtest.h>

using namespace ombrix;

TEST(WinAnsiFold, LettersBeyondTheCodePageBecomeTheirBaseLetters)
{
    const struct {
        const char *in;
        const char *folded; // in UTF-8
        bool showable;
    } cases[] = {
        {"Dvořák", "Dvorák", true},          // á is in the code page and stays
        {"Łukasz Wałęsa", "Lukasz Walesa", true},
        {"Erdoğan", "Erdogan", true},
        {"Ștefan Țurcanu", "Stefan Turcanu", true}, // comma below
        {"Şişli", "Sisli", true},             // cedilla outside the code page
        {"Đorđević", "Dordevic", true},
        {"Iğdır", "Igdir", true},              // dotless i
        {"Ærøskøbing Œuvre", "Ærøskøbing Œuvre", true},
        {"Nguyễn Thị", "Nguyen Thi", true},
        {"Ħamrun ŧ", "Hamrun t", true},
        {"محمد", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"李 明", "\xEF\xBF\xBD \xEF\xBF\xBD", false},
        {"Anne 🙂", "Anne \xEF\xBF\xBD", false}, // one unit for the pair
        {"Zoe\u0301 Rene\u0301 Noe\u0308l", "Zoé René Noël", true}, // accents as combining marks
        {"Dvor\u030Ca\u0301k", "Dvorák", true},
        {"a\u20DD", "a\xEF\xBF\xBD", false}, // a mark with no letter to join stays unshowable
        {"", "", true},
    };
    for (const auto &c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(pdf::foldToWinAnsi(in), QString::fromUtf8(c.folded)) << c.in;
        EXPECT_EQ(pdf::winAnsiShowable(in), c.showable) << c.in;
    }
    EXPECT_EQ(pdf::encodeText(QString::fromUtf8("Łukasz 李🙂 Dvořák")), QByteArray("Lukasz ?? Dvor\xE1k"));
    EXPECT_EQ(pdf::encodeText(QString::fromUtf8("Zoe\u0301")), QByteArray("Zo\xE9"));
}
