/*
 * Reads and writes the program's settings as text under a section and a key. Each call opens its
 * own QSettings on the same store, so no object is shared between calls.
 */
#include "platform/files/AppSettings.h"

#include <QSettings>

namespace ombrix::AppSettings {

namespace {
// The slash is the QSettings group separator, so these keys also appear under beginGroup(section).
QString fullKey(const QString &section, const QString &key) { return section + '/' + key; }
} // namespace

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s(QStringLiteral("Kavel"), QStringLiteral("Ombrix"));
    return s.value(fullKey(section, key), defaultValue).toString();
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings s(QStringLiteral("Kavel"), QStringLiteral("Ombrix"));
    s.setValue(fullKey(section, key), value);
}

bool SaveSettingChecked(const QString &section, const QString &key, const QString &value)
{
    QSettings s(QStringLiteral("Kavel"), QStringLiteral("Ombrix"));
    s.setValue(fullKey(section, key), value);
    // setValue alone does not report a failed write; sync forces it, so status can tell.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SaveSettingsChecked(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    QSettings s(QStringLiteral("Kavel"), QStringLiteral("Ombrix"));
    // For a repeated key the last value wins.
    for (const auto &[key, value] : values)
        s.setValue(fullKey(section, key), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

void DeleteSetting(const QString &section, const QString &key)
{
    QSettings s(QStringLiteral("Kavel"), QStringLiteral("Ombrix"));
    // QSettings also removes any keys nested below this one.
    s.remove(fullKey(section, key));
}

bool HasSetting(const QString &section, const QString &key)
{
    QSettings s(QStringLiteral("Kavel"), QStringLiteral("Ombrix"));
    return s.contains(fullKey(section, key));
}

} // namespace ombrix::AppSettings
