#pragma once
// A loopback SMTP server for the mail tests: smtp_test_server.py (aiosmtpd) run by /usr/bin/python3
// on 127.0.0.1 at a free port. Every accepted message is read back as Python's e-mail parser sees it
// (envelope, headers, body, attachments decoded into files), and what its strict policy finds wrong
// in it ("strict": "" when nothing); every authentication is recorded with
// the login and password received. The TLS modes serve a certificate made by `openssl` for
// 127.0.0.1, which `caFile()` names for the client to trust. A held message waits, its transfer
// unfinished, until the test makes a file: a client that goes on answering meanwhile can make it.
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class SmtpTestServer {
public:
    // Plain offers authentication in clear and no STARTTLS; StartTls requires STARTTLS before MAIL;
    // StartTlsOffered offers it but also takes the login and the message in clear; StartTlsRefused
    // offers it, answers 454 when asked, and takes the message in clear.
    enum Mode { Plain, ImplicitTls, StartTls, StartTlsOffered, StartTlsRefused, CloseInData };
    struct Options {
        Mode mode = Plain;
        QStringList rejected;    // recipients refused at RCPT (550)
        bool refuseAuth = false; // every authentication fails
        bool requireAuth = false; // no message before a login (530 to MAIL)
        bool parse = true;       // false: only the envelope and the size are recorded
        // Each message, once all its text came, is held until this file is made anew (the server
        // removes it as the message comes), at most `holdSeconds`; its record says which came
        // first: "held" is "released" or "timeout".
        QString holdFile;
        int holdSeconds = 10;
    };

    SmtpTestServer() = default;
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // Whether python3-aiosmtpd (and openssl, for the TLS modes) are installed.
    static bool available();
    bool start(const Options &options, QString *error = nullptr);
    bool start() { return start(Options{}); }
    void stop();

    int port() const { return m_port; }
    QString folder() const { return m_dir.path(); }
    // The server's certificate (TLS modes): the authority the client is to trust.
    QString caFile() const;

    // The messages accepted so far, in order of arrival.
    QList<QJsonObject> messages() const;
    // The authentications received so far.
    QList<QJsonObject> authentications() const;
    // How many connections the close-in-data mode dropped in the middle of a message.
    int droppedMessages() const;

    // A loopback port where nothing listens.
    static int closedPort();

private:
    bool makeCertificate(QString *error);

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace testsupport
