#pragma once
// The mail account that both senders read from the preferences store each time they run (nothing
// is kept between runs), its check, and the connection and sender it gives.
//
// The check: the server ("EMAIL_smtp") first, then the sender's address ("EMAIL_exp"). The port must
// be a whole number from 1 to 65535 (blanks around it allowed, 25 when empty); any other value stops
// the run before anything is sent, like a missing server.
#include "core/settings/PreferencesStore.h"
#include "persons/NameText.h"
#include "mail/smtp/MailMessage.h"

#include <QString>
#include <functional>

namespace ombrix::mail {

// Gives the mail account as the settings file holds it at the time of the call.
using AccountReader = std::function<ombrix::MailAccount()>;
// The program's settings file (Préférences > Connexion).
AccountReader programAccount();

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

// Checks the account and gives the connection and the sender.
MailSetup readMailSetup(const ombrix::MailAccount &account);

// Shows the stop's message box (information icon, OK).
void showSetupStop(const MailSetup &setup);

// The port text as a number: trimmed, 25 when empty, 0 when it is not a whole number from 1 to 65535.
int portSmtp(const QString &text);
// The From text: the name trimmed ("OMBRIX" when it is empty), "<", the address trimmed, ">".
QString composeFrom(const QString &displayName, const QString &address);
// Leading and trailing spaces removed (only spaces, as the senders trim their texts).
using persons::trimSpaces;

} // namespace ombrix::mail
