#pragma once
// Keys as the window system brings them to the program: queued, not delivered at once, each going
// to the window that has the focus when its turn comes, as keys typed ahead of a window reach it
// (the first letters before the window has come, the next ones after).
#include <QString>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace ombrix::test {

// The underlined letter of a menu's or an entry's caption ("&Fichier": f).
inline QString mnemonicOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.mid(i + 1, 1).toLower();
    }
    return QString();
}

// The key of a character typed ("a": Qt::Key_A, " ": Qt::Key_Space).
inline Qt::Key keyOf(QChar ch)
{
    if (ch == QLatin1Char(' '))
        return Qt::Key_Space;
    if (ch.isDigit())
        return Qt::Key(Qt::Key_0 + ch.digitValue());
    return Qt::Key(ch.toUpper().unicode());
}

// A key pressed and released, queued for the window that has the focus when it comes (`into`
// null), or for `into`; `timestamp` (milliseconds, the window system's clock) when it matters.
inline void queueKey(Qt::Key key, Qt::KeyboardModifiers mods, const QString &text, QWindow *into = nullptr,
                     ulong timestamp = 0)
{
    using WSI = QWindowSystemInterface;
    if (timestamp) {
        WSI::handleKeyEvent<WSI::AsynchronousDelivery>(into, timestamp, QEvent::KeyPress, key, mods, text);
        WSI::handleKeyEvent<WSI::AsynchronousDelivery>(into, timestamp + 1, QEvent::KeyRelease, key, mods, text);
        return;
    }
    WSI::handleKeyEvent<WSI::AsynchronousDelivery>(into, QEvent::KeyPress, key, mods, text);
    WSI::handleKeyEvent<WSI::AsynchronousDelivery>(into, QEvent::KeyRelease, key, mods, text);
}

// Each character of `text` typed so.
inline void queueText(const QString &text, QWindow *into = nullptr)
{
    for (const QChar ch : text)
        queueKey(keyOf(ch), Qt::NoModifier, QString(ch), into);
}

} // namespace ombrix::test
