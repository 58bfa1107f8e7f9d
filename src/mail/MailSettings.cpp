/*
 * Turns the stored mail account into a checked connection and a From text, or into the reason why
 * nothing can be sent. readMailSetup looks at the server, the sender and then the port, and
 * returns at the first one refused, so the fields after it stay unfilled: ok() has to be tested
 * before the server or From text is used. The box texts depend on the stop reason alone.
 */
#include "mail/MailSettings.h"

#include "platform/boxes/MsgBox.h"

namespace ombrix::mail {

AccountReader programAccount()
{
    // The account is read at each call of the function returned, not when it is made, so the next
    // send sees settings changed since the last.
    return [] { return readMailAccount(); };
}

int portSmtp(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 25;
    // Only the digits 0 to 9 pass: "+25" gives 0 here, although toInt would accept the sign.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    bool ok = false;
    // Longer texts are not converted and leave `ok` false. "00025" gives 25; "70000" converts,
    // then fails the range test.
    const int port = t.size() <= 5 ? t.toInt(&ok) : 0;
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

QString composeFrom(const QString &displayName, const QString &address)
{
    QString name = trimSpaces(displayName);
    if (name.isEmpty())
        name = QStringLiteral("OMBRIX");
    return name + u'<' + trimSpaces(address) + u'>';
}

QString MailSetup::cause() const
{
    switch (stop) {
    case NoServer:
        return QStringLiteral("Cause : L'adresse du serveur SMTP n'a pas été défini dans le menu Préférences > "
                              "Connexion de OMBRIX.");
    case NoSender:
        return QStringLiteral("Cause : L'adresse mail de l'expéditeur n'a pas été défini dans le menu Préférences > "
                              "Connexion de OMBRIX.");
    case BadPort:
        return QStringLiteral("Cause : Le port du serveur SMTP défini dans le menu Préférences > Connexion de OMBRIX "
                              "n'est pas valide.");
    case None:
        break;
    }
    return QString();
}

QString MailSetup::title() const
{
    return stop == NoServer ? QStringLiteral("Ombrix - Problème de connexion")
                            : QStringLiteral("OMBRIX - Problème de connexion");
}

QString MailSetup::message() const
{
    return QStringLiteral("Le visagerie n'a pas pu être envoyé par messagerie électronique.\r\n\r\n") + cause()
           + QStringLiteral("\r\nCorrection : Aller dans ce menu pour renseigner la connexion.");
}

MailSetup readMailSetup(const ombrix::MailAccount &account)
{
    MailSetup s;
    if (account.smtpHost.isEmpty()) {
        s.stop = MailSetup::NoServer;
        return s;
    }
    if (account.senderAddress.isEmpty()) {
        s.stop = MailSetup::NoSender;
        return s;
    }
    s.server.port = portSmtp(account.port);
    // 0 can only mean a refused text, since an empty port has already become 25.
    if (s.server.port == 0) {
        s.stop = MailSetup::BadPort;
        return s;
    }
    s.server.host = trimSpaces(account.smtpHost);
    // "Le serveur nécessite une authentification" unticked: whatever login and password the
    // settings keep from before, none is used.
    if (account.authentication) {
        s.server.userName = trimSpaces(account.login);
        s.server.password = account.password; // as typed: blanks belong to it
    }
    s.server.ssl = account.ssl;
    s.from = composeFrom(account.senderName, account.senderAddress);
    return s;
}

void showSetupStop(const MailSetup &setup)
{
    MsgBox(setup.message(), vbInformation | vbOKOnly, setup.title());
}

} // namespace ombrix::mail
