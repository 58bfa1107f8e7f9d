#pragma once
// Per-user application settings (organisation "Kavel", application "Ombrix"), one section per name.
#include <QList>
#include <QString>

#include <utility>

namespace ombrix::AppSettings {

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveSetting(const QString &section, const QString &key, const QString &value);
// The same, writing the settings out at once; false when they could not be written.
bool SaveSettingChecked(const QString &section, const QString &key, const QString &value);
// Several keys of a section written out in one go (one write of the settings file, however many
// keys); false when they could not be written.
bool SaveSettingsChecked(const QString &section, const QList<std::pair<QString, QString>> &values);
void DeleteSetting(const QString &section, const QString &key);
// Whether the key is held at all (an absent key reads as the default; a key may hold the empty text).
bool HasSetting(const QString &section, const QString &key);

} // namespace ombrix::AppSettings
