// The installed runner: the choice window's ticks and the conditions choose the persons, and
// "nothing exported" is reported back for the dialog.
#include "Fixture.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"

#include <QDir>

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

namespace {

class Runner : public WebBoardTest {
protected:
    void SetUp() override
    {
        WebBoardTest::SetUp();
        appState().Chemin_INI = dir.path() + QStringLiteral("/Config_Ombrix.ini");
        board().setFichier_Courant(boardPath);
        installWebExport([this] { return &grid; });
        setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), QStringLiteral("Prof"), {}, {}},
                    {QStringLiteral("Petit"), QStringLiteral("Jo"), QStringLiteral("Maths"), QStringLiteral("Prof"), {}, {}},
                    {QStringLiteral("Roux"), QStringLiteral("Al"), QStringLiteral("Maths"), QStringLiteral("Agent"), {}, {}}});
    }
    void TearDown() override
    {
        setWebExportRunner({});
        WebBoardTest::TearDown();
    }
    QStringList pagesWritten() const { return QDir(out()).entryList({QStringLiteral("*.htm")}, QDir::Files); }
};

} // namespace

TEST_F(Runner, TicksAndConditionsChooseThePersons)
{
    ASSERT_TRUE(webExportRunner());
    webExportRunner()(settings, {{QStringLiteral("Chimie"), false}, {QStringLiteral("Maths"), true}});
    EXPECT_FALSE(webNothingExported());
    EXPECT_EQ(pagesWritten(), QStringList{"classe_maths.htm"});
    const QString text = lines(QStringLiteral("classe_maths.htm")).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Petit Jo")));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Roux Al")));

    const QChar s(0x00A0);
    settings.lstListeConditions = {QStringLiteral("1:") + s + "Fonction" + s + "égal à" + s + "agent"};
    settings.txtEquaCond = QStringLiteral("1");
    webExportRunner()(settings, {{QStringLiteral("Chimie"), true}, {QStringLiteral("Maths"), true}});
    EXPECT_EQ(pagesWritten(), QStringList{"classe_maths.htm"});
    EXPECT_FALSE(lines(QStringLiteral("classe_maths.htm")).join(u'\n').contains(QStringLiteral("Petit")));

    // Nobody passes: the old pages stay and the dialog is told.
    boxes->clear();
    webExportRunner()(settings, {{QStringLiteral("Chimie"), true}, {QStringLiteral("Maths"), false}});
    EXPECT_TRUE(webNothingExported());
    EXPECT_EQ(pagesWritten(), QStringList{"classe_maths.htm"});
    EXPECT_EQ(boxTexts(), QStringList{"Aucune page HTML ne peut être créée en fonction\r\nde vos filtres et conditions."});
}
