/*
 * Checks the account name, version and splash position that AppInfo works out, then the about and
 * splash windows that show them. The about window receives its web visit as a callback, which the
 * tests replace by a counter to tell a visit from a mere closing. Shell and message box responders
 * are created before the keys and clicks are sent, so that what the window opens or reports is
 * recorded. The splash is followed through a QPointer, because it deletes itself when its timer
 * ticks.
 */
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Shell.h"
#include "services/AppInfo.h"
#include "services/forms/FrmAbout.h"
#include "services/forms/FrmSplash.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ombrix;

TEST(AppInfo, AccountNameComesFromTheAccountDatabaseWithoutTrailingBytes)
{
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    ASSERT_TRUE(id.waitForFinished(5000));
    const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    // An empty answer from the command would make the comparison below meaningless.
    ASSERT_FALSE(expected.isEmpty());
    // The environment does not fool it.
    const QByteArray saved = qgetenv("USER");
    // Set before the call, so that a lookup relying on USER would return "quelquun" and fail.
    qputenv("USER", "quelquun");
    EXPECT_EQ(AppInfo::GetWindowsUserName(), expected);
    qputenv("USER", saved);
}

TEST(AppInfo, SplashStandsCentredAndAboveTheMiddle)
{
    // Sizes are in units of 15 to the pixel. The expected points fit a face of 7335 x 5325,
    // centred and then raised by 500: for 12000 x 9000, (12000 - 7335) / 2 = 2332 and (9000 -
    // 5325) / 2 - 500 = 1337. Halves are cut towards zero, also below it: (7000 - 7335) / 2 gives
    // -167, not -168.
    struct Case {
        QSize screen;
        QPoint at;
    } cases[] = {
        {{12000, 9000}, {2332, 1337}},
        {{15360, 11520}, {4012, 2597}}, // 1024 x 768 pixels
        {{7336, 5326}, {0, -500}},      // odd differences are truncated
        {{7000, 5000}, {-167, -662}},   // a screen smaller than the face
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppInfo::splashTopLeft(c.screen), c.at) << c.screen.width();
    EXPECT_EQ(AppInfo::versionNumbers(), QStringLiteral("11.0.0"));
}

TEST(About, ShowsVersionAndAccountAndClosesWithEnterOrEscape)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        int visits = 0;
        FrmAbout about([&] { ++visits; });
        EXPECT_EQ(about.windowTitle(), QString::fromUtf8("À propos de Ombrix"));
        EXPECT_EQ(about.lblVersion()->text(), QStringLiteral("Version 11.0.0"));
        EXPECT_EQ(about.lblNameUser()->text(),
                  QString::fromUtf8("Nom de compte d'utilisateur : ") + AppInfo::GetWindowsUserName());
        // Queued before exec(), which blocks in its own event loop; the key is sent once that loop
        // runs. A key that did not close the window would leave exec() waiting.
        QTimer::singleShot(0, &about, [&] {
            QTest::keyClick(&about, key);
        });
        about.exec();
        EXPECT_FALSE(about.isVisible()) << key;
        EXPECT_EQ(visits, 0);
    }
}

TEST(About, WebLabelRunsTheVisitAndF1OpensTopic1000)
{
    ShellResponder shell;
    MsgBoxResponder boxes;
    int visits = 0;
    FrmAbout about([&] { ++visits; });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.lblWeb()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(about.lblWeb(), Qt::LeftButton);
    EXPECT_EQ(visits, 1);
    // Sent to the button and not to the window: help must open wherever the focus is, here on a
    // control that has no use for F1 itself.
    QTest::keyClick(about.cmdOK(), Qt::Key_F1);
    ASSERT_EQ(shell.opened().size(), 1);
    // Only the end of the path is compared, as the folder before it depends on where the program
    // stands.
    EXPECT_TRUE(shell.opened()[0].toLocalFile().endsWith(QStringLiteral("/Aide/1000.htm")));
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(Splash, ShowsTheInformationLineAndClosesOnItsTimer)
{
    QPointer<FrmSplash> splash = Splash_Afficher(QStringLiteral("Chargement de l'application. Veuillez patienter ..."));
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    // It takes no input: a plain window, never a dialog shown without the focus, which a screen reader
    // would count aloud ("1 boîte de dialogue sans focus") as the main window takes the focus.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(splash.data());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Window);
    EXPECT_EQ(splash->lblVersion()->text(), QStringLiteral("v.11.0.0"));
    EXPECT_TRUE(splash->lblInfoStart()->isVisible());
    EXPECT_EQ(splash->lblInfoStart()->text(), QStringLiteral("Chargement de l'application. Veuillez patienter ..."));
    EXPECT_EQ(splash->lblWarning()->text(),
              QString::fromUtf8("Avertissement : consultez la boite de dialogue \"A propos de Ombrix\" dans le menu \"Aide\""));
    ASSERT_TRUE(splash->tmrOmbrix()->isActive());
    EXPECT_EQ(splash->tmrOmbrix()->interval(), 2000);
    EXPECT_TRUE(splash->tmrOmbrix()->isSingleShot());
    // Its tick closes and removes it (the interval shortened so that the test does not wait).
    splash->tmrOmbrix()->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 2000));
}
