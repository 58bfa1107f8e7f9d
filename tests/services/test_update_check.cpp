#include "mainwindow/StartupSteps.h"
#include "services/UpdateCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "HeldHttpAnswer.h"

#include <optional>

using namespace ombrix;

namespace {
const char kVersionPath[] = "/telechargement/ombrix/version_ombrix.txt";

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The check run to its end: the test's thread runs its events until the check tells its text (a
// bound against a hang, not a speed check).
QString fetchVersionText(const QString &programFolder)
{
    QObject context;
    std::optional<QString> text;
    UpdateCheck::fetchVersionText(programFolder, &context, [&text](const QString &t) { text = t; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return text.has_value(); }, 60000)) << "the check never ended";
    return text.value_or(QString());
}

bool Telecharger_Fichier(const QString &address, const QString &path, int timeoutMs)
{
    QObject context;
    std::optional<bool> written;
    UpdateCheck::Telecharger_Fichier(address, path, &context, [&written](bool w) { written = w; }, timeoutMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return written.has_value(); }, 60000)) << "the download never ended";
    return written.value_or(false);
}

// A web server of the maker's kind: python's http.server over a folder, on 127.0.0.1.
class VersionServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = freePort();
        ASSERT_NE(port, 0);
        server.setWorkingDirectory(site.path());
        server.setProgram(QStringLiteral("/usr/bin/python3"));
        server.setArguments({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                             QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QString::number(port)});
        server.start();
        ASSERT_TRUE(server.waitForStarted(5000));
        const bool up = QTest::qWaitFor([&] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            return s.waitForConnected(100);
        }, 10000);
        ASSERT_TRUE(up);
        server.readAllStandardError(); // the probe connections are not requests
        qputenv("OMBRIX_UPDATE_SERVER", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
        marker = program.path() + QStringLiteral("/Delete_Me.txt");
    }
    void TearDown() override
    {
        stopServer();
        qunsetenv("OMBRIX_UPDATE_SERVER");
    }
    void stopServer()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
    }
    // What the server logged as requests since the last call.
    QString requests()
    {
        QTest::qWait(0);
        server.waitForReadyRead(200);
        return QString::fromUtf8(server.readAllStandardError());
    }

    QTemporaryDir site;
    QTemporaryDir program;
    QProcess server;
    quint16 port = 0;
    QString marker;
};
} // namespace

TEST_F(VersionServer, AnnouncesOnlyANewerVersionByMajorThenMinor)
{
    struct Case {
        QByteArray file;
        QString announced; // empty: no message
    } cases[] = {
        {"version=11.1", QStringLiteral("11.1")},
        {"version=11.1\r\n", QStringLiteral("11.1")},
        {"version=12", QStringLiteral("12")},
        {"version=11.10\n", QStringLiteral("11.10")},
        {"version=11.0", QString()},
        {"version=9.9", QString()},
        {"version=13 <i>beta</i>", QStringLiteral("13 <i>beta</i>")}, // shown as typed by the box
        {"version=<b>13</b>", QString()},                               // no leading digits: 0
        // A server's escape sequences and bidirectional controls never reach the box.
        {"version=13\xe2\x80\xae.1\x1b[2J", QStringLiteral("13.1[2J")},
        {"version=\xe2\x80\x8f" "12\xe2\x81\xa6\xc2\x9b", QStringLiteral("12")},
    };
    for (const Case &c : cases) {
        writeFile(site.path() + kVersionPath, c.file);
        writeFile(marker, "ancien");
        const QString text = fetchVersionText(program.path());
        EXPECT_EQ(text.toUtf8(), c.file);
        EXPECT_EQ(readFile(marker), c.file); // the marker now holds the version file
        const QString message = Startup::newVersionMessage(QStringLiteral("11.0"), text, QStringLiteral("https://s/"));
        if (c.announced.isEmpty())
            EXPECT_TRUE(message.isEmpty()) << c.file.constData();
        else
            EXPECT_EQ(message, QString::fromUtf8("La version ") + c.announced +
                                   QString::fromUtf8(" de OMBRIX est téléchargeable sur\nhttps://s/"));
    }
    EXPECT_TRUE(requests().contains(QLatin1String(kVersionPath)));
}

