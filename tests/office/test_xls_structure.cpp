// The structure check that stands before libfreexl: sound .xls files pass, and each kind of lie the
// library trusts (a directory name longer than its entry, a sector outside the file, a string longer
// than its record, a shared-string index past the table) makes the file damaged before the library
// sees it; an encrypted workbook is told protected.
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "OfficeFixtures.h"
#include "platform/office/Spreadsheet.h"
#include "platform/office/XlsStructure.h"

using namespace ombrix::office;
using namespace ombrix::office::detail;
using office_test::workbooks;

namespace {
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The offset of the first BIFF record of `type` with `length`, found by its header in the file.
qsizetype recordAt(const QByteArray &file, quint16 type, quint16 length)
{
    const char header[4] = {char(type & 0xFF), char(type >> 8), char(length & 0xFF), char(length >> 8)};
    return file.indexOf(QByteArray(header, 4));
}

// The offset of the first sheet record (BOUNDSHEET) whose 8-bit name fills it exactly.
qsizetype sheetRecordAt(const QByteArray &file)
{
    for (qsizetype at = file.indexOf(QByteArray("\x85\x00", 2)); at >= 0 && at + 12 <= file.size();
         at = file.indexOf(QByteArray("\x85\x00", 2), at + 1)) {
        const int len = quint8(file[at + 2]) | (quint8(file[at + 3]) << 8);
        if (len >= 8 && (quint8(file[at + 11]) & 1) == 0 && 8 + quint8(file[at + 10]) == len)
            return at;
    }
    return -1;
}

void put16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
} // namespace

TEST(XlsStructure, SoundWorkbooksPass)
{
    for (const char *name : {"values.xls", "sheets.xls", "offset.xls", "wide.xls"})
        EXPECT_EQ(checkXlsStructure(bytesOf(workbooks() + QLatin1String(name))), XlsCheck::Readable) << name;
}

TEST(XlsStructure, EachLieIsRefusedBeforeTheLibrary)
{
    const QByteArray sound = bytesOf(workbooks() + QStringLiteral("values.xls"));
    ASSERT_FALSE(sound.isEmpty());
    const qsizetype entry = sound.indexOf(QByteArray("R\0o\0o\0t\0 \0E\0n\0t\0r\0y\0", 20));
    ASSERT_GT(entry, 0);
    const qsizetype labelSst = recordAt(sound, 0x00FD, 10);
    const qsizetype sheet = sheetRecordAt(sound);
    ASSERT_GT(labelSst, 0);
    ASSERT_GT(sheet, 0);
    const struct {
        const char *what;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"root entry name longer than its entry", [&](QByteArray &b) { put16(b, entry + 0x40, 0x2000); }},
        {"first allocation sector outside the file", [](QByteArray &b) { put16(b, 0x4C + 2, 0x7FFF); }},
        {"directory starting outside the file", [](QByteArray &b) { put16(b, 0x30 + 2, 0x00FF); }},
        {"shared string past the table", [&](QByteArray &b) { put16(b, labelSst + 4 + 6, 0x7FFF); }},
        {"cell outside its sheet", [&](QByteArray &b) { put16(b, labelSst + 4, 0xFFF0); }},
        {"cut in half", [](QByteArray &b) { b.truncate(b.size() / 2); }},
        {"no compound file", [](QByteArray &b) { b[0] = 'X'; }},
    };
    for (const auto &c : cases) {
        QByteArray damaged = sound;
        c.damage(damaged);
        EXPECT_EQ(checkXlsStructure(damaged), XlsCheck::Damaged) << c.what;
    }
    QByteArray longName = sound;
    longName[sheet + 4 + 6] = char(0xFF); // a sheet name longer than its record
    EXPECT_EQ(checkXlsStructure(longName), XlsCheck::Damaged);
    // The library's own over-read of the test data: refused now before it is reached.
    EXPECT_EQ(checkXlsStructure(bytesOf(QStringLiteral(OFFICE_TEST_DATA "/string_overrun.xls"))), XlsCheck::Damaged);
}

TEST(XlsStructure, AnEncryptedWorkbookIsToldProtected)
{
    QByteArray book = bytesOf(workbooks() + QStringLiteral("values.xls"));
    const qsizetype codepage = recordAt(book, 0x0042, 2);
    ASSERT_GT(codepage, 0);
    put16(book, codepage, 0x002F); // FILEPASS: what follows is encrypted
    EXPECT_EQ(checkXlsStructure(book), XlsCheck::Protected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.xls"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(book);
    f.close();
    Spreadsheet sheet;
    EXPECT_FALSE(sheet.open(path));
    EXPECT_EQ(sheet.error().number, 1004);
    EXPECT_TRUE(sheet.error().description.contains(QStringLiteral("mot de passe"))) << sheet.error().description.toStdString();
}
