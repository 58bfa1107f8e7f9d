#pragma once
// The preferences store: the values of the preferences dialog as the settings file holds them
// (keys and defaults in IniKeys.h), read one group at a time so that a group that cannot be read
// leaves the others loaded, and written back key by key with the rules of "Valider".
//
// The e-mail senders read the mail account of Préférences > Connexion through readMailAccount().
#include "core/settings/IniKeys.h"

#include <QString>
#include <array>

namespace ombrix {

// ---- Préférences > Connexion -------------------------------------------------------------------

// The mail account as the settings file holds it. Texts are given as stored: an empty text stays
// empty and each sender applies its own rule to it (the port among them: "" when the key is absent).
struct MailAccount {
    QString senderAddress;               // "EMAIL_exp": the sender's address
    QString senderName;         // "EMAIL_username": the sender's display name
    QString smtpHost;               // "EMAIL_smtp": the SMTP host
    QString port;                  // "EMAIL_port": decimal text as stored
    bool authentication = false; // "EMAIL_Auth" is "1"
    QString login;                 // "EMAIL_Login"
    QString password;            // "EMAIL_Password", exactly as typed: blanks kept, never trimmed
    bool ssl = false;              // "EMAIL_SSL" is "1"

    bool operator==(const MailAccount &) const = default;
};

// Reads the eight keys from `iniFile` (the program's settings file for the overload without one).
MailAccount readMailAccount(const QString &iniFile);
MailAccount readMailAccount();

// Writes the eight keys, in the order "EMAIL_exp", "EMAIL_username", "EMAIL_smtp", "EMAIL_port",
// "EMAIL_Auth", "EMAIL_Login", "EMAIL_Password", "EMAIL_SSL": the address, name, host, port and
// login trimmed, the password as typed. A file that holds a password is made readable and writable
// by its owner only before the password is written into it, and stays so. Returns false when a key
// could not be written (the user was told by the settings file's own message).
bool writeMailAccount(const QString &iniFile, const MailAccount &compte);

// ---- Keys of check boxes and other texts -------------------------------------------------------

// The option boxes of the dialog, chkOption(0) to chkOption(9), and their keys:
// 0 "Absence photo du répertoire", 1 "Nom court répertoire", 2 "Mémoriser", 3 "Photos réduites",
// 4 "Show SlideShow at startup", 5 "Majuscule aux nom et prénom", 6 "Autosize",
// 7 "Tri nom avec particule", 8 "Configuration identique", 9 "Saisie assistee".
inline constexpr int kPreferenceOptionCount = 10;
const IniKey &preferenceOptionKey(int index);

// A check box's state from a key's text: its numeric value (leading digits, as a number box reads
// it) is not 0. "1" ticks, "0", "" and "abc" clear.
bool tickedFromText(const QString &text);
// The text a check box is stored as: "1" or "0".
QString tickText(bool coche);

// The ten option boxes as the dialog shows them: each key's text, its default when empty.
std::array<bool, kPreferenceOptionCount> readPreferenceOptions(const QString &iniFile);

// True when `valeur`, trimmed, differs from the key's stored text, trimmed, with the key's default
// in place of an empty text: the test of the keys that "Valider" writes only when changed.
bool valueDiffers(const QString &iniFile, const IniKey &key, const QString &valeur);
// Writes the key (the file's own message tells a failure); returns false on failure.
bool writeIniKey(const QString &iniFile, const IniKey &key, const QString &valeur);

// ---- The particle list ("Suffixe/préfixe majuscule") ------------------------------------------

// The particles the dialog shows when the key is empty: "le", "la", "de", "du", "d'", "von",
// "den", "della" joined by chr(160).
QString defaultParticles();
// The stored list as the dialog's box shows it: one entry per line (CR LF between lines), empty
// entries before the first non-empty one dropped, every later entry kept, the last one included;
// an empty stored text gives the default list.
QString particlesToLines(const QString &stored);
// The box's text as it is stored: lines (split at CR LF, a lone LF also ends a line) joined by
// chr(160), empty lines before the first non-empty one dropped, the last line kept.
QString linesToParticles(const QString &lines);

} // namespace ombrix
