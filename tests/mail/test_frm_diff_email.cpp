// The e-mail dialog under the offscreen platform, driven through its handlers; its sending run goes
// to a loopback SMTP server.
#include "LayoutChecks.h"
#include "ScreenReaderEvents.h"
#include "MailTest.h"
#include "SmtpTestServer.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/xml/Win1252.h"
#include "mail/smtp/MailMessage.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/access/KeyboardAccess.h"
#include "mail/forms/frmDiffEMAIL.h"

#include <QAbstractItemView>
#include <stdexcept>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;
using services::frmDiffEMAIL;

namespace {

const QString nbsp(Win1252::chr(160));

class EmailDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedIni = appState().Chemin_INI;
        appState().Chemin_INI = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
        setProgressWindow(&wait);
        // Eight columns: five free ones (COL 2, 3, 5, 6, 7), the photo path at 4.
        mailtest::setMailBoard(doc);
    }
    void TearDown() override
    {
        setProgressWindow(nullptr);
        appState().Chemin_INI = savedIni;
    }
    // Persons (name, first name, address in column 2), in the grid and the board document.
    void setPersons(const QList<QStringList> &persons)
    {
        grid.setCols(7);
        grid.setRows(int(persons.size()) + 1);
        QDomElement root = doc.documentElement();
        for (int i = 0; i < persons.size(); ++i) {
            grid.setTextMatrix(i + 1, 0, persons[i][0]);
            grid.setTextMatrix(i + 1, 1, persons[i][1]);
            grid.setTextMatrix(i + 1, 2, persons[i].value(2));
            QDomElement u = doc.createElement(QStringLiteral("UTILISATEUR"));
            u.setAttribute(QStringLiteral("NOM_COMPLET"), persons[i][0] + u'*' + persons[i][1]);
            for (int c : {0, 1, 2}) {
                QDomElement e = doc.createElement(QStringLiteral("Col%1").arg(c));
                e.appendChild(doc.createTextNode(persons[i].value(c)));
                u.appendChild(e);
            }
            root.appendChild(u);
        }
    }
    void setAccount(int port)
    {
        const QString o = QStringLiteral("Options");
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_smtp"), QStringLiteral("127.0.0.1"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_port"), QString::number(port));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_exp"), QStringLiteral("ecole@example.org"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_username"), QStringLiteral("Secrétariat"));
    }
    QString makeFile(const QString &name, qint64 size)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size);
        return f.fileName();
    }
    static void deferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir dir;
    QString savedIni;
    QDomDocument doc;
    FlexGridModel grid;
    SilentProgressWindow wait;
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
};

} // namespace

TEST_F(EmailDialog, LoadListsTheFreeColumnsSenderAndEveryPersonTickedInOrder)
{
    setAccount(25);
    setPersons({{"martin", "Zoé"}, {"Durand", "Paul"}, {"Martin", "Anne"}, {"ávila", "Luc"}});
    QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Diffuser par email des visageries PDF"));
    EXPECT_EQ(dlg->txtFROM->text(), QStringLiteral("Secrétariat <ecole@example.org>"));
    EXPECT_FALSE(dlg->txtFROM->isEnabled());
    ASSERT_EQ(dlg->cboCol_EMail->count(), 5);
    EXPECT_EQ(dlg->cboCol_EMail->itemText(2), QStringLiteral("Service"));
    // "7" is beyond the five free columns: the first is chosen and written back.
    EXPECT_EQ(dlg->cboCol_EMail->currentIndex(), 0);
    EXPECT_EQ(readXml(doc, QStringLiteral("EMAIL_colonne")), QStringLiteral("0"));
    dlg->cboCol_EMail->setCurrentIndex(3);
    EXPECT_EQ(readXml(doc, QStringLiteral("EMAIL_colonne")), QStringLiteral("3"));

    const FlexGridModel &g = *dlg->grille();
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Nom et prénom"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("A cocher ou non"));
    QStringList shown;
    for (int r = 1; r < g.Rows(); ++r) {
        shown << g.TextMatrix(r, 0);
        EXPECT_EQ(g.TextMatrix(r, 1), QStringLiteral("þ"));
    }
    EXPECT_EQ(shown, (QStringList{"Durand" + nbsp + "Paul", "Martin" + nbsp + "Anne", "martin" + nbsp + "Zoé",
                                  QStringLiteral("ávila") + nbsp + "Luc"}));
    EXPECT_EQ(dlg->recipients()[2].cells.mid(0, 2), (QStringList{"martin", QStringLiteral("Zoé")})); // the row's own cells
    EXPECT_EQ(dlg->txtSubject->text(), QStringLiteral("Visagerie"));
    EXPECT_EQ(dlg->txtBODY->toPlainText(), QStringLiteral("Bonjour,\n"));
    EXPECT_FALSE(dlg->lstFilesAttach->isVisibleTo(dlg));
    EXPECT_EQ(dlg->HfgdSelect->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Ticks: the title row and the name column do not toggle.
    dlg->HfgdSelect_MouseDown(Qt::LeftButton, 2, 1);
    dlg->HfgdSelect_MouseDown(Qt::LeftButton, 0, 1);
    dlg->HfgdSelect_MouseDown(Qt::LeftButton, 3, 0);
    dlg->HfgdSelect_MouseDown(Qt::RightButton, 3, 1);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("q"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("A cocher ou non"));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("þ"));
    dlg->cmdCoche_Click(1);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("q"));
    dlg->cmdCoche_Click(0);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("þ"));
    delete dlg;
}

