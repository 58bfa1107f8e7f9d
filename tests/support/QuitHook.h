#pragma once
// The environment of a program a test starts with nobody at the screen: the quit hook
// (QuitHook.cpp) loaded into it, which every `ms` ms closes the box in front, or names the windows
// and the program folder on stdout ("window: <caption>", "folder: <path>") and quits.
#include <QProcessEnvironment>
#include <QString>

namespace ombrix::test {

// Adds `library` to the libraries loaded into a program started with `env`, before its own. Under
// AddressSanitizer the sanitizer's run-time must otherwise come first of all: a preloaded library
// comes before it, which is harmless here, so the order is not checked.
inline void addPreload(QProcessEnvironment &env, const QString &library)
{
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty() ? library : library + QLatin1Char(':') + preload);
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    const QString unchecked = QStringLiteral("verify_asan_link_order=0");
    if (!asan.contains(unchecked))
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan.isEmpty() ? unchecked : asan + QLatin1Char(':') + unchecked);
}

// The quit hook in `env`, stepping every `ms` ms.
inline void addQuitHook(QProcessEnvironment &env, int ms)
{
    addPreload(env, QStringLiteral(OMBRIX_QUIT_HOOK));
    env.insert(QStringLiteral("OMBRIX_QUIT_AFTER_MS"), QString::number(ms));
}

} // namespace ombrix::test
