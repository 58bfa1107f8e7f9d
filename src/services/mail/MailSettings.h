#pragma once
// The mail settings that both senders read from [Options] of the settings file each time they run
// (nothing is kept between runs), their check, and the connection and sender they give.
//
// The check: "EMAIL_smtp" first, then "EMAIL_exp"; only when both are set are the other keys read.
// The port must be a whole number from 1 to 65535 (blanks around it allowed, 25 when empty); any
// other value stops the run before anything is sent, like a missing server.
#include "platform/mail/MailMessage.h"

#include <QString>
#include <functional>

namespace ombrix::mail {

// Reads one key of [Options] ("" when missing).
using OptionReader = std::function<QString(const QString &key)>;
// The program's settings file.
OptionReader programOptions();

struct MailSetup {
    enum Stop { None, NoServer, NoSender, BadPort };
    Stop stop = None;
    SmtpServer server; // host, port, SSL, login and password (the password as typed)
    QString from;      // display name trimmed ("OMBRIX" when empty), "<", address trimmed, ">"

    bool ok() const { return stop == None; }
    // The cause and the title of the stop's message box.
    QString cause() const;
    QString title() const;
    // The whole message: "Le visagerie n'a pas pu être envoyé par messagerie électronique.", an empty
    // line, the cause, then the correction.
    QString message() const;
};

// Reads and checks the settings in the senders' order.
MailSetup Lire_Parametres_Mail(const OptionReader &read = programOptions());

// Shows the stop's message box (information icon, OK).
void Afficher_Arret_Parametres(const MailSetup &setup);

// The port text as a number: trimmed, 25 when empty, 0 when it is not a whole number from 1 to 65535.
int portSmtp(const QString &text);
// The From text: the name trimmed ("OMBRIX" when it is empty), "<", the address trimmed, ">".
QString composeFrom(const QString &displayName, const QString &address);
// Leading and trailing spaces removed (only spaces, as the senders trim their texts).
QString trimSpaces(const QString &text);

} // namespace ombrix::mail
