/*
 * Finds out whether a newer version is on offer. fetchVersionText goes ahead only when its marker
 * file exists, has Telecharger_Fichier download over that file, then reads the text back from
 * disk; newVersionMessage turns the text into the words to show. Each download is an object owned
 * by the caller's context that deletes itself once its exchange ends. Failures arrive as false or
 * as an empty text, and an empty text gives no message.
 */
#include "services/UpdateCheck.h"

#include "platform/boxes/BoxText.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace ombrix::UpdateCheck {

QString versionFileAddress()
{
    QString server = qEnvironmentVariable("OMBRIX_UPDATE_SERVER").trimmed();
    if (server.isEmpty())
        server = QStringLiteral("http://www.ombrix.example");
    // The path added below starts with a slash, so those ending the server's address go first,
    // however many there are.
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + QStringLiteral("/telechargement/ombrix/version_ombrix.txt");
}

namespace {
// One download: lives with its context until its answer has come, then hands on what it wrote.
class Download : public QObject {
public:
    Download(QObject *context, const QString &path, qint64 maxBytes, std::function<void(bool)> done)
        : QObject(context), m_path(path), m_maxBytes(maxBytes), m_done(std::move(done))
    {
        m_nam.setCache(nullptr);
    }
    ~Download() override
    {
        // Dropped with its context: the exchange ends here, and tells nothing more to this one.
        if (m_reply)
            m_reply->disconnect(this);
    }

    void start(const QUrl &url, int timeoutMs)
    {
        QNetworkRequest req(url);
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        req.setRawHeader("Cache-Control", "no-cache");
        // This limit covers a stall and starts anew as bytes move; an answer that trickles in
        // steadily is ended by m_deadline instead.
        req.setTransferTimeout(timeoutMs);
        m_reply = m_nam.get(req);
        // Ends the exchange once the answer is known to be too long: from its announced length, or
        // from what has arrived (read as it comes, not from the progress signal, which is paced).
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &Download::giveUpIfTooLong);
        connect(m_reply, &QNetworkReply::readyRead, this, &Download::giveUpIfTooLong);
        connect(m_reply, &QNetworkReply::finished, this, &Download::finish);
        // The whole exchange, connection included, ends within the time given.
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, m_reply, &QNetworkReply::abort);
        m_deadline.start(timeoutMs);
    }

private:
    void giveUpIfTooLong()
    {
        bool announced = false;
        const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (!m_tooLong && ((announced && length > m_maxBytes) || m_reply->bytesAvailable() > m_maxBytes)) {
            // Set before abort(), which makes the reply emit finished: finish() must already see
            // the flag. It also keeps a later signal from aborting twice.
            m_tooLong = true;
            m_reply->abort();
        }
    }

    void finish()
    {
        m_deadline.stop();
        // The integer division accepts any 2xx status: 204 / 100 is 2, while 404 / 100 is 4.
        const bool ok = !m_tooLong && m_reply->error() == QNetworkReply::NoError
                        && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
        // Asks for one byte more than allowed, so that an answer over the limit shows by its size
        // and is not written cut short.
        const QByteArray bytes = ok ? m_reply->read(m_maxBytes + 1) : QByteArray();
        m_reply->deleteLater();
        const bool written = ok && bytes.size() <= m_maxBytes && writeWhole(bytes);
        // Moves the callback out of the member, so it can be handed on once at most; it is then
        // called last, when the file is already in place.
        const std::function<void(bool)> done = std::exchange(m_done, {});
        deleteLater();
        if (done)
            done(written);
    }

    bool writeWhole(const QByteArray &bytes) const
    {
        QSaveFile out(m_path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        if (out.write(bytes) != bytes.size()) {
            out.cancelWriting();
            return false;
        }
        return out.commit();
    }

    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QString m_path;
    qint64 m_maxBytes;
    bool m_tooLong = false;
    std::function<void(bool)> m_done;
};
} // namespace

void Telecharger_Fichier(const QString &address, const QString &path, QObject *context,
                         std::function<void(bool written)> done, int timeoutMs, qint64 maxBytes)
{
    const QUrl url(address);
    // An address without a scheme, such as "host/file.txt", can parse as a valid relative URL, so
    // the scheme is checked as well.
    if (!url.isValid() || url.scheme().isEmpty()) {
        QMetaObject::invokeMethod(context, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    (new Download(context, path, maxBytes, std::move(done)))->start(url, timeoutMs);
}

void fetchVersionText(const QString &programFolder, QObject *context, std::function<void(const QString &text)> done)
{
    // The marker is both the switch for the check and the place the answer is written to. A
    // download replaces its content but leaves the file there, so the next call checks again.
    const QString marker = QFileInfo(programFolder + QStringLiteral("/Delete_Me.txt")).absoluteFilePath();
    if (!QFileInfo::exists(marker)) {
        QMetaObject::invokeMethod(context, [done = std::move(done)] { done(QString()); }, Qt::QueuedConnection);
        return;
    }
    // The callback runs after this function has returned, so it holds its own copy of the path.
    Telecharger_Fichier(versionFileAddress(), marker, context, [marker, done = std::move(done)](bool written) {
        done(written ? readVersionFile(marker) : QString());
    });
}

QString readVersionFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.read(kMaxVersionFileBytes + 1);
    if (bytes.size() > kMaxVersionFileBytes)
        return QString();
    return QString::fromUtf8(bytes);
}

namespace {
// The leading digits of a text as a number (an empty text reads as 0).
long long leadingNumber(const QString &text)
{
    // "12b" gives 12 and "b12" gives 0, since reading stops at the first character that is not a
    // digit.
    long long n = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        // Stops a long run of digits before it can overflow: n is at most 1000000000 before a
        // step, so it never passes 10000000009.
        if (n > 1000000000LL)
            break;
    }
    return n;
}
} // namespace

QString offeredVersion(const QString &downloaded)
{
    // "version=11.1" gives "11.1"; a text without "=" is taken whole.
    const int eq = downloaded.indexOf(QLatin1Char('='));
    QString v = eq < 0 ? downloaded : downloaded.mid(eq + 1);
    v = v.trimmed();
    // trimmed() cleared the ends only. Breaks inside the text go here, which joins any further
    // lines to the version.
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    // Shown in a box: no escape sequence, no control that turns the words around it.
    return withoutControls(v).trimmed();
}

bool isNewerVersion(const QString &running, const QString &offered)
{
    const QStringList r = running.split(QLatin1Char('.'));
    const QStringList o = offered.split(QLatin1Char('.'));
    // A missing part reads as an empty text and so as 0: "12" compares like "12.0".
    const long long rMaj = leadingNumber(r.value(0)), oMaj = leadingNumber(o.value(0));
    // Different majors settle it alone: 9.9 is older than 10.0. With equal majors the minors
    // decide, and a third number is not looked at, so 11.1.5 is not newer than 11.1.0.
    if (rMaj != oMaj)
        return rMaj < oMaj;
    return leadingNumber(r.value(1)) < leadingNumber(o.value(1));
}

QString newVersionMessage(const QString &running, const QString &downloaded, const QString &site)
{
    const QString offered = offeredVersion(downloaded);
    // The empty text that fetchVersionText hands on after a failure, or when there was no check,
    // ends here without a message.
    if (offered.isEmpty() || !isNewerVersion(running, offered))
        return QString();
    return QString::fromUtf8("La version ") + offered + QString::fromUtf8(" de OMBRIX est téléchargeable sur\n") + site;
}

} // namespace ombrix::UpdateCheck