TEST_F(EmailDialog, ManyPersonsGiveTheChecklistAScrollBar)
{
    QList<QStringList> persons;
    for (int i = 0; i < 18; ++i)
        persons.append({QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')), "P"});
    setPersons(persons);
    frmDiffEMAIL dlg(doc, grid);
    EXPECT_EQ(dlg.grille()->Rows(), 19);
    EXPECT_EQ(dlg.HfgdSelect->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(EmailDialog, AttachmentsCountSizeAndRemoval)
{
    setPersons({{"Martin", "Anne"}});
    frmDiffEMAIL dlg(doc, grid);
    dlg.show();
    const QString big = makeFile(QStringLiteral("Visagerie.pdf"), 2000000);
    const QString small = makeFile(QStringLiteral("Cartes.pdf"), 300000);

    dialogs.queueCancel();
    dlg.tlbEMAIL_ButtonClick(3);
    EXPECT_TRUE(dlg.piecesJointes().isEmpty());
    EXPECT_FALSE(dlg.lstFilesAttach->isVisible());
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(dialogs.requests()[0].filter.contains(QStringLiteral("*.pdf")));

    dialogs.queueFile(big);
    dlg.tlbEMAIL_ButtonClick(3);
    EXPECT_EQ(dlg.lblFilesAttach->text(), QStringLiteral("1 pièce jointe"));
    EXPECT_EQ(dlg.lblSizeFileAttach->text(), QStringLiteral("1,9 Mo"));
    EXPECT_TRUE(dlg.lstFilesAttach->isVisible());
    EXPECT_EQ(dlg.lstFilesAttach->item(0)->text(), QStringLiteral("Visagerie.pdf"));

    dialogs.queueFile(small);
    dlg.tlbEMAIL_ButtonClick(3);
    EXPECT_EQ(dlg.lblFilesAttach->text(), QStringLiteral("2 pièces jointes"));
    EXPECT_EQ(dlg.lblSizeFileAttach->text(), QStringLiteral("2,2 Mo"));
    EXPECT_EQ(dlg.piecesJointes(), (QStringList{big, small}));

    dlg.lstFilesAttach_KeyDown(Qt::Key_Delete); // nothing selected
    EXPECT_EQ(dlg.piecesJointes().size(), 2);
    dlg.lstFilesAttach->item(0)->setSelected(true);
    dlg.lstFilesAttach_KeyDown(Qt::Key_Delete);
    EXPECT_EQ(dlg.piecesJointes(), QStringList{small});
    EXPECT_EQ(dlg.lblFilesAttach->text(), QStringLiteral("1 pièce jointe"));
    EXPECT_EQ(dlg.lblSizeFileAttach->text(), QStringLiteral("293 Ko"));
    dlg.lstFilesAttach->item(0)->setSelected(true);
    dlg.lstFilesAttach_KeyDown(Qt::Key_Delete);
    EXPECT_TRUE(dlg.piecesJointes().isEmpty());
    for (QWidget *w : {static_cast<QWidget *>(dlg.lblFilesAttach), static_cast<QWidget *>(dlg.lstFilesAttach),
                       static_cast<QWidget *>(dlg.lblSizeFileAttach), static_cast<QWidget *>(dlg.imgFilesAttach),
                       static_cast<QWidget *>(dlg.imgWeight)})
        EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(EmailDialog, SendOutcomes)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    ::testsupport::SmtpTestServer::Options o;
    o.rejected = {QStringLiteral("refuse@example.org"), QStringLiteral("refuse2@example.org")};
    ::testsupport::SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(o, &error)) << error.toStdString();
    setPersons({{"Martin", "Anne", "anne@example.org" + nbsp + "anne2@example.org"},
                {"Durand", "Paul", ""},
                {"Petit", "Léa", "refuse@example.org" + nbsp + "refuse2@example.org"}});
    QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
    dlg->show();
    const QString kTitle = QStringLiteral("OMBRIX - Envoi message");

    // Nobody ticked.
    dlg->cmdCoche_Click(1);
    dlg->tlbEMAIL_ButtonClick(1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Aucune personne n'a été sélectionnée."));
    EXPECT_EQ(boxes.boxes()[0].title, kTitle);
    EXPECT_TRUE(dlg->isVisible());

    // No server in the settings: the settings box, the dialog back with its contents.
    boxes.clear();
    dlg->cmdCoche_Click(0);
    dlg->txtSubject->setText(QStringLiteral("Sujet gardé"));
    dlg->tlbEMAIL_ButtonClick(1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("Cause : L'adresse du serveur SMTP")));
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->txtSubject->text(), QStringLiteral("Sujet gardé"));

    // Ticked persons without an address in the chosen column.
    setAccount(server.port());
    boxes.clear();
    dlg->cmdCoche_Click(1);
    dlg->HfgdSelect_MouseDown(Qt::LeftButton, 1, 1); // Durand Paul, first in order
    dlg->tlbEMAIL_ButtonClick(1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Aucun message n'a été envoyé : les personnes cochées n'ont pas "
                                                    "d'adresse dans la colonne choisie."));
    EXPECT_EQ(boxes.boxes()[0].title, kTitle);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(server.messages().isEmpty());

    // Two failing addresses: one box, no success, the dialog back.
    boxes.clear();
    dlg->cmdCoche_Click(0);
    dlg->tlbEMAIL_ButtonClick(1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Erreur dans l'envoi par email : ")));
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(server.messages().size(), 2); // Anne's two addresses went

    // Success: the box, then the dialog is unloaded.
    boxes.clear();
    dlg->cmdCoche_Click(1);
    dlg->HfgdSelect_MouseDown(Qt::LeftButton, 2, 1); // Martin Anne
    const QString pdf = makeFile(QStringLiteral("Visagerie.pdf"), 1000);
    dialogs.queueFile(pdf);
    dlg->tlbEMAIL_ButtonClick(3);
    dlg->tlbEMAIL_ButtonClick(1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Message envoyé correctement."));
    deferredDeletes();
    EXPECT_TRUE(dlg.isNull());
    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[3]["subject"].toString(), QStringLiteral("Sujet gardé"));
    EXPECT_EQ(got[3]["attachments"].toArray().size(), 1);
    delete dlg;
}

// Two pupils of one name and first name in two classes, as a class list appended to the board by an
// import holds them, the grid in its own order (the second record shown first): the list shows both,
// and each is mailed at its own address.
TEST_F(EmailDialog, TwoPupilsOfOneNameAreMailedAtTheirOwnAddresses)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    ::testsupport::SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start({}, &error)) << error.toStdString();
    setAccount(server.port());
    setPersons({{"Martin", QStringLiteral("Léa"), "lea.6b@example.org"},
                {"Bernard", QStringLiteral("Zoé"), "zoe@example.org"},
                {"Martin", QStringLiteral("Léa"), "lea.5a@example.org"}});
    for (int c = 0; c < 3; ++c) { // the grid sorted otherwise than the board file
        const QString first = grid.TextMatrix(1, c);
        grid.setTextMatrix(1, c, grid.TextMatrix(3, c));
        grid.setTextMatrix(3, c, first);
    }
    QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
    dlg->show();
    ASSERT_EQ(dlg->grille()->Rows(), 4);
    EXPECT_EQ(dlg->grille()->TextMatrix(2, 0), "Martin" + nbsp + QStringLiteral("Léa"));
    EXPECT_EQ(dlg->grille()->TextMatrix(3, 0), "Martin" + nbsp + QStringLiteral("Léa"));
    dlg->txtSubject->setText(QStringLiteral("Sortie"));
    dlg->tlbEMAIL_ButtonClick(1); // every person ticked
    QStringList to;
    for (const QJsonObject &m : server.messages())
        to << m["rcpt_tos"].toArray()[0].toString();
    to.sort();
    EXPECT_EQ(to, (QStringList{"lea.5a@example.org", "lea.6b@example.org", "zoe@example.org"}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Message envoyé correctement."));
    deferredDeletes();
    delete dlg;
}

// A settings file restored from a copy holds a login and a password, "SSL requis" unticked. A server
// that offers no STARTTLS gets neither: the send stops at its first message with one box that says
// why and what to tick, and the window comes back. A server that offers STARTTLS gets the login and
// every message over TLS.
TEST_F(EmailDialog, APasswordNeverCrossesWithoutTlsAndStartTlsIsTakenWhenOffered)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    setPersons({{"Martin", QStringLiteral("Léa"), "lea@example.org"}, {"Bernard", QStringLiteral("Zoé"), "zoe@example.org"}});
    const auto account = [this](int port) {
        setAccount(port);
        const QString o = QStringLiteral("Options");
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_Auth"), QStringLiteral("1"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_Login"), QStringLiteral("secretariat"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_Password"), QStringLiteral("mot de passe"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_SSL"), QStringLiteral("0"));
    };

    ::testsupport::SmtpTestServer clear;
    QString error;
    ASSERT_TRUE(clear.start({}, &error)) << error.toStdString(); // authentication offered in clear, no STARTTLS
    account(clear.port());
    QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
    dlg->show();
    dlg->txtSubject->setText(QStringLiteral("Sortie"));
    dlg->tlbEMAIL_ButtonClick(1); // every person ticked
    EXPECT_TRUE(clear.authentications().isEmpty());
    EXPECT_TRUE(clear.messages().isEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral(
        "Erreur dans l'envoi par email : Le mot de passe n'a pas été envoyé : le serveur SMTP 127.0.0.1:%1 ne propose "
        "pas de connexion chiffrée (STARTTLS)").arg(clear.port())))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("cochez « SSL requis »")));
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->txtSubject->text(), QStringLiteral("Sortie"));

    ::testsupport::SmtpTestServer::Options offered;
    offered.mode = ::testsupport::SmtpTestServer::StartTlsOffered;
    ::testsupport::SmtpTestServer tls;
    ASSERT_TRUE(tls.start(offered, &error)) << error.toStdString();
    mail::setDefaultCaFile(tls.caFile()); // the test's own authority, trusted as a real server's would be
    const auto trustBack = qScopeGuard([] { mail::setDefaultCaFile(QString()); });
    account(tls.port());
    boxes.clear();
    dlg->tlbEMAIL_ButtonClick(1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Message envoyé correctement."));
    const QList<QJsonObject> got = tls.messages();
    ASSERT_EQ(got.size(), 2);
    for (const QJsonObject &m : got)
        EXPECT_TRUE(m["tls"].toBool());
    const QList<QJsonObject> auth = tls.authentications();
    ASSERT_EQ(auth.size(), 2);
    for (const QJsonObject &a : auth) {
        EXPECT_TRUE(a["tls"].toBool());
        EXPECT_EQ(a["password"].toString(), QStringLiteral("mot de passe"));
    }
    deferredDeletes();
    delete dlg;
}

