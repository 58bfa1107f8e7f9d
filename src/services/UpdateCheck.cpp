#include "services/UpdateCheck.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace ombrix::UpdateCheck {

QString versionFileAddress()
{
    QString server = qEnvironmentVariable("OMBRIX_UPDATE_SERVER").trimmed();
    if (server.isEmpty())
        server = QStringLiteral("http://www.ombrix.example");
    while (server.endsWith(u'/'))
        server.chop(1);
    return server + QStringLiteral("/telechargement/ombrix/version_ombrix.txt");
}

bool Telecharger_Fichier(const QString &address, const QString &path, int timeoutMs, qint64 maxBytes)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    QNetworkAccessManager nam;
    nam.setCache(nullptr);
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setRawHeader("Cache-Control", "no-cache");
    req.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = nam.get(req);
    // Ends the exchange once the answer is known to be too long: from its announced length, or from
    // what has arrived (read as it comes, not from the progress signal, which is paced).
    bool tooLong = false;
    const auto giveUpIfTooLong = [&] {
        bool announced = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (!tooLong && ((announced && length > maxBytes) || reply->bytesAvailable() > maxBytes)) {
            tooLong = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, giveUpIfTooLong);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, giveUpIfTooLong);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The whole exchange, connection included, ends within the time given.
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool ok = !tooLong && reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
    const QByteArray bytes = ok ? reply->read(maxBytes + 1) : QByteArray();
    delete reply;
    if (!ok || bytes.size() > maxBytes)
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString fetchVersionText(const QString &programFolder)
{
    const QString marker = QFileInfo(programFolder + QStringLiteral("/Delete_Me.txt")).absoluteFilePath();
    if (!QFileInfo::exists(marker))
        return QString();
    if (!Telecharger_Fichier(versionFileAddress(), marker))
        return QString();
    return readVersionFile(marker);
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
    long long n = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        if (n > 1000000000LL)
            break;
    }
    return n;
}
} // namespace

QString offeredVersion(const QString &downloaded)
{
    const int eq = downloaded.indexOf(QLatin1Char('='));
    QString v = eq < 0 ? downloaded : downloaded.mid(eq + 1);
    v = v.trimmed();
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

bool isNewerVersion(const QString &running, const QString &offered)
{
    const QStringList r = running.split(QLatin1Char('.'));
    const QStringList o = offered.split(QLatin1Char('.'));
    const long long rMaj = leadingNumber(r.value(0)), oMaj = leadingNumber(o.value(0));
    if (rMaj != oMaj)
        return rMaj < oMaj;
    return leadingNumber(r.value(1)) < leadingNumber(o.value(1));
}

QString newVersionMessage(const QString &running, const QString &downloaded, const QString &site)
{
    const QString offered = offeredVersion(downloaded);
    if (offered.isEmpty() || !isNewerVersion(running, offered))
        return QString();
    return QString::fromUtf8("La version ") + offered + QString::fromUtf8(" de OMBRIX est téléchargeable sur\n") + site;
}

} // namespace ombrix::UpdateCheck
