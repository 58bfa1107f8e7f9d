// A person whose name holds hundreds of thousands of characters (a workbook's cell imported whole):
// the pages, a page a name, show the name as far as a grid shows it, the other persons whole, and
// stay valid pages of a few kilobytes.
#include "Fixture.h"

#include "platform/FlexGrid.h"

#include <QDir>
#include <QFileInfo>

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

TEST_F(WebBoardTest, ANameOfHundredsOfKilobytesIsCutAndThePagesStayValid)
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
        EXPECT_LT(f.size(), 64 * 1024);
        EXPECT_LT(f.fileName().size(), 255);
        EXPECT_EQ(tidyErrors(f.filePath()), QStringList());
        all += linesOf(f.filePath()).join(u'\n');
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Dupont Lyon")));
    EXPECT_TRUE(all.contains(QStringLiteral("Paul")));
    EXPECT_TRUE(all.contains(QStringLiteral("Martin")));
    EXPECT_FALSE(all.contains(QStringLiteral("FINDUNOM")));
}
