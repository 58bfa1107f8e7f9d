// An e-mail send from the e-mail dialog as a screen reader hears it, at the program's one outlet with
// the times the words come: the progress window taking the focus as it appears, its progress said a
// few times while the messages go (a reader says a bar's new value once in ten seconds at most), each
// key or close it refuses answered in words, and the end box naming the ticked persons left out for
// having no address.
#include "MailTest.h"
#include "SmtpTestServer.h"

#include "core/AppState.h"
#include "platform/files/IniFile.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/access/KeyboardAccess.h"
#include "mail/forms/frmDiffEMAIL.h"
#include "mail/MailSenders.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

// The words announced (the notifications a screen reader speaks at once) and when they came.
struct Said {
    QString text;
    qint64 at;
};

class SaidWithTimes {
public:
    SaidWithTimes()
    {
        clock.start();
        KeyboardAccess::setListener([this](QAccessibleEvent *event) {
            QAccessibleInterface *i = event->accessibleInterface();
            if (i && event->type() == QAccessible::ObjectShow && i->role() == QAccessible::Notification)
                said.push_back({i->text(QAccessible::Name), clock.elapsed()});
        });
    }
    ~SaidWithTimes() { KeyboardAccess::setListener({}); }
    std::vector<Said> said;
    QElapsedTimer clock;
};

// The e-mail settings pointed at `server` (in a settings file of `dir`; the previous one is put back
// by the destructor), and a board of `persons` ticked persons whose addresses stand in grid column 2
// ("p<i>@example.org"), the last `withoutAddress` of them without one.
struct MailBoard {
    MailBoard(const QTemporaryDir &dir, const ::testsupport::SmtpTestServer &server, int persons, int withoutAddress)
        : savedIni(appState().Chemin_INI)
    {
        appState().Chemin_INI = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
        const QString o = QStringLiteral("Options");
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_smtp"), QStringLiteral("127.0.0.1"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_port"), QString::number(server.port()));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_exp"), QStringLiteral("ecole@example.org"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_username"), QStringLiteral("ecole"));
        // The address in grid column 2, the first free column.
        mailtest::setMailBoard(doc);
        grid.setCols(7);
        grid.setRows(persons + 1);
        for (int i = 0; i < persons; ++i) {
            const QString name = QStringLiteral("Nom%1").arg(i),
                          address = i < persons - withoutAddress ? QStringLiteral("p%1@example.org").arg(i) : QString();
            grid.setTextMatrix(i + 1, 0, name);
            grid.setTextMatrix(i + 1, 1, QStringLiteral("Anne"));
            grid.setTextMatrix(i + 1, 2, address);
            QDomElement u = doc.createElement(QStringLiteral("UTILISATEUR"));
            u.setAttribute(QStringLiteral("NOM_COMPLET"), name + QStringLiteral("*Anne"));
            for (const auto &[c, text] : {std::pair{0, name}, std::pair{1, QStringLiteral("Anne")}, std::pair{2, address}}) {
                QDomElement e = doc.createElement(QStringLiteral("Col%1").arg(c));
                e.appendChild(doc.createTextNode(text));
                u.appendChild(e);
            }
            doc.documentElement().appendChild(u);
        }
    }
    ~MailBoard()
    {
        setProgressWindow(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dlg;
        appState().Chemin_INI = savedIni;
    }
    MailBoard(const MailBoard &) = delete;
    MailBoard &operator=(const MailBoard &) = delete;

    // The e-mail window opened on the board, every person ticked, the live progress window in place.
    void openTicked()
    {
        setProgressWindow(&live);
        dlg = new services::frmDiffEMAIL(doc, grid);
        dlg->show();
        dlg->cmdCoche_Click(0);
        QApplication::processEvents();
    }

    const QString savedIni;
    QDomDocument doc;
    FlexGridModel grid;
    MsgBoxResponder boxes;
    FrmWait live;
    QPointer<services::frmDiffEMAIL> dlg;
};

