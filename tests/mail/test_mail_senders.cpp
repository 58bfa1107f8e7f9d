// The two senders against a loopback SMTP server: the PDF mailing of one person and the e-mail
// dialog's run over its checklist.
#include "MailTest.h"
#include "WindowTurns.h"

#include "platform/grid/FlexGrid.h"
#include "platform/xml/Win1252.h"
#include "mail/MailSenders.h"

#include <QRegularExpression>

#include <functional>
#include <utility>

using namespace ombrix;
using namespace ombrix::mail;
using namespace mailtest;

namespace {

// Character 160 does two jobs in these tests: it joins the two names in the label of a checklist
// row, and it separates the addresses held in one cell.
const QString nbsp = QString(Win1252::chr(160));

// Grid rows: 0 titles, then Nom, Prénom, col 2, col 3, photo, sort key, col 6.
void fillGrid(FlexGridModel &g, const QList<QStringList> &rows)
{
    // Seven columns, so that column 6 exists: it is the last one an address can be read from (see
    // `addressColumn` below).
    g.setCols(7);
    // One row more than there are persons, since row 0 is kept for the titles. Person r lands in
    // row r + 1, which is why the tests pass row 1 for their first person.
    g.setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setTextMatrix(r + 1, c, rows[r][c]);
}

// The checklist's rows of these persons (cells as `fillGrid` takes them), all ticked.
QVector<RecipientRow> rowsOf(const QList<QStringList> &persons)
{
    // Each person needs at least two cells, as p[0] and p[1] are read unchecked for the label. The
    // whole list is kept as the row's cells, so a cell has the same index here as its column in
    // the grid: cells[2] is the address read for column choice 0.
    QVector<RecipientRow> rows;
    for (const QStringList &p : persons)
        rows.append({p[0] + nbsp + p[1], true, p});
    return rows;
}

class PdfMailing : public MailTest {
protected:
    // The blanks around the subject and the text are deliberate: the subject is expected back as
    // "Visagerie 2026", without them. Tests that leave the tab as it is get no date in the subject
    // and the addresses of column 2.
    PdfMailTab tab{0, QStringLiteral("  Visagerie 2026  "), QStringLiteral("  Bonjour,\r\nvoici le visagerie.  "), 0};
    FlexGridModel grid;
};

// Adds no state to MailTest: this sender takes its rows as an argument, so each test builds its
// own list with `rowsOf`.
class RecipientMailing : public MailTest {};

} // namespace

