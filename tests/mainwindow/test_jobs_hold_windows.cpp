// The jobs of the main window that let the windows answer while they work, started as a user starts
// them, with the live progress window: Outils > "Diffusion par email" > "Envoyer", the PDF dialog's
// mailing and the automatic photo search. While each runs, the user clicks and types on the main
// window, tries its menus and a recent board, and asks to close it: all of it is refused, the job
// goes on to its end, and the program answers afterwards.
#include "AccessibleClient.h"
#include "SmtpTestServer.h"
#include "WhileAJobRuns.h"
#include "WindowFixture.h"

#include "core/settings/RecentFiles.h"
#include "outputs/tabs/forms/ChoiceWindow.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "photos/search/forms/FrmSearchPic.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/Win1252.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "mail/forms/frmDiffEMAIL.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>
#include <memory>

using namespace ombrix;
using namespace ombrix::test;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QList<QStringList> kPersons = {{"Martin", "Anne", "anne@example.org"},
                                     {"Durand", "Paul", "paul@example.org"},
                                     {"Petit", "Léa", "lea@example.org"},
                                     {"Moreau", "Luc", "luc@example.org"}};

class JobHoldsWindows : public WindowTest {
protected:
    // The program as it runs: the main window on screen with the live progress window, a second
    // board at the head of the recent boards (File menu entry 1 is the other board).
    void startLive(const QList<QStringList> &people)
    {
        other = dataFolder() + u("Seconde.obz");
        SpecialFolders::createPath(dataFolder());
        writeBoard(other, {{u("Grand"), u("Jean")}});
        startWith(people);
        ListeMROF(other);
        ListeMROF(boardPath);
        ASSERT_EQ(window->menus().recentEntry(1)->text(), u("2 Seconde.obz"));
        window->show();
        QApplication::processEvents();
        wait = std::make_unique<FrmWait>(window.get());
        setProgressWindow(wait.get());
        before = fileBytes(boardPath);
    }
    void TearDown() override
    {
        dialogTimer.stop();
        choiceTimer.stop();
        jobTimer.stop();
        setProgressWindow(nullptr);
        wait.reset();
        WindowTest::TearDown();
    }
    // The mailing jobs' start: the local mail server, then the program on screen with the four
    // persons and the mail account. False when the server cannot run here (the test is skipped).
    bool startMailing()
    {
        if (!startServer())
            return false;
        startLive(kPersons);
        writeAccount();
        return true;
    }
    bool startServer()
    {
        if (!testsupport::SmtpTestServer::available())
            return false;
        // Each message is held a second (the file that would release it never comes), so that the
        // window's events run while every message goes, however fast the local server is.
        testsupport::SmtpTestServer::Options options;
        options.holdFile = QDir::temp().filePath(QStringLiteral("ombrix-never-released-%1").arg(QCoreApplication::applicationPid()));
        options.holdSeconds = 1;
        QString error;
        EXPECT_TRUE(server.start(options, &error)) << error.toStdString();
        return true;
    }
    void writeAccount()
    {
        const QString o = u("Options");
        EcrireINI(appState().Chemin_INI, o, u("EMAIL_smtp"), u("127.0.0.1"));
        EcrireINI(appState().Chemin_INI, o, u("EMAIL_port"), QString::number(server.port()));
        EcrireINI(appState().Chemin_INI, o, u("EMAIL_exp"), u("ecole@example.org"));
    }
    QStringList recipients() const
    {
        QStringList to;
        for (const QJsonObject &m : server.messages())
            for (const auto &r : m[u("rcpt_tos")].toArray())
                to << r.toString();
        to.sort();
        return to;
    }
    // Tries the main window once the progress window says `progress`.
    void tryWhenProgressSays(QTimer &timer, const QString &progress, int row)
    {
        once(
            timer, [this, progress] { return wait->isVisible() && wait->lblInfo()->text().contains(progress); },
            [this, row] { tryTheMainWindow(*window, attempts, row, window->menus().recentEntry(1)); });
    }

    // "Envoyer" of the e-mail window pressed when the window opens.
    void armEmailSend()
    {
        once(
            dialogTimer,
            [this] { return (mailDialog = qobject_cast<services::frmDiffEMAIL *>(QApplication::activeModalWidget())); },
            [this] {
                QWidget *envoyer = mailDialog->tlbEMAIL->widgetForAction(mailDialog->btnEnvoyer);
                envoyer->setFocus(Qt::TabFocusReason);
                QTest::keyClick(envoyer, Qt::Key_Space);
            });
    }

