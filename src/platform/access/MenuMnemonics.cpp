#include "platform/access/MenuMnemonics.h"

#include "platform/access/TellFocus.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>

namespace ombrix::KeyboardAccess {

QChar mnemonicOf(const QString &caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].isLetterOrNumber() ? caption[i + 1].toLower() : QChar();
    }
    return QChar();
}

QString withMnemonic(const QString &caption, QSet<QChar> &used)
{
    if (const QChar m = mnemonicOf(caption); !m.isNull()) {
        used.insert(m);
        return caption;
    }
    auto free = [&](QChar c) {
        const QChar l = c.toLower();
        return l >= QLatin1Char('a') && l <= QLatin1Char('z') && !used.contains(l);
    };
    int at = -1;
    for (int i = 0; i < caption.size() && at < 0; ++i)
        if ((i == 0 || !caption[i - 1].isLetterOrNumber()) && free(caption[i]))
            at = i;
    for (int i = 0; i < caption.size() && at < 0; ++i)
        if (free(caption[i]))
            at = i;
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (at < 0)
        return escaped;
    used.insert(caption[at].toLower());
    // The position shifts by one for each '&' doubled before it.
    const int shift = int(caption.left(at).count(QLatin1Char('&')));
    return escaped.insert(at + shift, QLatin1Char('&'));
}

QString withoutMnemonic(const QString &caption)
{
    QString s;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (++i == caption.size())
                break;
        }
        s += caption[i];
    }
    return s;
}

namespace {

// A menu is heard by its caption: the toolkit names a menu by its window title, which a menu has not.
void nameMenuOf(QAction *a)
{
    if (QMenu *m = a->menu())
        m->setAccessibleName(withoutMnemonic(a->text()));
}

// The menu that opened while Alt was down (Alt and its letter), until an Alt comes up in it.
QPointer<QMenu> &openedWithAlt()
{
    static QPointer<QMenu> m;
    return m;
}

bool isMenuOfBar(const QMenu *menu)
{
    const QAction *a = menu->menuAction();
    if (!a)
        return false;
    for (const QObject *o : a->associatedObjects())
        if (qobject_cast<const QMenuBar *>(o))
            return true;
    return false;
}

bool isAltKey(const QKeyEvent *key) { return key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta; }

} // namespace

bool menuKeys(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && menu->isWindow()) {
            // The modifiers of the last key the window system gave: the letter, with Alt down.
            openedWithAlt() = QGuiApplication::keyboardModifiers() & Qt::AltModifier ? menu : nullptr;
            // A menu of the bar is heard by its name before its first entry: a screen reader skips
            // the bar's caption, whose focus the entry's follows at once, and reads no name of the
            // menu around the entry (Orca 43 reads a popup menu's name nowhere).
            if (isMenuOfBar(menu) && !menu->accessibleName().isEmpty())
                announce(menu->accessibleName());
        }
        break;
    case QEvent::Hide:
        if (watched == openedWithAlt())
            openedWithAlt() = nullptr;
        break;
    case QEvent::KeyRelease:
        if (watched == openedWithAlt() && isAltKey(static_cast<QKeyEvent *>(event)))
            openedWithAlt() = nullptr;
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // The Alt that is still down since the menu opened cannot be pressed again: it is the press
        // of Alt+letter handed on late, which would close the menu it opened.
        if (watched == openedWithAlt() && isAltKey(key) && !key->isAutoRepeat())
            return true;
        // Right and Left in a menu of the bar go to the next menu, the window's control told focused
        // between the two.
        if ((key->key() == Qt::Key_Right || key->key() == Qt::Key_Left) && qobject_cast<QMenu *>(watched)
            && watched == QApplication::activePopupWidget())
            tellOpenMenuEntryAgain();
        break;
    }
    default:
        break;
    }
    return false;
}

void giveMnemonics(QMenu *menu, const QStringList &skip)
{
    QSet<QChar> used;
    QList<QAction *> entries;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (skip.contains(a->objectName()) || !mnemonicOf(a->text()).isNull()) {
            if (const QChar m = mnemonicOf(a->text()); !m.isNull())
                used.insert(m);
            continue;
        }
        entries << a;
    }
    // Visible entries first, so that hidden ones never take a letter a shown one wants.
    std::stable_partition(entries.begin(), entries.end(), [](QAction *a) { return a->isVisible(); });
    for (QAction *a : entries)
        a->setText(withMnemonic(a->text(), used));
    for (QAction *a : menu->actions())
        nameMenuOf(a);
}

void giveMnemonics(QMenuBar *bar)
{
    QSet<QChar> used;
    for (QAction *a : bar->actions())
        if (!a->isSeparator()) {
            a->setText(withMnemonic(a->text(), used));
            nameMenuOf(a);
        }
}

} // namespace ombrix::KeyboardAccess
