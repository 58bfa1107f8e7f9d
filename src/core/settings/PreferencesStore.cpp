/*
 * Moves preferences between the settings file and the values a dialog edits: the mail account, the
 * option boxes and the particle list. Mail texts are read raw, without defaults, while the option
 * boxes go through readIni and so get them. Writes pass key by key, each reporting its own
 * success. The particle list is converted both ways between its stored separator and lines of
 * text.
 */
#include "core/settings/PreferencesStore.h"

#include "core/AppState.h"
#include "platform/files/IniFile.h"
#include "platform/xml/Win1252.h"

#include <QStringList>

namespace ombrix {

namespace {

QString readRaw(const QString &iniFile, const IniKey &key) { return LireINI(iniFile, key.section, key.key); }

} // namespace

MailAccount readMailAccount(const QString &iniFile)
{
    MailAccount c;
    c.senderAddress = readRaw(iniFile, IniKeys::EmailExp);
    c.senderName = readRaw(iniFile, IniKeys::EmailUsername);
    c.smtpHost = readRaw(iniFile, IniKeys::EmailSmtp);
    c.port = readRaw(iniFile, IniKeys::EmailPort);
    c.authentication = readRaw(iniFile, IniKeys::EmailAuth).trimmed() == QLatin1String("1");
    c.login = readRaw(iniFile, IniKeys::EmailLogin);
    c.password = readRaw(iniFile, IniKeys::EmailPassword);
    c.ssl = readRaw(iniFile, IniKeys::EmailSsl).trimmed() == QLatin1String("1");
    return c;
}

MailAccount readMailAccount() { return readMailAccount(appState().Chemin_INI); }

bool writeMailAccount(const QString &iniFile, const MailAccount &c)
{
    bool ok = true;
    // The &= does not short-circuit: when one key fails, the following ones are still written, and
    // the result stays false.
    ok &= writeIniKey(iniFile, IniKeys::EmailExp, c.senderAddress.trimmed());
    ok &= writeIniKey(iniFile, IniKeys::EmailUsername, c.senderName.trimmed());
    ok &= writeIniKey(iniFile, IniKeys::EmailSmtp, c.smtpHost.trimmed());
    ok &= writeIniKey(iniFile, IniKeys::EmailPort, c.port.trimmed());
    ok &= writeIniKey(iniFile, IniKeys::EmailAuth, tickText(c.authentication));
    ok &= writeIniKey(iniFile, IniKeys::EmailLogin, c.login.trimmed());
    const IniKey &pw = IniKeys::EmailPassword;
    // Only a password with text in it needs the private write; an empty one just clears the key.
    if (c.password.isEmpty())
        ok &= EcrireINI(iniFile, pw.section, pw.key, c.password);
    else
        ok &= EcrireINIPrive(iniFile, pw.section, pw.key, c.password);
    ok &= writeIniKey(iniFile, IniKeys::EmailSsl, tickText(c.ssl));
    return ok;
}

const IniKey &preferenceOptionKey(int index)
{
    // The position in this table is the box's index, so reordering it would tie boxes to the wrong
    // keys.
    static const IniKey *const keys[kPreferenceOptionCount] = {
        &IniKeys::AbsencePhotoRepertoire, &IniKeys::NomCourtRepertoire, &IniKeys::Memoriser,
        &IniKeys::PhotosReduites,         &IniKeys::ShowSlideShowAtStartup, &IniKeys::MajusculeNomPrenom,
        &IniKeys::Autosize,               &IniKeys::TriNomAvecParticule, &IniKeys::ConfigurationIdentique,
        &IniKeys::SaisieAssistee,
    };
    // An index out of range is clamped: -1 gives the first key, 12 the last.
    return *keys[qBound(0, index, kPreferenceOptionCount - 1)];
}

// Scans digits without converting them, so a very long number cannot overflow. "-05" skips the
// sign, passes the 0 and ticks at the 5; "0.5" stops at the point and stays clear.
bool tickedFromText(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    for (; i < t.size() && t[i].isDigit(); ++i)
        if (t[i] != QLatin1Char('0'))
            return true;
    return false;
}

QString tickText(bool coche) { return coche ? QStringLiteral("1") : QStringLiteral("0"); }

std::array<bool, kPreferenceOptionCount> readPreferenceOptions(const QString &iniFile)
{
    std::array<bool, kPreferenceOptionCount> out{};
    for (int i = 0; i < kPreferenceOptionCount; ++i)
        out[size_t(i)] = tickedFromText(readIni(iniFile, preferenceOptionKey(i)));
    return out;
}

bool valueDiffers(const QString &iniFile, const IniKey &key, const QString &valeur)
{
    // Trimmed before the empty test, so a value of blanks alone also counts as the default. With
    // "EMAIL_port" absent, "25" is therefore no change.
    QString stored = readRaw(iniFile, key).trimmed();
    if (stored.isEmpty())
        stored = key.defaultValue;
    return valeur.trimmed() != stored.trimmed();
}

bool writeIniKey(const QString &iniFile, const IniKey &key, const QString &valeur)
{
    return EcrireINI(iniFile, key.section, key.key, valeur);
}

QString defaultParticles()
{
    const QChar sep = Win1252::chr(160);
    return QStringList{QStringLiteral("le"), QStringLiteral("la"), QStringLiteral("de"), QStringLiteral("du"),
                       QStringLiteral("d'"), QStringLiteral("von"), QStringLiteral("den"), QStringLiteral("della")}
        .join(sep);
}

namespace {

// Drops the empty entries before the first non-empty one; keeps every later entry.
QStringList sansVidesEnTete(QStringList parts)
{
    // Stops at the first entry with text; a list of empty entries alone ends up empty.
    while (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    return parts;
}

} // namespace

QString particlesToLines(const QString &stored)
{
    // The default list stands in only for an empty text. A stored text made of separators alone is
    // not empty, and shows as an empty box.
    const QString text = stored.isEmpty() ? defaultParticles() : stored;
    return sansVidesEnTete(text.split(Win1252::chr(160))).join(QStringLiteral("\r\n"));
}

QString linesToParticles(const QString &lines)
{
    QString t = lines;
    // CR LF pairs go first: were lone CRs replaced before them, each pair would become two line
    // ends and add an empty entry. "\r\nle\r\n" splits into "", "le" and "", and is stored as "le"
    // followed by one separator.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return sansVidesEnTete(t.split(QLatin1Char('\n'))).join(Win1252::chr(160));
}

} // namespace ombrix
