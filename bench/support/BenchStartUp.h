#pragma once
// The start-up board of a benchmark that runs the main window: a board written into the data
// folder (made first) and named in the settings file as the file the program opens at its start;
// and the rounds that start the program in a fresh process of the benchmark each, with a home
// folder of their own. Header only: the benchmarks that include it link the main window.
#include "core/AppState.h"
#include "core/settings/DataFolder.h"
#include "mainwindow/MainWindow.h"
#include "platform/files/IniFile.h"
#include "platform/desktop/LargePages.h"
#include "platform/jobs/widgets/FrmWait.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace ombrix::bench {

// Writes the board with `write` as "Grande école.obz" of the data folder and names it the start-up
// file; its path, or an empty text when the folder or the board could not be written.
inline QString startUpBoard(const std::function<bool(const QString &path)> &write)
{
    AppState &st = appState();
    if (!setUpDataFolder(st))
        return QString();
    const QString path = st.Dossier_Donnees + QStringLiteral("Grande école.obz");
    if (!write(path))
        return QString();
    EcrireINI(st.Chemin_INI, QStringLiteral("File"), QStringLiteral("StartUpFile"), path);
    return path;
}

// One round in a fresh process of this benchmark ("--round" and `arguments`), with a home folder of
// its own (settings file, data folder) and the offscreen platform unless another is chosen: the
// figures the round printed, split at white space. Empty (and why on the standard error) when the
// round failed or did not print `figures` figures.
inline QList<QByteArray> runRoundProcess(const QStringList &arguments, int figures)
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--round")} + arguments);
    p.waitForFinished(-1);
    const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
    if (p.exitCode() != 0 || f.size() != figures) {
        std::fprintf(stderr, "round failed: %s\n", p.readAllStandardError().constData());
        return {};
    }
    return f;
}

// The application of a round, started as the program starts (in large pages) and named as it names
// itself (its settings file follows the name); runs `round` and gives its exit code.
inline int roundApplication(int argc, char **argv, const std::function<int()> &round)
{
    restartWithLargePages(argv);
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Kavel"));
    app.setApplicationName(QStringLiteral("Ombrix"));
    return round();
}

// The start-up board loaded into `window`, shown as on a user's screen (1280 x 1024, active) with the
// live progress window. False when the board did not load.
inline bool showMainWindow(MainWindow &window)
{
    installLiveProgressWindow(&window);
    if (!window.Form_Load())
        return false;
    window.resize(1280, 1024);
    window.show();
    window.activateWindow();
    return true;
}

} // namespace ombrix::bench
