// The senders' window answers while a message is transferred. The server holds each message, its
// transfer unfinished, until a file is made anew; a timer of the window's thread makes it, so it can
// only do so while that thread runs its events. A message that the server let go on its own clock
// ("timeout") went while the window did not answer.
#include "AnswerProbe.h"
#include "MailTest.h"

#include "platform/grid/FlexGrid.h"
#include "platform/xml/Win1252.h"
#include "mail/MailSenders.h"

#include <QTimer>

using namespace ombrix;
using namespace ombrix::mail;
using namespace mailtest;

namespace {

const QString nbsp = QString(Win1252::chr(160));

class MailAnswers : public MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        if (IsSkipped())
            return;
        setProgressWindow(&looping);
        release = files.filePath(QStringLiteral("release"));
        testsupport::SmtpTestServer::Options o;
        o.holdFile = release;
        o.holdSeconds = 5;
        startServer(o);
        attachment = files.filePath(QStringLiteral("Visagerie.pdf"));
        QFile f(attachment);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300 * 1024, 'v'));
        f.close();
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!QFile::exists(release)) {
                QFile made(release);
                made.open(QIODevice::WriteOnly);
            }
        });
        timer.start();
    }
    // How the server let each message go, in order.
    QStringList holds() const
    {
        QStringList out;
        for (const QJsonObject &m : server.messages())
            out << m[QStringLiteral("held")].toString();
        return out;
    }

    testsupport::LoopingProgressWindow looping;
    QTimer timer;
    QString release, attachment;
};

} // namespace

TEST_F(MailAnswers, TheDialogsRunAnswersWhileEachMessageIsTransferred)
{
    const QVector<RecipientRow> rows = {
        {"Martin" + nbsp + "Anne", true, {"Martin", "Anne", "anne@example.org"}},
        {"Petit" + nbsp + "Léa", true, {"Petit", "Léa", "lea@example.org"}},
        {"Durand" + nbsp + "Paul", true, {"Durand", "Paul", "paul@example.org"}}};
    bool failed = false;
    const RecipientRun run =
        Envoi_Mail_Destinataires(rows, 0, QStringLiteral("Sujet"), QStringLiteral("Corps"), {attachment}, failed,
                                 accounts());
    EXPECT_FALSE(failed);
    EXPECT_EQ(run.sent, 3);
    EXPECT_EQ(recipients(server.messages()), (QStringList{"anne@example.org", "lea@example.org", "paul@example.org"}));
    EXPECT_EQ(holds().join(u' ').toStdString(), "released released released");
    // The progress window counted the three persons and is gone.
    EXPECT_EQ(looping.info, QStringLiteral("Envoi par email du visagerie ...3/3"));
    EXPECT_EQ(looping.unloads, 1);
    EXPECT_TRUE(boxes->boxes().isEmpty());
}

TEST_F(MailAnswers, ThePdfMailingAnswersWhileEachMessageIsTransferred)
{
    FlexGridModel grid;
    grid.setCols(7);
    grid.setRows(2);
    grid.setTextMatrix(1, 0, QStringLiteral("Martin"));
    grid.setTextMatrix(1, 1, QStringLiteral("Anne"));
    grid.setTextMatrix(1, 2, "anne@example.org" + nbsp + "maison@example.org");
    const PdfMailTab tab{0, QStringLiteral("Visagerie"), QStringLiteral("Bonjour,"), 0};
    bool stop = false;
    MailTally tally;
    EXPECT_EQ(Envoi_Mail_PDF(tab, grid, 1, {attachment}, stop, accounts(), &tally), 2);
    EXPECT_FALSE(stop);
    EXPECT_EQ(tally.accepted, 2);
    EXPECT_EQ(holds().join(u' ').toStdString(), "released released");
}
