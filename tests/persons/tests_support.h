#pragma once
// Fixtures of the person tests: a settings file of their own, a board file in a temporary folder.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "platform/IniFile.h"

// Points the program's settings file at an empty file of a temporary folder while it lives.
class TempSettings {
public:
    TempSettings()
    {
        m_previous = ombrix::appState().Chemin_INI;
        ombrix::appState().Chemin_INI = m_dir.filePath("Config_Ombrix.ini");
    }
    ~TempSettings() { ombrix::appState().Chemin_INI = m_previous; }
    void write(const QString &section, const QString &key, const QString &value)
    {
        ombrix::EcrireINI(ombrix::appState().Chemin_INI, section, key, value);
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
