// The texts an output places: cells and entries cut as a grid shows them, each entry still finding
// its own person's row; a board without a long text used as it is.
#include "platform/grid/FlexGrid.h"
#include "sort/OrderedPersonList.h"
#include "sort/OutputBound.h"

#include <gtest/gtest.h>

using namespace ombrix;

namespace {
constexpr qsizetype kBound = FlexGridModel::kShownChars;

QString longText(const QString &start, qsizetype chars, const QString &end)
{
    QString t = start;
    while (t.size() < chars - end.size())
        t += u'x';
    return t + end;
}

void fill(FlexGridModel &grid, const QList<QStringList> &rows)
{
    grid.setCols(6);
    grid.setRows(int(rows.size()) + 1);
    grid.setFixedRows(1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setTextMatrix(r + 1, c, rows[r][c]);
}
} // namespace

TEST(BoundedOutput, EveryEntryFindsItsOwnRowInTheCutGrid)
{
    // Two persons whose names differ past the bound only, and one of a long level value and photo path.
    const QString a = longText(QStringLiteral("Dupont "), 300000, QStringLiteral("A"));
    const QString b = longText(QStringLiteral("Dupont "), 300000, QStringLiteral("B"));
    const QString path = QStringLiteral("/photos/") + QString(2000, u'p') + QStringLiteral(".jpg");
    FlexGridModel grid;
    fill(grid, {{a, QStringLiteral("Léa"), QStringLiteral("Accueil")},
                {b, QStringLiteral("Léa"), QStringLiteral("Accueil")},
                {QStringLiteral("Martin"), QStringLiteral("Paul"), longText(QStringLiteral("Classe"), 50000, QString()),
                 QString(), path}});
    const QStringList entries = {OrderedEntry::write({a}, a, QStringLiteral("Léa"), 0, 1),
                                 OrderedEntry::write({b, QStringLiteral("x")}, b, QStringLiteral("Léa"), 0, 2),
                                 OrderedEntry::write({grid.TextMatrix(3, 2)}, QStringLiteral("Martin"),
                                                     QStringLiteral("Paul"), 2, 3),
                                 OrderedEntry::write({a}, a, QStringLiteral("Léa"), 0)}; // carries no row
    const BoundedOutput bounded(grid, entries, kBound);
    const FlexGridModel &cut = bounded.grid();
    ASSERT_NE(&cut, &grid);
    ASSERT_EQ(bounded.entries().size(), 4);
    const EntryRows rows(cut);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const OrderedEntry e = OrderedEntry::read(bounded.entries()[i]);
        EXPECT_EQ(rows.rowOf(e), i + 1);
        EXPECT_LE(bounded.entries()[i].size(), 6 * kBound);
        for (const QString &level : e.levels)
            EXPECT_LE(level.size(), kBound);
    }
    EXPECT_EQ(OrderedEntry::read(bounded.entries()[1]).levels[1], QStringLiteral("x"));
    EXPECT_EQ(OrderedEntry::read(bounded.entries()[2]).valueIndex, 2);
    // An entry without its row is a miss: a person is never found by her name.
    EXPECT_EQ(rows.rowOfEntry(bounded.entries()[3]), -1);
    EXPECT_EQ(cut.TextMatrix(1, 0), a.left(kBound));
    EXPECT_EQ(cut.TextMatrix(3, 2).size(), kBound);
    EXPECT_EQ(cut.TextMatrix(3, 4), path); // a photo path is kept up to the longest a file system opens
    EXPECT_EQ(cut.TextMatrix(3, 0), QStringLiteral("Martin"));
    EXPECT_EQ(bounded.cutPersons(),
              QStringList({QStringLiteral("Léa Dupont ") + QString(53, u'x') + QStringLiteral("… (ligne 1)"),
                           QStringLiteral("Léa Dupont ") + QString(53, u'x') + QStringLiteral("… (ligne 2)"),
                           QStringLiteral("Paul Martin (ligne 3)")}));
    const QString report = cutPersonsReport(bounded.cutPersons(), kBound);
    EXPECT_TRUE(report.contains(QStringLiteral("seuls leurs 1") + QChar(0x202F) + QStringLiteral("000 premiers caractères")))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(QStringLiteral(" - Paul Martin (ligne 3)")));
}

TEST(BoundedOutput, TheReportNamesEveryPersonCut)
{
    QStringList persons;
    for (int i = 1; i <= 32; ++i)
        persons << QStringLiteral("Personne %1 (ligne %1)").arg(i);
    const QString report = cutPersonsReport(persons, kBound);
    for (const QString &p : persons)
        EXPECT_TRUE(report.contains(QStringLiteral("\r\n - ") + p + (p == persons.last() ? QString() : QStringLiteral("\r\n"))))
            << p.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("autres")));
}

TEST(BoundedOutput, ACutNeverSplitsACharacterOfTwoHalves)
{
    // U+1F600 at the bound: its two halves stand at kBound - 1 and kBound.
    const QString name = QString(kBound - 1, u'a') + QString::fromUcs4(U"\U0001F600") + QString(10, u'b');
    EXPECT_EQ(boundedText(name, kBound), QString(kBound - 1, u'a'));
    EXPECT_EQ(boundedText(QStringLiteral("court"), kBound), QStringLiteral("court"));
}

TEST(BoundedOutput, ABoardWithoutALongTextIsUsedAsItIs)
{
    FlexGridModel grid;
    fill(grid, {{QString(kBound, u'n'), QStringLiteral("Léa")}});
    const QStringList entries = {OrderedEntry::write({grid.TextMatrix(1, 0)}, grid.TextMatrix(1, 0), QStringLiteral("Léa"), 0, 1)};
    const BoundedOutput bounded(grid, entries, kBound);
    EXPECT_EQ(&bounded.grid(), &grid);
    EXPECT_EQ(bounded.entries(), entries);
    EXPECT_TRUE(bounded.cutPersons().isEmpty());
    EXPECT_TRUE(cutPersonsReport(bounded.cutPersons(), kBound).isEmpty());
}