// Thirty persons ticked, the last three without an address in the column chosen; each message held
// by the server until the test releases it, one every 200 ms: a send of about five seconds, whose
// progress a loaded machine still says twice at least.
TEST(SendHeard, TheProgressWindowIsNamedItsProgressSaidAndTheEndBoxCountsThoseLeftOut)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    QTemporaryDir dir;
    const QString release = dir.filePath(QStringLiteral("release"));
    ::testsupport::SmtpTestServer server;
    ::testsupport::SmtpTestServer::Options options;
    options.holdFile = release;
    QString error;
    ASSERT_TRUE(server.start(options, &error)) << error.toStdString();

    const int persons = 30;
    MailBoard board(dir, server, persons, 3);
    board.openTicked();
    const MsgBoxResponder &boxes = board.boxes;
    QTimer releaser;
    QObject::connect(&releaser, &QTimer::timeout, [release] {
        QFile f(release);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.close();
    });
    releaser.start(200);
    SaidWithTimes heard;
    board.dlg->tlbEMAIL_ButtonClick(1);
    releaser.stop();
    setProgressWindow(nullptr);

    ASSERT_EQ(server.messages().size(), persons - 3);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("Message envoyé correctement.\r\n3 personnes cochées n'ont pas d'adresse dans la colonne "
                             "choisie : elles n'ont pas reçu le message."));
    // The window first, by its text (its name the screen reader says as the window takes the
    // focus, never a second time in words); then its progress, in whole tenths going up, at least
    // kProgressSaidMs apart, none at every message.
    ASSERT_FALSE(heard.said.empty());
    EXPECT_TRUE(heard.said.front().text.startsWith(QStringLiteral("Envoi par email du visagerie")))
        << qPrintable(heard.said.front().text);
    for (const Said &s : heard.said)
        EXPECT_FALSE(s.text.startsWith(QStringLiteral("Veuillez patienter"))) << qPrintable(s.text);
    std::vector<Said> progress;
    for (const Said &s : heard.said)
        if (s.text.endsWith(QStringLiteral(" pour cent")))
            progress.push_back(s);
    EXPECT_GE(progress.size(), 2u) << "a send of a few seconds said once";
    EXPECT_LE(progress.size(), 9u);
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i].text.section(u' ', 0, 0).toInt(), progress[i - 1].text.section(u' ', 0, 0).toInt());
        EXPECT_GE(progress[i].at - progress[i - 1].at, kProgressSaidMs - 50);
    }
}

// A recipient the server refuses: the send goes on without a box, and the box that names the
// refusal comes once the run is over; the progress line is said once, and no words repeat one after
// the other.
TEST(SendHeard, ARefusalsBoxComesAtTheEndAndTheProgressLineIsSaidOnce)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    QTemporaryDir dir;
    ::testsupport::SmtpTestServer server;
    ::testsupport::SmtpTestServer::Options options;
    options.rejected = {QStringLiteral("p1@example.org")};
    QString error;
    ASSERT_TRUE(server.start(options, &error)) << error.toStdString();
    const int persons = 4;
    MailBoard board(dir, server, persons, 0);
    board.openTicked();
    const MsgBoxResponder &boxes = board.boxes;
    SaidWithTimes heard;
    board.dlg->tlbEMAIL_ButtonClick(1);
    QApplication::processEvents();
    setProgressWindow(nullptr);

    EXPECT_EQ(server.messages().size(), persons - 1);
    ASSERT_GE(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Erreur dans l'envoi par email : ")))
        << qPrintable(boxes.boxes()[0].text);
    QStringList said;
    for (const Said &w : heard.said)
        said << w.text;
    const QString line = QStringLiteral("Envoi par email du visagerie ...");
    QStringList lines;
    for (const QString &w : said)
        if (w.contains(line))
            lines << w;
    // Once, as the window first shows: no box comes in the middle of the run.
    EXPECT_EQ(lines.size(), 1) << qPrintable(said.join(u'|'));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("p1@example.org"))) << qPrintable(boxes.boxes()[0].text);
    for (qsizetype i = 1; i < said.size(); ++i)
        EXPECT_NE(said.at(i), said.at(i - 1)) << qPrintable(said.join(u'|'));
}

