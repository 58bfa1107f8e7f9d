// The settings file property over a few hundred generated files made of the pieces that trouble a
// reader: brackets, equals signs, lone CR or LF, byte-order marks, bytes of the Windows code page,
// invalid UTF-8, NUL bytes, comment marks, spaces and long values.
#include "fuzz/IniFileProperty.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(IniFileProperty, HoldsForDamagedAndUnusualFiles)
{
    const QList<QByteArray> pieces = {
        "[", "]", "=", "\r", "\n", "\r\n", "\xEF\xBB\xBF", "\xe9", "\xc3\xa9", "\x80", "\x81", "\xff\xfe", QByteArray(1, '\0'),
        ";", " ", "\t", "Options", "options", "Colors", "Row0", "Clé écrite", "clé ÉCRITE", "x", "12345", "\"q\"",
        QByteArray(600, 'v'), "[Options]\n", "[Options", "a=b=c\n", "=7\n", "K\n", "\n[Colors]\n", "\r\n[options]\r\n",
        "\nRow0=", "\nCl\xe9=", "\nK = ", "\nClé écrite=",
    };
    QRandomGenerator rng(20261212); // fixed seed: the same files every run
    QTemporaryDir dir;
    const QString path = dir.filePath("Config_Ombrix.ini");
    for (int n = 0; n < 400; ++n) {
        QByteArray bytes;
        const int count = int(rng.bounded(40));
        for (int i = 0; i < count; ++i)
            bytes += pieces[int(rng.bounded(qsizetype(pieces.size())))];
        ASSERT_TRUE(initest::iniFileProperty(bytes, path)) << "file " << n << ": " << bytes.toHex().constData();
    }
}
