#include "services/UpdateCheck.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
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

bool Telecharger_Fichier(const QString &address, const QString &path, int timeoutMs)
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
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The whole exchange, connection included, ends within the time given.
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool ok = reply->error() == QNetworkReply::NoError &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
    const QByteArray bytes = reply->readAll();
    delete reply;
    if (!ok)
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
    QFile f(marker);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace ombrix::UpdateCheck
