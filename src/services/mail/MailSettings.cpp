/*
 * Turns the texts of the mail options into a server connection and a From text, or into the reason
 * why nothing can be sent. Lire_Parametres_Mail fetches each key through the reader function it is
 * given, so another source can stand in for the settings file, and it returns at the first failed
 * check. The stop code then selects the cause, title and message that Afficher_Arret_Parametres
 * shows. After a stop the server and sender are incomplete, so look at ok() before using them.
 */
#include "services/mail/MailSettings.h"

#include "core/AppState.h"
#include "platform/MsgBox.h"

#include <QRegularExpression>

namespace ombrix::mail {

namespace {
const QString kOptions = QStringLiteral("Options");
}

OptionReader programOptions()
{
    return [](const QString &key) { return LireINI(kOptions, key); };
}

QString trimSpaces(const QString &text)
{
    // The two ends move towards each other and stop when they meet, so a text of blanks gives an
    // empty string. " a b " ends with b = 1 and e = 4, which gives "a b"; tabs are kept.
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    return text.mid(b, e - b);
}

int portSmtp(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 25;
    // Checked by hand because toInt would accept a sign: "+25" is refused here.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    bool ok = false;
    // Longer texts are refused without conversion. "00025" gives 25, while "70000" converts but
    // fails the range test.
    const int port = t.size() <= 5 ? t.toInt(&ok) : 0;
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

QString composeFrom(const QString &displayName, const QString &address)
{
    QString name = trimSpaces(displayName);
    // Tested after trimming, so a name made of spaces also falls back: with the address " x " the
    // result is "OMBRIX<x>".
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
    // Meant for a setup that has stopped; with None the cause is empty and the text would explain
    // nothing.
    return QStringLiteral("Le visagerie n'a pas pu être envoyé par messagerie électronique.\r\n\r\n") + cause()
           + QStringLiteral("\r\nCorrection : Aller dans ce menu pour renseigner la connexion.");
}

MailSetup Lire_Parametres_Mail(const OptionReader &read)
{
    MailSetup s;
    const QString smtp = read(QStringLiteral("EMAIL_smtp"));
    if (smtp.isEmpty()) {
        s.stop = MailSetup::NoServer;
        return s;
    }
    const QString exp = read(QStringLiteral("EMAIL_exp"));
    if (exp.isEmpty()) {
        s.stop = MailSetup::NoSender;
        return s;
    }
    const QString port = read(QStringLiteral("EMAIL_port"));
    const QString login = read(QStringLiteral("EMAIL_Login"));
    const QString password = read(QStringLiteral("EMAIL_Password"));
    const QString ssl = read(QStringLiteral("EMAIL_SSL"));
    const QString name = read(QStringLiteral("EMAIL_username"));
    s.server.port = portSmtp(port);
    // Zero is portSmtp's refusal and can't be a real port, so no separate flag is needed.
    if (s.server.port == 0) {
        s.stop = MailSetup::BadPort;
        return s;
    }
    s.server.host = trimSpaces(smtp);
    s.server.userName = trimSpaces(login);
    s.server.password = password; // as typed: blanks belong to it
    // The numeric value of the text, read from its start as the settings' flags are ("1" on, "0", ""
    // and words off).
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    // "1abc" matches "1" and turns SSL on, as does "-1"; "0.0" matches but equals zero, and "oui"
    // doesn't match, so both leave it off.
    const QRegularExpressionMatch m = number.match(ssl);
    s.server.ssl = m.hasMatch() && m.captured(0).trimmed().toDouble() != 0;
    s.from = composeFrom(name, exp);
    return s;
}

void Afficher_Arret_Parametres(const MailSetup &setup)
{
    MsgBox(setup.message(), vbInformation | vbOKOnly, setup.title());
}

} // namespace ombrix::mail