// "Le serveur nécessite une authentification" unticked after a login and a password were typed: the
// settings file still holds both, and neither is used, with or without STARTTLS on the server.
TEST_F(EmailDialog, WithTheAuthenticationBoxUntickedNoLoginIsUsed)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    setPersons({{"Martin", QStringLiteral("Léa"), "lea@example.org"}, {"Bernard", QStringLiteral("Zoé"), "zoe@example.org"}});
    struct Case {
        const char *what;
        ::testsupport::SmtpTestServer::Mode mode;
        bool tls; // the messages went over TLS
    };
    const Case cases[] = {
        {"a server without STARTTLS", ::testsupport::SmtpTestServer::Plain, false},
        {"a server that offers STARTTLS", ::testsupport::SmtpTestServer::StartTlsOffered, true},
    };
    const auto trustBack = qScopeGuard([] { mail::setDefaultCaFile(QString()); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ::testsupport::SmtpTestServer server;
        ::testsupport::SmtpTestServer::Options options;
        options.mode = c.mode;
        QString error;
        ASSERT_TRUE(server.start(options, &error)) << error.toStdString();
        mail::setDefaultCaFile(server.caFile());
        setAccount(server.port());
        const QString o = QStringLiteral("Options");
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_Auth"), QStringLiteral("0"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_Login"), QStringLiteral("secretariat"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_Password"), QStringLiteral("mot de passe"));
        EcrireINI(appState().Chemin_INI, o, QStringLiteral("EMAIL_SSL"), QStringLiteral("0"));
        boxes.clear();
        QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
        dlg->show();
        dlg->txtSubject->setText(QStringLiteral("Sortie"));
        dlg->tlbEMAIL_ButtonClick(1); // every person ticked
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Message envoyé correctement."));
        const QList<QJsonObject> got = server.messages();
        ASSERT_EQ(got.size(), 2);
        for (const QJsonObject &m : got) {
            EXPECT_EQ(m["tls"].toBool(), c.tls);
            EXPECT_FALSE(m["authenticated"].toBool());
        }
        EXPECT_TRUE(server.authentications().isEmpty());
        deferredDeletes();
        delete dlg;
    }
}

