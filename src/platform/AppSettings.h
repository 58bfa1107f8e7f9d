#pragma once
// Per-user application settings (organisation "Kavel", application "Ombrix"), one section per name.
#include <QString>

namespace ombrix::AppSettings {

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void SaveSetting(const QString &section, const QString &key, const QString &value);
// The same, writing the settings out at once; false when they could not be written.
bool SaveSettingChecked(const QString &section, const QString &key, const QString &value);
void DeleteSetting(const QString &section, const QString &key);

} // namespace ombrix::AppSettings
