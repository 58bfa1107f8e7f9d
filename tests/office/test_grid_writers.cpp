// The grid writers, read back by the python readers of each format.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OfficeFixtures.h"
#include "PrivateMounts.h"
#include "platform/xml/Utf8.h"
#include "platform/office/GridWriters.h"

using namespace ombrix::office;

namespace {
using ombrix::u;

// Runs read_office.py on the file and parses the JSON it prints. Output that is not a JSON object
// gives an empty object, so the checks on its values fail in the caller; a non-zero exit of the
// script is already a failure in runPython, which does not stop the test.
QJsonObject readBack(const QString &path)
{
    const QByteArray out = office_test::runPython({office_test::script("read_office.py"), path});
    return QJsonDocument::fromJson(out).object();
}

// Turns the "rows" array into string lists. toString() gives an empty string for a JSON number, so
// a cell read back as the number 12 would not match the text "12".
QVector<QStringList> rowsOf(const QJsonObject &o)
{
    QVector<QStringList> rows;
    for (const QJsonValue &r : o.value(QStringLiteral("rows")).toArray()) {
        QStringList row;
        for (const QJsonValue &c : r.toArray())
            row << c.toString();
        // Only the tail is cut, so formats that keep or drop trailing empty cells compare equal.
        // The empty cell in {"Long", "", "xxx…"} stays, as it holds the column of what follows.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows << row;
    }
    return rows;
}

// Each row carries something a writer can lose: accents, XML markup characters, characters outside
// Latin-1, a line break, an empty cell before a long one, repeated spaces, and digits that must
// stay text.
const TextTable kTable = {
    {u("Nom"), u("Prénom"), u("Remarque")},
    {u("Lefèvre"), u("Zoé"), u("a < b & c > \"d\"")},
    {u("Œuvre"), u("€ “x”"), u("deux\nlignes")},
    {u("Long"), u(""), QString(400, QLatin1Char('x'))},
    {u("Blancs"), u("a   b"), u("12")},
};
} // namespace

TEST(GridWriters, everyFormatReadsBackWhole)
{
    QTemporaryDir dir;
    // The lambdas bring three different signatures down to one, so that a single loop checks the
    // cell contents of each format.
    const struct {
        const char *file;
        std::function<bool(const QString &, QString *)> write;
    } cases[] = {
        {"t.xlsx", [](const QString &p, QString *e) { return writeXlsx(p, kTable, u("Visagerie"), e); }},
        {"t.docx", [](const QString &p, QString *e) { return writeDocx(p, kTable, 3, e); }},
        {"t.ods", [](const QString &p, QString *e) { return writeOds(p, kTable, e); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QLatin1String(c.file));
        QString why;
        ASSERT_TRUE(c.write(path, &why)) << why.toStdString();
        const QJsonObject o = readBack(path);
        const QVector<QStringList> rows = rowsOf(o);
        // Must stop the test on a mismatch, since rows[r] below is indexed up to the size of
        // kTable.
        ASSERT_EQ(rows.size(), kTable.size());
        for (int r = 0; r < kTable.size(); ++r) {
            QStringList expected = kTable[r];
            // Same trimming as in rowsOf; without it a table row ending in an empty cell could
            // never match.
            while (!expected.isEmpty() && expected.last().isEmpty())
                expected.removeLast();
            EXPECT_EQ(rows[r], expected) << "row " << r;
        }
    }
    // Workbook: one sheet named Visagerie, strings only, bold titles.
    const QJsonObject x = readBack(dir.filePath(u("t.xlsx")));
    EXPECT_EQ(x.value(u("sheet")).toString(), u("Visagerie"));
    EXPECT_EQ(x.value(u("types")).toArray(), QJsonArray({u("s")}));
    EXPECT_TRUE(x.value(u("bold_title")).toBool());
    // Document: one table in the chosen style, landscape, 0.25 cm margins.
    const QJsonObject d = readBack(dir.filePath(u("t.docx")));
    EXPECT_EQ(d.value(u("tables")).toInt(), 1);
    EXPECT_TRUE(d.value(u("landscape")).toBool());
    // The tolerance leaves room for rounding to the file's units: 0.25 cm is about 141.7
    // twentieths of a point, and 142 of them make 0.2505 cm.
    for (const QJsonValue &m : d.value(u("margins_cm")).toArray())
        EXPECT_NEAR(m.toDouble(), 0.25, 0.01);
    EXPECT_EQ(d.value(u("style")).toString(), u("Coloré 2"));
    // Spreadsheet: the mimetype entry first and stored.
    const QJsonArray entries = readBack(dir.filePath(u("t.ods"))).value(u("entries")).toArray();
    // Each entry is a name followed by its ZIP compression method, where 0 means stored.
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries[0].toArray()[0].toString(), u("mimetype"));
    EXPECT_EQ(entries[0].toArray()[1].toInt(), 0);
}

// The parent folder is missing, so no writer can create its file; each must return false and fill
// in a reason, whatever its wording.
TEST(GridWriters, aFileThatCannotBeWrittenIsReported)
{
    const QString path = u("/nonexistent-folder/sub/t");
    for (int k = 0; k < 3; ++k) {
        QString why;
        const bool ok = k == 0 ? writeXlsx(path + u(".xlsx"), kTable, u("Visagerie"), &why)
                        : k == 1 ? writeDocx(path + u(".docx"), kTable, 0, &why)
                                 : writeOds(path + u(".ods"), kTable, &why);
        EXPECT_FALSE(ok) << k;
        EXPECT_FALSE(why.isEmpty()) << k;
    }
}

// A full disk and a read-only folder: each writer gives the cause as a sentence, and a file that
// was there before stays whole (the package is written beside it, then renamed).
TEST(GridWriters, aFullOrReadOnlyDiskGivesTheCauseAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString full = dir.filePath(u("plein"));
    const QString frozen = dir.filePath(u("fige"));
    ASSERT_TRUE(QDir().mkpath(full));
    ASSERT_TRUE(QDir().mkpath(frozen));
    // The old files must be written before the mounts, as the folder refuses writes once it is
    // read-only.
    for (const char *name : {"t.xlsx", "t.docx", "t.ods"}) {
        QFile old(frozen + u("/") + u(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("ancien");
    }
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.mountSmallTmpfs(full, 8 * 1024)) << mounts.why().toStdString();
    ASSERT_TRUE(mounts.makeReadOnly(frozen)) << mounts.why().toStdString();
    {
        // Unbuffered, so that write() reports the full disk itself instead of accepting bytes into
        // a buffer. The loop ends at the first write that returns 0 or -1, and the block closes
        // the file before the writers run.
        QFile filler(full + u("/remplissage"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(512, 'x')) > 0) {
        }
    }
    for (const auto &[folder, cause] : {std::pair{full, u("Disque plein.")}, std::pair{frozen, u("Support en lecture seule.")}}) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            QString why;
            // In the read-only folder these names are those of the old files, so each writer is
            // asked to replace one.
            const bool ok = k == 0 ? writeXlsx(folder + u("/t.xlsx"), kTable, u("Visagerie"), &why)
                            : k == 1 ? writeDocx(folder + u("/t.docx"), kTable, 0, &why)
                                     : writeOds(folder + u("/t.ods"), kTable, &why);
            EXPECT_FALSE(ok);
            EXPECT_EQ(why, cause);
        }
    }
    for (const char *name : {"t.xlsx", "t.docx", "t.ods"}) {
        QFile old(frozen + u("/") + u(name));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("ancien")) << name;
    }
    // Hidden files are listed too, so a partial package left behind under a dotted name would also
    // fail the test.
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{u("remplissage")});
}