// A send to many persons tells a screen reader little as it goes (its bar at each tenth at most, its
// text a few times a second at most, not twice per message), so that the reader is up to date when
// the end box comes and hears it whole.
TEST_F(EmailDialog, ASendTellsAScreenReaderItsProgressAFewTimesNotPerMessage)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    ::testsupport::SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(::testsupport::SmtpTestServer::Options{}, &error)) << error.toStdString();
    setAccount(server.port());
    QList<QStringList> persons;
    for (int i = 0; i < 40; ++i)
        persons.append({QStringLiteral("Nom%1").arg(i), QStringLiteral("Anne"), QStringLiteral("p%1@example.org").arg(i)});
    setPersons(persons);
    FrmWait live;
    setProgressWindow(&live);
    QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
    dlg->show();
    dlg->cmdCoche_Click(0); // every person ticked
    QApplication::processEvents();
    test::ScreenReaderEvents heard;
    dlg->tlbEMAIL_ButtonClick(1);
    setProgressWindow(&wait);
    ASSERT_EQ(boxes.boxes().size(), 1);
    ASSERT_EQ(server.messages().size(), 40) << qPrintable(boxes.boxes()[0].text);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Message envoyé correctement."));
    int values = 0, texts = 0;
    for (const test::HeardEvent &e : heard.events) {
        values += e.type == QAccessible::ValueChanged && e.object == static_cast<QObject *>(live.pgbWait());
        texts += e.type == QAccessible::NameChanged && e.object == static_cast<QObject *>(live.lblInfo());
    }
    EXPECT_EQ(values, 0) << "the bar's share is said in words by the progress window alone";
    EXPECT_LT(texts, 20) << "texts told for 40 messages";
    deferredDeletes();
    delete dlg;
}

