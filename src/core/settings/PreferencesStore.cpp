#include "core/settings/PreferencesStore.h"

#include "core/AppState.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"

#include <QStringList>

namespace ombrix {

namespace {

QString lireBrut(const QString &iniFile, const IniKey &key) { return LireINI(iniFile, key.section, key.key); }

} // namespace

MailAccount lireCompteMail(const QString &iniFile)
{
    MailAccount c;
    c.adresse = lireBrut(iniFile, IniKeys::EmailExp);
    c.nomExpediteur = lireBrut(iniFile, IniKeys::EmailUsername);
    c.serveur = lireBrut(iniFile, IniKeys::EmailSmtp);
    c.port = lireBrut(iniFile, IniKeys::EmailPort);
    c.authentification = lireBrut(iniFile, IniKeys::EmailAuth).trimmed() == QLatin1String("1");
    c.login = lireBrut(iniFile, IniKeys::EmailLogin);
    c.motDePasse = lireBrut(iniFile, IniKeys::EmailPassword);
    c.ssl = lireBrut(iniFile, IniKeys::EmailSsl).trimmed() == QLatin1String("1");
    return c;
}

MailAccount lireCompteMail() { return lireCompteMail(appState().Chemin_INI); }

bool ecrireCompteMail(const QString &iniFile, const MailAccount &c)
{
    bool ok = true;
    ok &= ecrireCle(iniFile, IniKeys::EmailExp, c.adresse.trimmed());
    ok &= ecrireCle(iniFile, IniKeys::EmailUsername, c.nomExpediteur.trimmed());
    ok &= ecrireCle(iniFile, IniKeys::EmailSmtp, c.serveur.trimmed());
    ok &= ecrireCle(iniFile, IniKeys::EmailPort, c.port.trimmed());
    ok &= ecrireCle(iniFile, IniKeys::EmailAuth, texteCase(c.authentification));
    ok &= ecrireCle(iniFile, IniKeys::EmailLogin, c.login.trimmed());
    const IniKey &pw = IniKeys::EmailPassword;
    if (c.motDePasse.isEmpty())
        ok &= EcrireINI(iniFile, pw.section, pw.key, c.motDePasse);
    else
        ok &= EcrireINIPrive(iniFile, pw.section, pw.key, c.motDePasse);
    ok &= ecrireCle(iniFile, IniKeys::EmailSsl, texteCase(c.ssl));
    return ok;
}

const IniKey &cleOptionPreferences(int index)
{
    static const IniKey *const keys[kNbrOptionsPreferences] = {
        &IniKeys::AbsencePhotoRepertoire, &IniKeys::NomCourtRepertoire, &IniKeys::Memoriser,
        &IniKeys::PhotosReduites,         &IniKeys::ShowSlideShowAtStartup, &IniKeys::MajusculeNomPrenom,
        &IniKeys::Autosize,               &IniKeys::TriNomAvecParticule, &IniKeys::ConfigurationIdentique,
        &IniKeys::SaisieAssistee,
    };
    return *keys[qBound(0, index, kNbrOptionsPreferences - 1)];
}

bool texteCoche(const QString &text)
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

QString texteCase(bool coche) { return coche ? QStringLiteral("1") : QStringLiteral("0"); }

std::array<bool, kNbrOptionsPreferences> lireOptionsPreferences(const QString &iniFile)
{
    std::array<bool, kNbrOptionsPreferences> out{};
    for (int i = 0; i < kNbrOptionsPreferences; ++i)
        out[size_t(i)] = texteCoche(lireIni(iniFile, cleOptionPreferences(i)));
    return out;
}

bool valeurDiffere(const QString &iniFile, const IniKey &key, const QString &valeur)
{
    QString stored = lireBrut(iniFile, key).trimmed();
    if (stored.isEmpty())
        stored = key.defaultValue;
    return valeur.trimmed() != stored.trimmed();
}

bool ecrireCle(const QString &iniFile, const IniKey &key, const QString &valeur)
{
    return EcrireINI(iniFile, key.section, key.key, valeur);
}

QString particulesParDefaut()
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
    while (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    return parts;
}

} // namespace

QString particulesVersLignes(const QString &stored)
{
    const QString text = stored.isEmpty() ? particulesParDefaut() : stored;
    return sansVidesEnTete(text.split(Win1252::chr(160))).join(QStringLiteral("\r\n"));
}

QString lignesVersParticules(const QString &lines)
{
    QString t = lines;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return sansVidesEnTete(t.split(QLatin1Char('\n'))).join(Win1252::chr(160));
}

} // namespace ombrix
