// A person whose name holds hundreds of thousands of characters (a workbook's cell imported whole):
// the pages, a page a name, show the name whole and the other persons whole, stay valid pages, and
// name their files after no more of the name than a grid shows.
#include "Fixture.h"

#include "platform/grid/FlexGrid.h"

#include <QDir>
#include <QFileInfo>

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

TEST_F(WebBoardTest, ANameOfHundredsOfKilobytesIsWrittenWholeAndThePagesStayValid)
{
    QString name = QStringLiteral("Dupont");
    while (name.size() < 400000)
        name += QStringLiteral(" Lyon école");
    name += QStringLiteral(" FINDUNOM");
    setPersons({{name, QStringLiteral("Léa"), QStringLiteral("Accueil"), QStringLiteral("Cheffe"),
                 jpeg(QStringLiteral("lea.jpg"), 60, 80), QStringLiteral("lea@example.org")},
                {QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("Accueil"), QStringLiteral("Agent"),
                 jpeg(QStringLiteral("paul.jpg"), 60, 80), QStringLiteral("paul@example.org")}});
    settings.cboTri[0] = 1; // a page a name
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written) << r.errorText.toStdString();
    ASSERT_GE(r.pages.size(), 2);
    QString all;
    for (const QFileInfo &f : QDir(out()).entryInfoList({QStringLiteral("*.htm")}, QDir::Files)) {
        SCOPED_TRACE(f.fileName().toStdString());
        EXPECT_LT(f.fileName().size(), 255);
        EXPECT_EQ(tidyErrors(f.filePath()), QStringList());
        all += linesOf(f.filePath()).join(u'\n');
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Dupont Lyon")));
    EXPECT_TRUE(all.contains(QStringLiteral("Paul")));
    EXPECT_TRUE(all.contains(QStringLiteral("Martin")));
    // The name whole in one piece: its end, and its start before it with no other start between.
    const qsizetype to = all.indexOf(QStringLiteral("FINDUNOM"));
    const qsizetype from = to < 0 ? -1 : all.lastIndexOf(QStringLiteral("Dupont Lyon"), to);
    EXPECT_TRUE(from >= 0 && to > from) << all.left(300).toStdString();
    EXPECT_GE(to - from, name.size() - 20) << all.mid(from, 300).toStdString();
}
