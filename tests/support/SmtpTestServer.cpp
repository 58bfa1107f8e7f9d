/*
 * Runs a Python mail server as a child process and reads back what it received. The two sides
 * share a temporary folder and one line of standard output: the child announces its port there,
 * then leaves its records as files in the folder. Starting ends any earlier child, makes a
 * certificate if the mode needs one, clears the old records and waits for the announcement. The
 * reading methods go back to the disk at each call, so they work while the child runs and after it
 * stops, until the next start clears the records.
 */
#include "SmtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>

namespace testsupport {

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");

// A file that can't be opened or parsed gives an empty object, so `messages()` still counts an
// entry for it.
QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

SmtpTestServer::~SmtpTestServer() { stop(); }

bool SmtpTestServer::available()
{
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    // A program that can't be launched makes the wait return false, so a missing interpreter reads
    // as unavailable.
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

QString SmtpTestServer::caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

bool SmtpTestServer::makeCertificate(QString *error)
{
    QProcess openssl;
    // `-nodes` leaves the key without a passphrase, so nothing prompts for one. The address is
    // also a subjectAltName because clients check the host they connect to against that list.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"), caFile(),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return true;
}

bool SmtpTestServer::start(const Options &options, QString *error)
{
    stop();
    const bool tls = options.mode == ImplicitTls || options.mode == StartTls || options.mode == StartTlsOffered
                     || options.mode == StartTlsRefused;
    // The certificate is made once per object and kept across restarts, so a client already given
    // `caFile()` can go on using it.
    if (tls && !QFileInfo::exists(caFile()) && !makeCertificate(error))
        return false;
    // A new start begins with no message and no authentication recorded.
    const QDir dir(m_dir.path());
    // This must come before the launch, or it could delete the new child's records. The patterns
    // spare cert.pem and key.pem.
    for (const QString &name : dir.entryList({QStringLiteral("msg-*"), QStringLiteral("auth.jsonl"), QStringLiteral("dropped")},
                                             QDir::Files))
        QFile::remove(dir.filePath(name));
    // `-u` turns off Python's output buffering, which could otherwise hold back the announcement
    // in a pipe.
    QStringList args{QStringLiteral("-u"), QStringLiteral(OMBRIX_SMTP_TEST_SERVER), QStringLiteral("--folder"),
                     m_dir.path(), QStringLiteral("--mode")};
    switch (options.mode) {
    case Plain: args << QStringLiteral("plain"); break;
    case ImplicitTls: args << QStringLiteral("implicit-tls"); break;
    case StartTls: args << QStringLiteral("starttls"); break;
    case StartTlsOffered: args << QStringLiteral("starttls-offered"); break;
    case StartTlsRefused: args << QStringLiteral("starttls-refused"); break;
    case CloseInData: args << QStringLiteral("close-in-data"); break;
    }
    if (tls)
        args << QStringLiteral("--cert") << caFile() << QStringLiteral("--key") << m_dir.filePath(QStringLiteral("key.pem"));
    for (const QString &r : options.rejected)
        args << QStringLiteral("--reject") << r;
    if (options.refuseAuth)
        args << QStringLiteral("--refuse-auth");
    if (options.requireAuth)
        args << QStringLiteral("--require-auth");
    if (!options.parse)
        args << QStringLiteral("--no-parse");
    if (!options.holdFile.isEmpty())
        args << QStringLiteral("--hold") << options.holdFile << QStringLiteral("--hold-seconds")
             << QString::number(options.holdSeconds);
    // Error output stays apart so that it can't get in front of the announcement, and can be
    // quoted on failure.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(kPython, args);
    QDeadlineTimer deadline(15000);
    QByteArray out;
    // The line may come in pieces, so they are gathered until a newline, all under one 15 s
    // deadline. The wait also fails if the child exits early.
    while (!deadline.hasExpired() && !out.contains('\n')) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        out += m_process.readAllStandardOutput();
    }
    if (!out.startsWith("READY ")) {
        if (error)
            *error = QStringLiteral("smtp server did not start: ") + QString::fromLocal8Bit(out)
                     + QString::fromLocal8Bit(m_process.readAllStandardError());
        stop();
        return false;
    }
    // "READY 2525\n" loses its first 6 characters and its newline, giving 2525. Text that is no
    // number gives 0, and the start reports failure.
    m_port = out.mid(6).trimmed().toInt();
    return m_port > 0;
}

void SmtpTestServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // A child that ignores the polite request for 3 s is killed.
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }
    m_port = 0;
}

QList<QJsonObject> SmtpTestServer::messages() const
{
    QList<QJsonObject> list;
    const QDir dir(m_dir.path());
    // The order is that of the names as text: msg-10.json would come before msg-2.json, so numbers
    // need leading zeros to keep the order of arrival.
    for (const QString &name : dir.entryList({QStringLiteral("msg-*.json")}, QDir::Files, QDir::Name))
        list << readJson(dir.filePath(name));
    return list;
}

QList<QJsonObject> SmtpTestServer::authentications() const
{
    QList<QJsonObject> list;
    QFile f(m_dir.filePath(QStringLiteral("auth.jsonl")));
    // No file means an empty list. The newline ending the last record leaves an empty piece after
    // the split, which is skipped.
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                list << QJsonDocument::fromJson(line).object();
    return list;
}

int SmtpTestServer::droppedMessages() const
{
    QFile f(m_dir.filePath(QStringLiteral("dropped")));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Each newline counts as one dropped connection.
    return int(f.readAll().count('\n'));
}

int SmtpTestServer::closedPort()
{
    // Port 0 lets the system pick a free port. The number is read before the listener closes on
    // return; 0 means none could be opened.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

} // namespace testsupport