// The window opens on the address column box, never on "Envoyer": an Enter pressed at once mails
// nobody. Typing a subject and pressing Enter, as one does in a box, must not mail the ticked persons
// either: Enter in the subject goes on to the message, in the list and the column box it does
// nothing. Mail leaves by "Envoyer" alone, reached by Tab, Enter or Space on it as a click.
TEST_F(EmailDialog, OnlyEnvoyerSendsFromTheKeyboard)
{
    if (!::testsupport::SmtpTestServer::available())
        GTEST_SKIP() << "python3-aiosmtpd is not installed";
    KeyboardAccess::install(); // as the main window does at start-up
    ::testsupport::SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start({}, &error)) << error.toStdString();
    setAccount(server.port());
    setPersons({{"Martin", "Anne", "anne@example.org"}, {"Durand", "Paul", "paul@example.org"},
                {"Petit", "Léa", "lea@example.org"}});
    int expected = 0;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        boxes.clear();
        QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
        dlg->show();
        dlg->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), dlg->cboCol_EMail);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(server.messages().size(), expected);
        dlg->txtSubject->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dlg->txtSubject, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dlg->txtSubject, QStringLiteral("Sortie du 12 mai"));
        QTest::keyClick(dlg->txtSubject, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), dlg->txtBODY);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rendez-vous devant la porte."));
        for (QWidget *w : {static_cast<QWidget *>(dlg->HfgdSelect), static_cast<QWidget *>(dlg->cboCol_EMail),
                           static_cast<QWidget *>(dlg->txtSubject)}) {
            w->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QApplication::processEvents();
        EXPECT_EQ(server.messages().size(), expected);
        EXPECT_TRUE(boxes.boxes().isEmpty());
        ASSERT_TRUE(dlg);
        EXPECT_TRUE(dlg->isVisible());

        QWidget *envoyer = dlg->findChild<QWidget *>(QStringLiteral("Envoyer"));
        ASSERT_NE(envoyer, nullptr);
        dlg->txtBODY->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20 && QApplication::focusWidget() != envoyer; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), envoyer);
        QTest::keyClick(envoyer, key);
        QApplication::processEvents();
        expected += 3;
        const QList<QJsonObject> got = server.messages();
        ASSERT_EQ(got.size(), expected);
        EXPECT_EQ(got.last()["subject"].toString(), QStringLiteral("Sortie du 12 mai"));
        EXPECT_EQ(got.last()["body"].toString().trimmed(), QStringLiteral("Bonjour,\nRendez-vous devant la porte."));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Message envoyé correctement."));
        deferredDeletes();
        EXPECT_TRUE(dlg.isNull());
        delete dlg;
    }
}

