// Sends N messages with one large attachment each to the loopback SMTP server and reports the time
// and the peak memory of this process: the attachments are streamed from their file, so the peak
// stays far below the attachment's size.
#include "BenchMain.h"
#include "BenchPhotos.h"
#include "BenchSmtp.h"
#include "mail/smtp/MailMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? std::atoi(argv[1]) : 20;
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : 50;
    constexpr long kLimitKb = 150 * 1024;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Visagerie.pdf"));
    if (!ombrix::bench::writeRandomFile(path, megabytes))
        return 1;
    testsupport::SmtpTestServer server;
    if (!ombrix::bench::startRawSmtp(server))
        return 1;
    ombrix::mail::SmtpServer account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port();
    ombrix::mail::MailMessage m;
    m.from = QStringLiteral("OMBRIX<ecole@example.org>");
    m.subject = QStringLiteral("Visagerie");
    m.body = QStringLiteral("Bonjour,");
    m.attachments = {path};

    const long before = ombrix::bench::peakKb();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < messages; ++i) {
        m.to = QStringLiteral("personne%1@example.org").arg(i);
        const QString result = ombrix::mail::SendMailSSL(m, account);
        if (result != ombrix::mail::kMailOk) {
            std::fprintf(stderr, "message %d: %s\n", i + 1, qPrintable(result));
            return 1;
        }
    }
    const qint64 ms = t.elapsed();
    const long peak = ombrix::bench::peakKb();
    std::printf("%d messages of %d MB: %.1f s (%.1f MB/s), peak memory %ld KB (before sending %ld KB)\n", messages,
                megabytes, ms / 1000.0, messages * double(megabytes) / qMax<qint64>(1, ms) * 1000.0, peak, before);
    if (peak > kLimitKb) {
        std::fprintf(stderr, "peak memory above %ld KB\n", kLimitKb);
        return ombrix::bench::benchExit(true, false);
    }
    return 0;
}