TEST_F(PdfMailing, EachAddressOfThePersonGetsOneMessageWithTheSameSubjectBodyAndFile)
{
    startServer();
    QFile pdf(files.filePath(QStringLiteral("visagerie.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.3\n%fin\n");
    pdf.close();
    // One cell with two addresses around the separator: the run has to make two messages of it, in
    // the order of the cell.
    fillGrid(grid, {{"Martin", "Anne", "anne@example.org" + nbsp + "anne.martin@example.net", "", "", "", ""}});
    // With 1, the subject gets " - Envoyé le " and the date and time after the tab's own title.
    tab.chkEmail_WithDate = 1;
    bool stop = false;
    EXPECT_EQ(Envoi_Mail_PDF(tab, grid, 1, {pdf.fileName()}, stop, accounts()), 2);
    EXPECT_FALSE(stop);
    EXPECT_TRUE(boxes->boxes().isEmpty());

    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(recipients(got), (QStringList{"anne@example.org", "anne.martin@example.net"}));
    // The time of sending can't be known beforehand, so only its shape is checked. The anchors at
    // both ends make a leftover blank around the title fail the match.
    static const QRegularExpression subject(QStringLiteral(
        "^Visagerie 2026 - Envoyé le \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    for (const QJsonObject &m : got) {
        EXPECT_TRUE(subject.match(m["subject"].toString()).hasMatch()) << m["subject"].toString().toStdString();
        EXPECT_EQ(m["subject"].toString(), got[0]["subject"].toString()); // one time for the person
        // trimmed() removes whatever surrounds the body, so this compares the inner text: the \r\n
        // given in the tab is expected as a single \n.
        EXPECT_EQ(m["body"].toString().trimmed(), QStringLiteral("Bonjour,\nvoici le visagerie."));
        EXPECT_EQ(m["from_display_name"].toString(), QStringLiteral("Secrétariat"));
        // An ASSERT, because the next line takes element 0 of the array.
        ASSERT_EQ(m["attachments"].toArray().size(), 1);
        // The attachment as the server kept it is compared byte for byte with the file on disk, so
        // damage done by encoding it for the transfer would show.
        EXPECT_EQ(fileBytes(m["attachments"].toArray()[0].toObject()["file"].toString()), fileBytes(pdf.fileName()));
    }
    // As many authentications as messages: the second message logs in again rather than reusing
    // the first one's log-in.
    ASSERT_EQ(server.authentications().size(), 2);
    EXPECT_EQ(server.authentications()[0]["password"].toString(), QStringLiteral("mot de passe"));
}

TEST_F(PdfMailing, SubjectWithoutDateAndTheAddressColumnOfTheList)
{
    startServer();
    fillGrid(grid, {{"Martin", "Anne", "col2@example.org", "col3@example.org", "", "", "col6@example.org"}});
    // Each address is named after its column, so the recipient the server saw tells which column
    // was read: choice 0 gives column 2, 1 gives 3 and 2 gives 6.
    const std::pair<int, const char *> columns[] = {{0, "col2@example.org"}, {1, "col3@example.org"}, {2, "col6@example.org"}};
    for (const auto &[index, address] : columns) {
        tab.cboCol_EMail = index;
        bool stop = false;
        EXPECT_EQ(Envoi_Mail_PDF(tab, grid, 1, {}, stop, accounts()), 1);
    }
    const QList<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(recipients(got), (QStringList{"col2@example.org", "col3@example.org", "col6@example.org"}));
    EXPECT_EQ(got[0]["subject"].toString(), QStringLiteral("Visagerie 2026"));
    EXPECT_TRUE(got[0]["attachments"].toArray().isEmpty());
}

TEST_F(PdfMailing, AnEmptyCellSendsNothingAndShowsNothing)
{
    startServer();
    // A cell of blanks counts as no address at all, so there is neither a message nor a box. An
    // empty piece between two separators is treated differently: it is a failing address with its
    // own box, as the next test shows.
    fillGrid(grid, {{"Martin", "Anne", "   ", "", "", "", ""}});
    bool stop = false;
    EXPECT_EQ(Envoi_Mail_PDF(tab, grid, 1, {}, stop, accounts()), 0);
    EXPECT_FALSE(stop);
    EXPECT_TRUE(boxes->boxes().isEmpty());
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_EQ(reads, 1); // the settings were still read and checked
}

TEST_F(PdfMailing, AFailingAddressGetsItsBoxAndTheNextOneIsStillSent)
{
    testsupport::SmtpTestServer::Options o;
    o.rejected = {QStringLiteral("refuse@example.org")};
    startServer(o);
    // Two separators in a row cut the cell into three pieces: the refused address, an empty one
    // and a good one. Hence one message sent and two boxes.
    fillGrid(grid, {{"Martin", "Anne", "refuse@example.org" + nbsp + nbsp + "anne@example.org", "", "", "", ""}});
    bool stop = false;
    EXPECT_EQ(Envoi_Mail_PDF(tab, grid, 1, {}, stop, accounts()), 1);
    // A refusal concerns one address only and leaves `stop` false. It is set for causes that would
    // fail each address alike, such as a missing server name.
    EXPECT_FALSE(stop);
    EXPECT_EQ(recipients(server.messages()), QStringList{"anne@example.org"});
    ASSERT_EQ(boxes->boxes().size(), 2); // the refused address, then the empty one between the separators
    for (const auto &b : boxes->boxes()) {
        EXPECT_EQ(b.title, QStringLiteral("OMBRIX - Problème de connexion"));
        EXPECT_EQ(b.style, vbInformation);
        EXPECT_NE(b.text.indexOf(QStringLiteral("\r\nDescription : ")), -1);
    }
    EXPECT_TRUE(boxes->boxes()[0].text.startsWith(QStringLiteral("Erreur dans l'envoi par email à : refuse@example.org\r\n")));
    // The failed address is empty, so the line break follows the colon and its space directly.
    EXPECT_TRUE(boxes->boxes()[1].text.startsWith(QStringLiteral("Erreur dans l'envoi par email à : \r\n")));
    EXPECT_TRUE(wait.visible); // shown again after the boxes
}

// A server that offers no STARTTLS would get the password in clear: neither sender hands it over,
// and the run stops at its first message with one box, whatever the number of addresses.
TEST_F(RecipientMailing, AServerWithoutStartTlsStopsEitherRunBeforeThePasswordGoes)
{
    startServer();
    testsupport::SmtpTestServer clear;
    QString error;
    ASSERT_TRUE(clear.start({}, &error)) << error.toStdString();
    // Only the port is turned to `clear`, and after startServer(), so the rest of the account
    // stays as the fixture set it up.
    account.port = QString::number(clear.port());

    PdfMailTab tab;
    FlexGridModel grid;
    // Two addresses but one entry expected in tally.failed: the second address isn't tried once
    // the first has set `stop`.
    fillGrid(grid, {{"Martin", "Anne", "anne@example.org" + nbsp + "anne2@example.org", "", "", "", ""}});
    bool stop = false;
    MailTally tally;
    EXPECT_EQ(Envoi_Mail_PDF(tab, grid, 1, {}, stop, accounts(), &tally), 0);
    EXPECT_TRUE(stop);
    ASSERT_EQ(tally.failed.size(), 1);
    EXPECT_EQ(tally.failed[0].address, QStringLiteral("anne@example.org"));
    EXPECT_EQ(tally.failed[0].person, QStringLiteral("Martin Anne"));
    EXPECT_TRUE(tally.failed[0].reason.startsWith(QStringLiteral("Le mot de passe n'a pas été envoyé")));
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("Le mot de passe n'a pas été envoyé")));

    // Emptied between the two runs, so that the count of one box below belongs to the second
    // sender alone.
    boxes->clear();
    const QVector<RecipientRow> rows =
        rowsOf({{"A", "A", "a@example.org", "", "", "", ""}, {"B", "B", "b@example.org", "", "", "", ""}});
    bool failed = false;
    const RecipientRun run = Envoi_Mail_Destinataires(rows, 0, "s", "b", {}, failed, accounts());
    EXPECT_TRUE(failed);
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(run.sent, 0);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("cochez « SSL requis »")));
    // Asked of `clear`, the server the account's port points to, not of the fixture's `server`,
    // which got no connection from these runs.
    EXPECT_TRUE(clear.authentications().isEmpty());
    EXPECT_TRUE(clear.messages().isEmpty());
}

