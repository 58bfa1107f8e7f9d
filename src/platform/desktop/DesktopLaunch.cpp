// GIO's headers name a member "signals": they come before any of Qt's.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/desktop/DesktopLaunch.h"

#include <QByteArrayList>
#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <sys/stat.h>

namespace ombrix {

namespace {

struct GObjectFree {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct KeyFileFree {
    void operator()(GKeyFile *k) const { g_key_file_unref(k); }
};
struct ErrorFree {
    void operator()(GError *e) const { g_error_free(e); }
};
struct FileListFree {
    void operator()(GList *l) const { g_list_free_full(l, g_object_unref); }
};

void tell(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

// The folders whose lists GIO reads: its own (GLib keeps the first it saw in the process) and those
// of the environment now.
QStringList listFolders()
{
    QStringList config{QString::fromUtf8(g_get_user_config_dir())}, data{QString::fromUtf8(g_get_user_data_dir())};
    for (const gchar *const *d = g_get_system_config_dirs(); d && *d; ++d)
        config << QString::fromUtf8(*d);
    for (const gchar *const *d = g_get_system_data_dirs(); d && *d; ++d)
        data << QString::fromUtf8(*d);
    config << QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    data << QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    QStringList folders = config;
    for (const QString &d : data)
        folders << d + QStringLiteral("/applications");
    folders.removeDuplicates();
    return folders;
}

} // namespace

QString unsafeDesktopList()
{
    QStringList names{QStringLiteral("mimeapps.list"), QStringLiteral("defaults.list"), QStringLiteral("mimeinfo.cache")};
    for (const QByteArray &desktop : qgetenv("XDG_CURRENT_DESKTOP").split(':'))
        if (!desktop.isEmpty())
            names << QString::fromUtf8(desktop.toLower()) + QStringLiteral("-mimeapps.list");
    for (const QString &folder : listFolders())
        for (const QString &name : names) {
            const QString path = folder + u'/' + name;
            struct stat st {};
            if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
                return path;
        }
    return QString();
}

bool launchDesktopEntry(const QByteArray &entry, const QStringList &files, QString *why)
{
    std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
    GError *raw = nullptr;
    if (!g_key_file_load_from_data(keys.get(), entry.constData(), gsize(entry.size()), G_KEY_FILE_NONE, &raw)) {
        const std::unique_ptr<GError, ErrorFree> error(raw);
        tell(why, QStringLiteral("le fichier de l'application est mal formé (%1)").arg(QString::fromUtf8(error->message)));
        return false;
    }
    // GIO reads the desktop's lists once, with an open and a read that wait: never on a FIFO or a
    // device.
    if (const QString unsafe = unsafeDesktopList(); !unsafe.isEmpty()) {
        tell(why, QStringLiteral("le fichier %1 des réglages du bureau n'est pas un fichier ordinaire").arg(unsafe));
        return false;
    }
    // NULL when the entry is no application, is hidden, or its program (or TryExec) is not found.
    const std::unique_ptr<GDesktopAppInfo, GObjectFree> app(g_desktop_app_info_new_from_keyfile(keys.get()));
    if (!app) {
        tell(why, QStringLiteral("l'application ne peut pas être lancée : son programme est absent"));
        return false;
    }
    GList *list = nullptr;
    for (const QString &f : files)
        list = g_list_append(list, g_file_new_for_path(QFile::encodeName(f).constData()));
    const std::unique_ptr<GList, FileListFree> kept(list);
    if (!g_app_info_launch(G_APP_INFO(app.get()), list, nullptr, &raw)) {
        const std::unique_ptr<GError, ErrorFree> error(raw);
        tell(why, QString::fromUtf8(error ? error->message : "?"));
        return false;
    }
    return true;
}

} // namespace ombrix