// While the messages go the progress window has the focus (not the window the send was started
// from, nor the main window), so that the keys come to it; each key or close request it refuses
// (Escape, Tab, the window system's close of Alt+F4) is answered once, in words, and the window stays
// until the send is over. The keys come as the window system gives them: to the window that has the
// focus.
TEST(SendHeard, TheProgressWindowHasTheFocusAndEachRefusalIsSaidOnce)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    QTemporaryDir dir;
    const QString release = dir.filePath(QStringLiteral("release"));
    ::testsupport::SmtpTestServer server;
    ::testsupport::SmtpTestServer::Options options;
    options.holdFile = release;
    QString error;
    ASSERT_TRUE(server.start(options, &error)) << error.toStdString();

    // The program's main window, active, under the e-mail window.
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Classe.obz - OMBRIX"));
    mainWindow.show();
    mainWindow.activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &mainWindow; }, 2000);

    const int persons = 3;
    MailBoard board(dir, server, persons, 0);
    board.openTicked();
    FrmWait &live = board.live;
    QString activeDuring, focusDuring;
    bool shownAfter = false;
    int keysTried = 0;
    QTimer tries;
    tries.setInterval(0);
    QObject::connect(&tries, &QTimer::timeout, [&] {
        if (!live.isVisible())
            return;
        tries.stop();
        // The activation may come a turn after the show, as the window system answers.
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &live; }, 1000);
        const QWidget *active = QApplication::activeWindow();
        activeDuring = active ? active->windowTitle() : QStringLiteral("(none)");
        focusDuring = QApplication::focusWidget() ? QApplication::focusWidget()->window()->windowTitle()
                                                  : QStringLiteral("(none)");
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier}}) {
            if (QWindow *w = QGuiApplication::focusWindow()) {
                QTest::keyClick(w, key, modifiers);
                ++keysTried;
            }
        }
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(live.windowHandle());
        QApplication::processEvents();
        shownAfter = live.isVisible();
    });
    QTimer releaser;
    QObject::connect(&releaser, &QTimer::timeout, [&] {
        if (tries.isActive())
            return; // the keys first, while the first message is held
        QFile f(release);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.close();
    });
    tries.start();
    releaser.start(100);
    SaidWithTimes heard;
    board.dlg->tlbEMAIL_ButtonClick(1);
    releaser.stop();
    tries.stop();
    setProgressWindow(nullptr);

    EXPECT_EQ(activeDuring, live.windowTitle());
    EXPECT_EQ(focusDuring, live.windowTitle());
    EXPECT_EQ(keysTried, 2);
    EXPECT_TRUE(shownAfter) << "the window goes only with its send";
    int refusals = 0;
    QStringList said;
    for (const Said &w : heard.said) {
        said << w.text;
        refusals += w.text == QStringLiteral("Envoi en cours ...");
    }
    EXPECT_EQ(refusals, 3) << qPrintable(said.join(u'|'));
    // The send went on to its end.
    EXPECT_EQ(server.messages().size(), persons);
    ASSERT_EQ(board.boxes.boxes().size(), 1);
    EXPECT_EQ(board.boxes.boxes()[0].text, QStringLiteral("Message envoyé correctement."));
}

// The end box's words for the persons left out: one, several, none.
TEST(SendHeard, TheEndBoxNamesHowManyTickedPersonsHadNoAddress)
{
    struct Case {
        int left;
        QString text;
    };
    const QString ok = QStringLiteral("Message envoyé correctement.");
    for (const Case &c : {Case{0, ok},
                          Case{1, ok + QStringLiteral("\r\n1 personne cochée n'a pas d'adresse dans la colonne choisie : "
                                                      "elle n'a pas reçu le message.")},
                          Case{12, ok + QStringLiteral("\r\n12 personnes cochées n'ont pas d'adresse dans la colonne "
                                                       "choisie : elles n'ont pas reçu le message.")}}) {
        mail::RecipientRun run;
        run.sent = 4;
        run.withoutAddress = c.left;
        EXPECT_EQ(mail::recipientsEndText(run), c.text);
    }
}

} // namespace