    // The PDF export with its mailing, photos missing from the folder allowed: the PDF dialog, when
    // it opens, set for "Classe.pdf" in `out` mailed to every person, its "Créer le fichier"
    // pressed; the choice window, when it opens, started with "Oui" to its question. `afterCreate`
    // runs before the dialog is closed.
    void armPdfMailing(std::function<void()> afterCreate = {})
    {
        EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
        once(
            choiceTimer,
            [this] { return (choice = qobject_cast<outputtabs::ChoiceWindow *>(QApplication::activeModalWidget())); },
            [this] {
                boxes.queue(vbYes); // "Etes-vous sûr de vouloir diffuser par email le visagerie ?"
                choice->cmdPrint->setFocus(Qt::TabFocusReason);
                QTest::keyClick(choice->cmdPrint, Qt::Key_Space);
            });
        once(
            dialogTimer,
            [this] { return (pdfDialog = qobject_cast<pdfdialog::frmExportPDF *>(QApplication::activeModalWidget())); },
            [this, afterCreate] {
                pdfDialog->setPdfFolder(out.path());
                pdfDialog->txtNamePDF->setText(u("Classe"));
                pdfDialog->chkShell->setChecked(false);
                pdfDialog->cboTri[0]->setCurrentIndex(1); // Nom
                pdfDialog->chkSendEmail->setChecked(true);
                pdfDialog->cboCol_EMail->setCurrentIndex(0);
                pdfDialog->cmdCreate->setFocus(Qt::TabFocusReason);
                QTest::keyClick(pdfDialog->cmdCreate, Qt::Key_Space);
                QApplication::processEvents();
                if (afterCreate)
                    afterCreate();
                pdfDialog->reject();
            });
    }

    std::unique_ptr<FrmWait> wait;
    testsupport::SmtpTestServer server;
    QString other;
    QByteArray before;
    JobAttempts attempts;
    QTemporaryDir out; // the PDF export's folder
    QPointer<services::frmDiffEMAIL> mailDialog;
    QPointer<pdfdialog::frmExportPDF> pdfDialog;
    QPointer<outputtabs::ChoiceWindow> choice;
    // Each runs its step once, when the window it waits for has come (`once`); stopped at the end.
    QTimer dialogTimer, choiceTimer, jobTimer;
};

} // namespace

// "Envoyer" of the e-mail window: the main window refuses everything during the send, every person
// gets exactly one message at the address the board held when "Envoyer" was pressed, and the end box
// says so.
TEST_F(JobHoldsWindows, TheEmailSendHoldsTheMainWindow)
{
    if (!startMailing())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    armEmailSend();
    // The checklist goes by name: Durand, Martin, Moreau, Petit; at its second row Durand is mailed.
    tryWhenProgressSays(jobTimer, u("...2/4"), rowOf(u("Moreau")));
    trigger("Mnu_Mail");

    expectEverythingRefused(attempts, boardPath);
    EXPECT_EQ(recipients(), (QStringList{"anne@example.org", "lea@example.org", "luc@example.org", "paul@example.org"}));
    EXPECT_EQ(boxTexts().filter(u("Message envoyé correctement.")).size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_FALSE(wait->isVisible());
    EXPECT_EQ(fileBytes(boardPath), before);
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
    expectAnswersAfterTheJob(*window, rowOf(u("Petit")));
}

// The send's progress window closed at the second person, as its close box or Alt+F4 closes it (the
// window system's close request): a send cannot be cancelled, so the close is refused. The window
// stays on screen and goes on counting to the last person, and every person gets the message once.
TEST_F(JobHoldsWindows, TheSendsProgressWindowStaysOnScreenWhenClosed)
{
    if (!startMailing())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    armEmailSend();
    bool closed = false, goneAfterTheClose = false;
    QStringList countsAfterTheClose;
    once(
        jobTimer, [this] { return wait->isVisible() && wait->lblInfo()->text().contains(u("...2/4")); },
        [&] {
            QCloseEvent close; // as the window system asks it: to the window's native handle
            QApplication::sendEvent(wait->windowHandle(), &close);
            closed = true;
        });
    QTimer watch; // what the window shows from the close on, until the end box
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!closed || !boxTexts().filter(u("Message envoyé correctement.")).isEmpty())
            return;
        if (!wait->isVisible())
            goneAfterTheClose = true;
        else if (!countsAfterTheClose.contains(wait->lblInfo()->text()))
            countsAfterTheClose << wait->lblInfo()->text();
    });
    watch.start();
    trigger("Mnu_Mail");
    watch.stop();

    ASSERT_TRUE(closed);
    EXPECT_FALSE(goneAfterTheClose) << "the window went while its job ran";
    EXPECT_TRUE(countsAfterTheClose.contains(u("Envoi par email du visagerie ...4/4")))
        << countsAfterTheClose.join(u("|")).toStdString();
    EXPECT_EQ(recipients(), (QStringList{"anne@example.org", "lea@example.org", "luc@example.org", "paul@example.org"}));
    EXPECT_EQ(boxTexts().filter(u("Message envoyé correctement.")).size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_FALSE(wait->isVisible());
    expectAnswersAfterTheJob(*window, rowOf(u("Petit")));
}

