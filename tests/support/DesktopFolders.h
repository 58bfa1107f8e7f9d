#pragma once
// The desktop's folders of a test, made in a scratch folder: the user's and the system's settings
// (config, sysconfig), the user's and two system applications folders (home/applications,
// sys1/applications, sys2/applications) and a folder of programs (bin) that is the whole $PATH.
// The environment names them while the object lives and is given back as it was when it goes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace ombrix::test {

class DesktopFolders {
public:
    DesktopFolders()
    {
        for (const char *d : {"config", "sysconfig", "home/applications", "sys1/applications", "sys2/applications", "bin"})
            QDir().mkpath(path(QString::fromLatin1(d)));
        set("XDG_CONFIG_HOME", path("config"));
        set("XDG_CONFIG_DIRS", path("sysconfig"));
        set("XDG_DATA_HOME", path("home"));
        set("XDG_DATA_DIRS", path("sys1") + u':' + path("sys2"));
        set("XDG_CURRENT_DESKTOP", QString());
        set("PATH", path("bin"));
    }
    ~DesktopFolders()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first);
            else
                qputenv(it->first, it->second);
        }
    }
    DesktopFolders(const DesktopFolders &) = delete;
    DesktopFolders &operator=(const DesktopFolders &) = delete;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Writes a file below the scratch folder (its folders made).
    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    // A program in bin (a shell script given), executable; its full path.
    QString program(const QString &name, const QByteArray &script = "#!/bin/sh\nexit 0\n") const
    {
        write(QStringLiteral("bin/") + name, script);
        const QString p = path(QStringLiteral("bin/") + name);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return p;
    }
    // A desktop entry of an application in the applications folder `apps` ("sys1/applications").
    void entry(const QString &apps, const QString &file, const QString &exec, const QByteArray &more = {}) const
    {
        write(apps + u'/' + file, "[Desktop Entry]\nType=Application\nName=Lecteur\nExec=" + exec.toUtf8() + "\n" + more);
    }
    void set(const char *variable, const QString &value)
    {
        m_saved.emplace_back(variable, qEnvironmentVariableIsSet(variable) ? qgetenv(variable) : QByteArray());
        if (value.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, value.toLocal8Bit());
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

} // namespace ombrix::test