TEST_F(PdfMailing, SettingsThatStopTheRunSetStop)
{
    startServer();
    fillGrid(grid, {{"Martin", "Anne", "anne@example.org", "", "", "", ""}});
    // A case names the setting to spoil by a pointer to member, so that one loop can overwrite a
    // different field of the account each time.
    struct Case {
        const char *what;
        QString MailAccount::*key;
        QString value, cause, title;
    };
    // The titles are compared exactly, and they differ: the missing server name gives "Ombrix",
    // the two other causes "OMBRIX".
    const Case cases[] = {
        {"no server", &MailAccount::smtpHost, "", "Cause : L'adresse du serveur SMTP", "Ombrix - Problème de connexion"},
        {"no sender", &MailAccount::senderAddress, "", "Cause : L'adresse mail de l'expéditeur",
         "OMBRIX - Problème de connexion"},
        {"bad port", &MailAccount::port, "port", "Cause : Le port du serveur SMTP", "OMBRIX - Problème de connexion"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startServer();
        boxes->clear();
        // Written after startServer(), so that the run meets the spoiled value. Each case expects
        // its own cause in a single box.
        account.*c.key = c.value;
        bool stop = false;
        // Shown before each run, so that the check of `visible` below tells whether the run leaves
        // the window on screen after its box.
        wait.show();
        EXPECT_EQ(Envoi_Mail_PDF(tab, grid, 1, {}, stop, accounts()), 0);
        EXPECT_TRUE(stop);
        ASSERT_EQ(boxes->boxes().size(), 1);
        EXPECT_TRUE(boxes->boxes()[0].text.contains(c.cause));
        EXPECT_EQ(boxes->boxes()[0].title, c.title);
        EXPECT_TRUE(wait.visible);
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

TEST_F(RecipientMailing, EachAddressOfATickedRowsOwnCellsGetsOneMessage)
{
    startServer();
    // The two rows named Martin Anne have different addresses: a run that looked persons up by
    // name would send to the wrong cells. Each row has to use its own.
    QVector<RecipientRow> rows = rowsOf({{"Martin", "Anne", "a1@example.org" + nbsp + "a2@example.org", "", "", "", ""},
                                         {"Martin", "Anne", "other.anne@example.org", "", "", "", ""}, // same name
                                         {"Nobody", "Here", "", "", "", "", ""},                       // no address
                                         {"Durand", "Paul", "paul@example.org", "", "", "", ""},
                                         {"Petit", "Léa", "lea@example.org", "", "", "", ""}});
    // `rowsOf` ticks each row, so Durand Paul is unticked afterwards. His address gets nothing,
    // and he isn't counted among those without an address either.
    rows[3].ticked = false;
    QFile att(files.filePath(QStringLiteral("Visagerie.pdf")));
    ASSERT_TRUE(att.open(QIODevice::WriteOnly));
    att.write(QByteArray(5000, 'x'));
    att.close();
    bool failed = false;
    const RecipientRun run = Envoi_Mail_Destinataires(rows, 0, QStringLiteral(" Sujet "),
                                                      QStringLiteral(" Corps "), {att.fileName()}, failed, accounts());
    EXPECT_FALSE(failed);
    // 2 messages for the first row, 1 for its namesake and 1 for Petit Léa make 4. The row without
    // an address and the unticked one add none.
    EXPECT_EQ(run.sent, 4);
    EXPECT_EQ(run.failed, 0);
    // Only the ticked row with an empty cell counts here. It is not a failure: `failed` stays
    // false and no box is shown.
    EXPECT_EQ(run.withoutAddress, 1);
    EXPECT_TRUE(boxes->boxes().isEmpty());
    const QList<QJsonObject> got = server.messages();
    EXPECT_EQ(recipients(got),
              (QStringList{"a1@example.org", "a2@example.org", "other.anne@example.org", "lea@example.org"}));
    EXPECT_EQ(got[0]["subject"].toString(), QStringLiteral("Sujet"));
    EXPECT_EQ(got[0]["body"].toString().trimmed(), QStringLiteral("Corps"));
    EXPECT_EQ(got[3]["attachments"].toArray().size(), 1);
    EXPECT_EQ(wait.unloads, 1);
}

// The progress counts the persons of the checklist: "10/10" for ten, never "10/11"; the bar goes
// from 0 to their count, full on the last one.
TEST_F(RecipientMailing, ProgressCountsThePersonsOfTheChecklist)
{
    startServer();
    QList<QStringList> persons;
    for (int i = 0; i < 10; ++i)
        persons.append({QStringLiteral("Nom%1").arg(i), "P", "", "", "", "", ""}); // no address: nothing is sent
    const QVector<RecipientRow> rows = rowsOf(persons);
    bool failed = false;
    const RecipientRun run = Envoi_Mail_Destinataires(rows, 0, "s", "b", {}, failed, accounts());
    EXPECT_EQ(run.sent, 0);
    EXPECT_FALSE(failed);
    // The counter moves on for persons who get no message too, so it reaches 10/10 although
    // nothing was sent.
    EXPECT_EQ(wait.info, QStringLiteral("Envoi par email du visagerie ...10/10"));
    EXPECT_EQ(wait.min, 0);
    EXPECT_EQ(wait.max, 10);
    EXPECT_EQ(wait.value, 10);
}

// A message's own failure does not stop the run: once it is over, one box names every failed
// message with its person and reason, after the count of those the server accepted.
TEST_F(RecipientMailing, TheRunsFailuresAreNamedInOneBoxAtItsEnd)
{
    testsupport::SmtpTestServer::Options o;
    // The two refused addresses come first in the rows, so the accepted one proves that the run
    // went past both.
    o.rejected = {QStringLiteral("x@example.org"), QStringLiteral("y@example.org")};
    startServer(o);
    const QVector<RecipientRow> rows = rowsOf({{"Martin", "Anne", "x@example.org", "", "", "", ""},
                                               {"Petit", "Léa", "y@example.org", "", "", "", ""},
                                               {"C", "C", "c@example.org", "", "", "", ""}});
    bool failed = false;
    const RecipientRun run = Envoi_Mail_Destinataires(rows, 0, "s", "b", {}, failed, accounts());
    // `failed` says that at least one message failed, not that the run was cut short. It differs
    // in this from the `stop` of Envoi_Mail_PDF, which a refused address leaves false.
    EXPECT_TRUE(failed);
    EXPECT_EQ(run.failed, 2);
    EXPECT_EQ(run.sent, 1); // the run goes on
    ASSERT_EQ(boxes->boxes().size(), 1);
    // The whole text is pinned: singular for 1 accepted message, plural for 2 failed ones, one
    // line per failure in the order of the rows, and no line break after the last.
    EXPECT_EQ(boxes->boxes()[0].text,
              QStringLiteral("Erreur dans l'envoi par email : 1 message accepté par le serveur.\r\n"
                             "2 messages en échec :\r\n"
                             "- x@example.org (Martin Anne) : Le serveur SMTP a refusé le destinataire x@example.org "
                             "(code 550).\r\n"
                             "- y@example.org (Petit Léa) : Le serveur SMTP a refusé le destinataire y@example.org "
                             "(code 550)."));
    EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - Problème de connexion"));
}

// A server that cannot be reached refuses every message the same way: the run stops at its first,
// on one box that says why, and tries no other address.
TEST_F(RecipientMailing, AnUnreachableServerStopsTheRunAtItsFirstMessageWithOneBox)
{
    startServer();
    // Set after startServer(), so that the account points to a port where nothing listens.
    account.port = QString::number(testsupport::SmtpTestServer::closedPort());
    const QVector<RecipientRow> rows =
        rowsOf({{"A", "A", "a@example.org", "", "", "", ""}, {"B", "B", "b@example.org", "", "", "", ""}});
    bool failed = false;
    const RecipientRun run = Envoi_Mail_Destinataires(rows, 0, "s", "b", {}, failed, accounts());
    EXPECT_TRUE(failed);
    // 1 out of two rows: the second address was never tried, so it isn't counted as failed.
    EXPECT_EQ(run.failed, 1);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("La connexion au serveur SMTP")));
}

TEST(MailSizes, KilobytesAndMegabytesWithADecimalComma)
{
    // The argument is already in kilobytes, not bytes. Below 1024 it is shown as it is; from 1024
    // on it is divided by 1024 and given one decimal: 1953 / 1024 = 1.907, shown as 1,9.
    EXPECT_EQ(Taille_Ko_Mo(0), QStringLiteral("0 Ko"));
    EXPECT_EQ(Taille_Ko_Mo(512), QStringLiteral("512 Ko"));
    EXPECT_EQ(Taille_Ko_Mo(1023), QStringLiteral("1023 Ko"));
    EXPECT_EQ(Taille_Ko_Mo(1024), QStringLiteral("1,0 Mo"));
    EXPECT_EQ(Taille_Ko_Mo(1953), QStringLiteral("1,9 Mo"));
    // There is no unit above Mo: 2048 * 1024 Ko stays in megabytes, with no separator between the
    // thousands.
    EXPECT_EQ(Taille_Ko_Mo(2048 * 1024), QStringLiteral("2048,0 Mo"));
    // French takes the singular for 0 as well as for 1; the plural starts at 2.
    EXPECT_EQ(attachmentCountText(0), QStringLiteral("0 pièce jointe"));
    EXPECT_EQ(attachmentCountText(1), QStringLiteral("1 pièce jointe"));
    EXPECT_EQ(attachmentCountText(2), QStringLiteral("2 pièces jointes"));
    EXPECT_EQ(addressColumn(0), 2);
    EXPECT_EQ(addressColumn(1), 3);
    EXPECT_EQ(addressColumn(2), 6);
}

TEST(MailSizes, TotalsRoundHalvesToEven)
{
    QTemporaryDir dir;
    // The lambda returns a value, and ASSERT_TRUE can only be used where the function returns
    // void, hence EXPECT_TRUE here.
    auto make = [&](const QString &name, qint64 size) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Gives the file its size without writing any content; the sizes are all this test needs.
        f.resize(size);
        return f.fileName();
    };
    const QString a = make("a.pdf", 512);  // 0.5 Ko
    const QString b = make("b.pdf", 1536); // 1.5 Ko
    const QString c = make("c.pdf", 2000000);
    // Rounding halves upwards would give 1 here.
    EXPECT_EQ(sizeAfterAdding({a}), 0);         // 0.5 rounds to 0
    EXPECT_EQ(sizeAfterAdding({a, b}), 2);      // 2048 bytes
    // The total is rounded again after each file, so the order of the files can matter: 0.5 gives
    // 0, then 0 + 1.5 gives 2.
    EXPECT_EQ(sizeAfterRemoval({a, b}), 2); // 0 (0.5), then 1.5 -> 2
    // The other way round, 1.5 gives 2, then 2 + 0.5 = 2.5 goes down to the even 2, where rounding
    // halves upwards would give 3.
    EXPECT_EQ(sizeAfterRemoval({b, a}), 2); // 2 (1.5), then 2.5 -> 2
    // 2000000 / 1024 = 1953.125, rounded down.
    EXPECT_EQ(sizeAfterAdding({c}), 1953);
}