TEST_F(VersionServer, WithoutTheMarkerTheServerIsNeverAsked)
{
    writeFile(site.path() + kVersionPath, "version=11.1");
    EXPECT_TRUE(fetchVersionText(program.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(VersionServer, AFailedDownloadLeavesTheMarkerAsItWas)
{
    writeFile(marker, "version=10.0");
    // No version file on the server: its error page is not taken for one.
    EXPECT_TRUE(fetchVersionText(program.path()).isEmpty());
    EXPECT_EQ(readFile(marker), QByteArray("version=10.0"));

    // Server gone: the check ends quickly, nothing read, the marker untouched.
    writeFile(site.path() + kVersionPath, "version=11.1");
    stopServer();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(fetchVersionText(program.path()).isEmpty());
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(readFile(marker), QByteArray("version=10.0"));

    // A server that accepts but never answers is given up after the time allowed.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    clock.restart();
    EXPECT_FALSE(Telecharger_Fichier(
        QStringLiteral("http://127.0.0.1:%1%2").arg(silent.serverPort()).arg(QLatin1String(kVersionPath)), marker, 300));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(readFile(marker), QByteArray("version=10.0"));
}

TEST_F(VersionServer, AVersionFileLongerThanTheCapIsRefusedWhole)
{
    // Announced by its length: refused, the marker untouched; a file of exactly the cap is taken.
    const qint64 cap = UpdateCheck::kMaxVersionFileBytes;
    QByteArray big = "version=12.0\n" + QByteArray(cap, 'x');
    writeFile(site.path() + kVersionPath, big);
    writeFile(marker, "version=10.0");
    EXPECT_TRUE(fetchVersionText(program.path()).isEmpty());
    EXPECT_EQ(readFile(marker), QByteArray("version=10.0"));
    big.truncate(cap);
    writeFile(site.path() + kVersionPath, big);
    EXPECT_EQ(fetchVersionText(program.path()).toUtf8(), big);

    // Sent without a length and without end: given up once past the cap, long before the time.
    QTcpServer endless;
    ASSERT_TRUE(endless.listen(QHostAddress::LocalHost, 0));
    qint64 sent = 0;
    QObject::connect(&endless, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = endless.nextPendingConnection();
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nversion=12.0\n");
        auto more = [s, &sent] {
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 65536 && sent < 64 * cap) {
                s->write(QByteArray(4096, 'y'));
                sent += 4096;
            }
        };
        QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
        more();
    });
    writeFile(marker, "version=10.0");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Telecharger_Fichier(
        QStringLiteral("http://127.0.0.1:%1%2").arg(endless.serverPort()).arg(QLatin1String(kVersionPath)), marker, 20000));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_LT(sent, 64 * cap) << "the download went on past the cap";
    EXPECT_EQ(readFile(marker), QByteArray("version=10.0"));

    // A marker file longer than the cap is not read into memory.
    writeFile(marker, QByteArray(cap + 1, '9'));
    EXPECT_TRUE(UpdateCheck::readVersionFile(marker).isEmpty());
    writeFile(marker, "version=11.5\r\n");
    EXPECT_EQ(UpdateCheck::readVersionFile(marker), QStringLiteral("version=11.5\r\n"));
}

TEST(UpdateCheck, ServerAddressFromTheEnvironment)
{
    qputenv("OMBRIX_UPDATE_SERVER", "http://127.0.0.1:8123/");
    EXPECT_EQ(UpdateCheck::versionFileAddress(), QStringLiteral("http://127.0.0.1:8123/telechargement/ombrix/version_ombrix.txt"));
    qunsetenv("OMBRIX_UPDATE_SERVER");
    EXPECT_TRUE(UpdateCheck::versionFileAddress().endsWith(QStringLiteral("/telechargement/ombrix/version_ombrix.txt")));
    EXPECT_TRUE(UpdateCheck::versionFileAddress().startsWith(QStringLiteral("http://")));
}

// The check never holds the caller: it returns at once, the caller's events run while the server has
// not answered (a timer fires, a request served by this very thread comes in), and the text comes
// with the answer. A check whose caller goes first tells nothing and writes nothing.
TEST(UpdateCheck, TheCallerRunsItsEventsWhileTheServerHasNotAnswered)
{
    QTemporaryDir program;
    const QString marker = program.path() + QStringLiteral("/Delete_Me.txt");
    for (const bool callerStays : {true, false}) {
        SCOPED_TRACE(callerStays ? "the caller stays" : "the caller goes");
        test::HeldHttpAnswer server;
        qputenv("OMBRIX_UPDATE_SERVER", server.address().toUtf8());
        writeFile(marker, "ancien");
        auto context = std::make_unique<QObject>();
        std::optional<QString> text;
        UpdateCheck::fetchVersionText(program.path(), context.get(), [&text](const QString &t) { text = t; });
        EXPECT_FALSE(text.has_value()) << "told from inside the call";
        bool timerRan = false;
        QTimer::singleShot(0, [&timerRan] { timerRan = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan && server.asked(); }, 30000));
        EXPECT_TRUE(server.requests().contains(kVersionPath));
        EXPECT_FALSE(text.has_value()) << "no answer yet";
        if (!callerStays)
            context.reset();
        server.answer("version=12.3\n");
        if (callerStays) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return text.has_value(); }, 30000));
            EXPECT_EQ(text.value_or(QString()), QStringLiteral("version=12.3\n"));
            EXPECT_EQ(readFile(marker), QByteArray("version=12.3\n"));
        } else {
            QTest::qWait(300);
            EXPECT_FALSE(text.has_value());
            EXPECT_EQ(readFile(marker), QByteArray("ancien"));
        }
    }
    qunsetenv("OMBRIX_UPDATE_SERVER");
}
