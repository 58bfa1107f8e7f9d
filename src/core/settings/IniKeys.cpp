/*
 * Reads settings by key descriptor, putting the default in place of an empty value. The overloads
 * without a path take it from the application state, so setUpDataFolder has to have set Chemin_INI
 * before they are used.
 */
#include "core/settings/IniKeys.h"

#include "core/AppState.h"
#include "core/routines/Colours.h"
#include "platform/files/IniFile.h"
#include "platform/xml/Win1252.h"

namespace ombrix {

QString readIni(const QString &iniFile, const IniKey &key)
{
    const QString v = LireINI(iniFile, key.section, key.key);
    return v.isEmpty() ? key.defaultValue : v;
}

QString readIni(const IniKey &key) { return readIni(appState().Chemin_INI, key); }

// The match is exact: "2" is off here, although tickedFromText would tick it.
bool iniOn(const QString &iniFile, const IniKey &key) { return readIni(iniFile, key) == QLatin1String("1"); }

bool iniOn(const IniKey &key) { return iniOn(appState().Chemin_INI, key); }

std::int32_t iniColour(const QString &iniFile, const IniKey &key)
{
    std::int32_t c = 0;
    if (parseColour(LireINI(iniFile, key.section, key.key), &c))
        return c;
    // Reached for an empty value as well as for text that parseColour refuses.
    parseColour(key.defaultValue, &c);
    return c;
}

std::int32_t iniColour(const IniKey &key) { return iniColour(appState().Chemin_INI, key); }

QStringList iniParticles(const QString &iniFile)
{
    const QString v = LireINI(iniFile, IniKeys::SuffixePrefixeMajuscule.section, IniKeys::SuffixePrefixeMajuscule.key);
    QStringList out;
    for (const QString &p : v.split(Win1252::chr(160), Qt::SkipEmptyParts))
        out << p.toLower();
    return out;
}

QString startUpFile(const QString &iniFile, const QString &dataDir)
{
    const QString v = LireINI(iniFile, IniKeys::StartUpFile.section, IniKeys::StartUpFile.key).trimmed();
    // The two parts are joined as they are, so dataDir must end with a slash.
    return v.isEmpty() ? dataDir + kNomVisagerieDefaut : v;
}

} // namespace ombrix
