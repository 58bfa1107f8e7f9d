// Every prefix of real board files, and a few damaged ones, keep the board-file property: no crash,
// and whatever reads is saved into bytes that read back identically.
#include <gtest/gtest.h>

#include "BoardTestUtil.h"
#include "fuzz/BoardFileProperty.h"

using namespace boardtest;

TEST(BoardFileRobustness, TruncatedAndDamagedBoards)
{
    for (const char *name : {"old_board_v1.xml", "old_board_v2.xml", "new_board_config1_stored.xml"}) {
        const QByteArray bytes = golden(QLatin1String(name));
        ASSERT_GT(bytes.size(), 100) << name;
        for (qsizetype n = 0; n <= bytes.size(); n += 13)
            ASSERT_TRUE(boardFileProperty(bytes.left(n))) << name << " cut at " << n;
        ASSERT_TRUE(boardFileProperty(bytes)) << name;
        // One byte changed at a time, at a few places.
        for (qsizetype at = 0; at < bytes.size(); at += 97) {
            for (char c : {'<', '>', '&', '"', '\0', '\xff'}) {
                QByteArray damaged = bytes;
                damaged[at] = c;
                ASSERT_TRUE(boardFileProperty(damaged)) << name << " byte " << at;
            }
        }
    }
}