TEST_F(EmailDialog, F1HidesTheDialogWithoutUnloadingIt)
{
    setPersons({{"Martin", "Anne"}});
    QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
    dlg->show();
    dlg->Form_KeyDown(Qt::Key_F1);
    deferredDeletes();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->isVisible());
    dlg->reject(); // the close box unloads it
    deferredDeletes();
    EXPECT_TRUE(dlg.isNull());
}

TEST_F(EmailDialog, FitsASmallScreenWithItsTextsWhole)
{
    setPersons({{"Martin", "Anne"}});
    frmDiffEMAIL dlg(doc, grid);
    dlg.show();
    QApplication::processEvents();
    EXPECT_LE(dlg.width(), test::smallScreen().width());
    EXPECT_LE(dlg.height(), test::smallScreen().height());
    EXPECT_TRUE(test::cutTexts(&dlg).isEmpty()) << test::cutTexts(&dlg).join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(test::overlaps(&dlg).isEmpty()) << test::overlaps(&dlg).join(QStringLiteral("; ")).toStdString();
}

// A board whose mailing settings hold only the column: the opening adds the rest with a new board's
// values and saves the board once; the next opening finds everything and does not save.
TEST_F(EmailDialog, OpeningCompletesTheMailingSettingsAndSavesOnlyWhenItAddedSome)
{
    setPersons({{"Martin", "Anne", "anne@example.org"}});
    int saves = 0;
    const frmDiffEMAIL::MailBoard board{dir.path() + u'/', [&saves] { ++saves; }};
    {
        frmDiffEMAIL dlg(doc, grid, nullptr, board);
        EXPECT_EQ(saves, 1);
    }
    EXPECT_EQ(readXml(doc, QStringLiteral("EMAIL_title")), QStringLiteral("Visagerie"));
    EXPECT_EQ(xmlCount(doc, QStringLiteral("EMAIL_body")), 1);
    {
        frmDiffEMAIL dlg(doc, grid, nullptr, board);
        EXPECT_EQ(saves, 1);
    }
}

// An error thrown out of the sending run (here by a box the run shows) ends the run's hold on the
// window: it is back with its contents, not sending, and closes again.
TEST_F(EmailDialog, AnErrorThrownWhileSendingLeavesTheWindowClosable)
{
    setPersons({{"Martin", "Anne", "anne@example.org"}});
    QPointer<frmDiffEMAIL> dlg = new frmDiffEMAIL(doc, grid);
    dlg->show();
    dlg->txtSubject->setText(QStringLiteral("Sujet gardé"));
    // No server in the settings: the run shows its settings box, which throws.
    const MsgBoxHandler previous = setMsgBoxHandler([](const QString &, int, const QString &) -> int {
        throw std::runtime_error("boîte en panne");
    });
    EXPECT_THROW(dlg->tlbEMAIL_ButtonClick(1), std::runtime_error);
    setMsgBoxHandler(previous);
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->sendingUnderWay());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->txtSubject->text(), QStringLiteral("Sujet gardé"));
    EXPECT_TRUE(dlg->close());
    deferredDeletes();
    EXPECT_TRUE(dlg.isNull());
    delete dlg;
}