// The PDF dialog's mailing, after the file is written: the same refusals while the messages go.
TEST_F(JobHoldsWindows, ThePdfMailingHoldsTheMainWindow)
{
    if (!startMailing())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    armPdfMailing();
    tryWhenProgressSays(jobTimer, u("Envoi par email du visagerie ...2/"), rowOf(u("Moreau")));
    trigger("Mnu_CreatePDF");

    expectEverythingRefused(attempts, boardPath);
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(u("Classe.pdf"))));
    EXPECT_EQ(recipients(), (QStringList{"anne@example.org", "lea@example.org", "luc@example.org", "paul@example.org"}));
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
    expectAnswersAfterTheJob(*window, rowOf(u("Petit")));
}

// A screen reader, during the send, acts on the e-mail window hidden while its messages go: it presses
// "Envoyer", "Tout décoché" and "Joindre", writes a new subject and message, ticks a recipient and
// opens the address column's list. The window is held with the others: each request is told not
// done, nothing of it happens, and every person gets one message, with the subject and message the
// window had when "Envoyer" was pressed. A press that reaches "Envoyer" by another way during the
// send (a click queued before it) starts no second send either: one end box, once.
TEST_F(JobHoldsWindows, AScreenReaderChangesNothingInTheEmailWindowWhileItSends)
{
    if (!startMailing())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    armEmailSend();
    QStringList toldDone;
    QString subject, message;
    bool hiddenDuringTheSend = false;
    once(
        jobTimer, [this] { return wait->isVisible() && wait->lblInfo()->text().contains(u("...2/4")); },
        [&] {
            using C = AccessibleClient;
            hiddenDuringTheSend = !mailDialog->isVisible();
            const struct {
                const char *what;
                std::function<bool()> act;
            } requests[] = {
                {"Envoyer pressed", [&] { return C::press(mailDialog->tlbEMAIL->widgetForAction(mailDialog->btnEnvoyer)); }},
                {"subject set", [&] { return C::setTextContents(mailDialog->txtSubject, u("Autre sujet")); }},
                {"message written", [&] { return C::insertText(mailDialog->txtBODY, 0, u("PS ")); }},
                {"Tout décoché pressed", [&] { return C::press(mailDialog->cmdCoche[1]); }},
                {"Joindre pressed", [&] { return C::press(mailDialog->tlbEMAIL->widgetForAction(mailDialog->btnJoindre)); }},
                {"recipient ticked", [&] { return C::toggleCell(mailDialog->HfgdSelect, 2, 1); }},
                {"column list opened", [&] { return C::showMenu(mailDialog->cboCol_EMail); }},
            };
            for (const auto &r : requests)
                if (r.act())
                    toldDone << QString::fromUtf8(r.what);
            QTest::qWait(300); // a press's animated click would come now
            mailDialog->btnEnvoyer->trigger();
            QTest::qWait(100);
            subject = mailDialog->txtSubject->text();
            message = mailDialog->txtBODY->toPlainText();
        });
    trigger("Mnu_Mail");

    EXPECT_TRUE(hiddenDuringTheSend);
    EXPECT_TRUE(toldDone.isEmpty()) << "told done: " << toldDone.join(u(", ")).toStdString();
    EXPECT_EQ(subject, u("Visagerie"));
    EXPECT_EQ(message, u("Bonjour,\n"));
    EXPECT_TRUE(dialogs.requests().isEmpty()) << "a file window opened during the send";
    // Every person once, with what the window had when the send started.
    EXPECT_EQ(recipients(), (QStringList{"anne@example.org", "lea@example.org", "luc@example.org", "paul@example.org"}));
    for (const QJsonObject &m : server.messages()) {
        EXPECT_EQ(m[u("subject")].toString(), u("Visagerie"));
        EXPECT_EQ(m[u("body")].toString().trimmed(), u("Bonjour,"));
    }
    EXPECT_EQ(boxTexts().filter(u("Message envoyé correctement.")).size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_FALSE(wait->isVisible());
    expectAnswersAfterTheJob(*window, rowOf(u("Petit")));
}

// A screen reader, during a PDF export (the file written, then mailed to each person), presses the
// hidden choice window's "Créer le fichier" and the hidden PDF dialog's "Créer le fichier", and
// writes a new name in the dialog's file-name box: each is told not done, the file is written once
// under its name, each person is mailed once, and the dialog comes back with the name it had.
TEST_F(JobHoldsWindows, AScreenReaderChangesNothingInThePdfWindowsWhileTheExportRuns)
{
    if (!startMailing())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    QString nameAfter;
    QStringList toldDone;
    bool windowsHidden = false;
    armPdfMailing([&] { nameAfter = pdfDialog->txtNamePDF->text(); });
    once(
        jobTimer, [this] { return wait->isVisible() && wait->lblInfo()->text().contains(u("Envoi par email du visagerie ...2/")); },
        [&] {
            using C = AccessibleClient;
            windowsHidden = !choice->isVisible() && !pdfDialog->isVisible();
            if (C::press(choice->cmdPrint))
                toldDone << u("choice window's start pressed");
            if (C::setTextContents(pdfDialog->txtNamePDF, u("Autre")))
                toldDone << u("file name set");
            if (C::press(pdfDialog->cmdCreate))
                toldDone << u("dialog's start pressed");
            QTest::qWait(300); // a press's animated click would come now
        });
    trigger("Mnu_CreatePDF");

    EXPECT_TRUE(windowsHidden) << "the choice window or the dialog was on screen during the export";
    EXPECT_TRUE(toldDone.isEmpty()) << "told done: " << toldDone.join(u(", ")).toStdString();
    EXPECT_EQ(nameAfter, u("Classe"));
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(u("Classe.pdf"))));
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath(u("Autre.pdf"))));
    EXPECT_EQ(recipients(), (QStringList{"anne@example.org", "lea@example.org", "luc@example.org", "paul@example.org"}));
}