// Who gets what is settled when the run starts: what the checklist's rows go through while the
// messages go (an address changed, a row unticked, a row dropped) changes none of the messages, and
// the run counts what was really sent.
TEST_F(RecipientMailing, TheRecipientsAreThoseOfTheChecklistWhenTheRunStarted)
{
    startServer();
    QVector<RecipientRow> rows = rowsOf({{"Martin", "Anne", "anne@example.org", "", "", "", ""},
                                         {"Durand", "Paul", "paul@example.org", "", "", "", ""},
                                         {"Petit", "Léa", "lea@example.org", "", "", "", ""},
                                         {"Moreau", "Luc", "luc@example.org", "", "", "", ""}});
    // The window's turn of the second row: the rows change under the run.
    SilentProgressWindow changing;
    // Empty until the change is assigned below, which is why the callback tests it before the
    // call. `turns` is declared after the objects its callback refers to, so it is destroyed
    // before them.
    std::function<void()> onSecondRow;
    const testsupport::ScopedTurn turns([&] {
        // The progress text tells which row the run has reached. The function is emptied before it
        // is called, so the change happens once even if the window gets several turns on the
        // second row.
        if (changing.info.endsWith(QStringLiteral("...2/4")) && onSecondRow)
            std::exchange(onSecondRow, nullptr)();
    });
    setProgressWindow(&changing);
    bool changed = false;
    onSecondRow = [&] {
        rows[1].cells[2] = QStringLiteral("nouvelle@example.org");
        rows[2].ticked = false;
        // Drops Moreau while his message is still to come: a run reading the caller's list as it
        // went would miss him or reach past its end.
        rows.removeLast();
        changed = true;
    };
    bool failed = false;
    const RecipientRun run = Envoi_Mail_Destinataires(rows, 0, "s", "b", {}, failed, accounts());
    // Guards the test itself: if the progress text never ended in "...2/4", the rows would stay as
    // they were and the checks below would pass without proving anything.
    ASSERT_TRUE(changed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(run.sent, 4);
    EXPECT_EQ(recipients(server.messages()),
              (QStringList{"anne@example.org", "paul@example.org", "lea@example.org", "luc@example.org"}));
}