// The automatic photo search: the search dialog steps aside, the main window refuses everything
// meanwhile, and the search assigns its photos all the same.
TEST_F(JobHoldsWindows, ThePhotoSearchHoldsTheMainWindow)
{
    const QStringList names = {"Martin", "Bernard", "Thomas", "Petit",  "Robert",  "Richard",
                               "Durand", "Dubois",  "Moreau", "Laurent", "Simon", "Michel"};
    QList<QStringList> people;
    for (const QString &n : names)
        people.append({n, u("Jean"), QString()});
    startLive(people);
    for (const QString &n : names) {
        QFile f(dataFolder() + n.toLower() + u("_jean.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    once(
        dialogTimer, [] { return qobject_cast<photos::FrmSearchPic *>(QApplication::activeModalWidget()) != nullptr; },
        [] {
            auto *d = qobject_cast<photos::FrmSearchPic *>(QApplication::activeModalWidget());
            d->cboCarSepar()->setCurrentIndex(4); // "un underscore"
            d->cmdStart()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->cmdStart(), Qt::Key_Space);
        });
    once(
        jobTimer, [this] { return wait->isVisible(); },
        [this] { tryTheMainWindow(*window, attempts, rowOf(u("Robert")), window->menus().recentEntry(1)); });
    trigger("Mnu_SearchPic");

    expectEverythingRefused(attempts, boardPath);
    for (const QString &n : names) {
        EXPECT_EQ(personCell(boardPath, n + u("*Jean"), 4), dataFolder() + n.toLower() + u("_jean.jpg"));
        EXPECT_EQ(personCell(boardPath, n + u("*Jean"), 2), QString()) << "typed during the search";
        EXPECT_EQ(grid().TextMatrix(rowOf(n), 2), QString()) << "kept for the end of the search";
    }
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
    expectAnswersAfterTheJob(*window, rowOf(u("Simon")));
}
