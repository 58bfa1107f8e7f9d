#pragma once
// Checks of a window as a keyboard user meets it, with real key events: the controls that Tab should
// reach, a Tab walk that records where the focus went and whether the user could see it, and Esc.
// Each check returns a description of what is wrong (an empty list when all is well).
#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace ombrix::test {

inline QString nameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        name += QStringLiteral(" \"") + QString(b->text()).remove(QLatin1Char('&')) + QLatin1Char('"');
    return name;
}

// Radio buttons that exclude one another form one stop of the Tab chain (arrows move between
// them): the key of that stop, or the widget itself for every other control.
inline const QObject *stopKey(const QWidget *w)
{
    auto *r = qobject_cast<const QRadioButton *>(w);
    if (!r)
        return w;
    if (r->group() && r->group()->exclusive())
        return r->group();
    return r->autoExclusive() ? r->parentWidget() : w;
}

// Whether `w` stands in the viewport of an item view below `root` (a cell editor, which comes and
// goes with the edit).
inline bool insideItemView(QWidget *w, QWidget *root)
{
    for (QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(p); view && view->viewport()->isAncestorOf(w))
            return true;
    return false;
}

// The controls of `root` a user reaches with Tab as the window is shown now: enabled, visible to
// the user (not on a hidden page or inside a hidden frame), taking the focus by Tab themselves.
inline QList<QWidget *> tabStops(QWidget *root)
{
    QList<QWidget *> stops;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(root) || !w->isEnabled() || w->focusProxy()
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // A tab bar's scroll arrows belong to the bar (its arrow keys); an item view's cell
        // editors come and go with the edit.
        if (qobject_cast<QTabBar *>(w->parentWidget()))
            continue;
        const bool inViewport = insideItemView(w, root);
        if (!inViewport)
            stops << w;
    }
    return stops;
}

// Whether a person sees `w` take the focus: it is shown, inside the window and not wholly clipped
// by the controls around it (a scrolled page brings it into view).
inline QString unseenFocus(QWidget *root, QWidget *w)
{
    if (!w)
        return QStringLiteral("no control has the focus");
    if (w != root && !root->isAncestorOf(w))
        return QStringLiteral("the focus left the window for ") + nameOf(w);
    if (!w->isVisible())
        return nameOf(w) + QStringLiteral(" has the focus while hidden");
    if (w->visibleRegion().isEmpty())
        return nameOf(w) + QStringLiteral(" has the focus out of sight");
    const QRect inWindow(w->mapTo(root, QPoint(0, 0)), w->size());
    if (!root->rect().intersects(inWindow))
        return nameOf(w) + QStringLiteral(" has the focus outside the window");
    return QString();
}

// A multi-line text box that takes Tab as a character rather than as a move of the focus.
inline bool keepsTab(const QWidget *w)
{
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return !p->tabChangesFocus() && !p->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->tabChangesFocus() && !t->isReadOnly();
    return false;
}

// The next stop after `w` in the focus chain of `root`, as Tab would go from a control that lets it.
inline QWidget *nextStop(QWidget *root, QWidget *w)
{
    const QList<QWidget *> stops = tabStops(root);
    for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (stops.contains(n))
            return n;
    return w;
}

struct TabWalk {
    QStringList faults;   // stops never reached, focus unseen, Tab presses that left it where it was
    QStringList keepsTab; // multi-line boxes met that take Tab as a character (stepped over)
};

// Presses Tab (real key events to the focused control) until every stop was met, or up to a bound.
// A multi-line box that takes Tab as a character is stepped over (and named in `keepsTab`).
inline TabWalk walkWithTab(QWidget *root)
{
    TabWalk walk;
    const QList<QWidget *> stops = tabStops(root);
    QSet<const QObject *> wanted;
    for (QWidget *s : stops)
        wanted.insert(stopKey(s));
    if (stops.isEmpty())
        return walk;
    if (!root->isAncestorOf(QApplication::focusWidget()))
        stops.first()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QSet<const QObject *> met;
    const int bound = 3 * int(stops.size()) + 10;
    QWidget *before = QApplication::focusWidget();
    int stuck = 0;
    for (int i = 0; i < bound && !met.contains(wanted); ++i) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : root;
        if (keepsTab(target)) {
            walk.keepsTab << nameOf(target);
            nextStop(root, target)->setFocus(Qt::TabFocusReason);
        } else {
            QTest::keyClick(target, Qt::Key_Tab);
        }
        QApplication::processEvents();
        QWidget *now = QApplication::focusWidget();
        if (const QString f = unseenFocus(root, now); !f.isEmpty()) {
            walk.faults << f;
            break;
        }
        if (now == before) {
            if (++stuck == 3) {
                walk.faults << QStringLiteral("Tab stays on ") + nameOf(now);
                break;
            }
        } else {
            stuck = 0;
        }
        before = now;
        met.insert(stopKey(now));
    }
    for (QWidget *s : stops)
        if (!met.contains(stopKey(s)))
            walk.faults << QStringLiteral("Tab never reaches ") + nameOf(s);
    walk.faults.removeDuplicates();
    walk.keepsTab.removeDuplicates();
    return walk;
}

// The Tab walk of `root`, on each page of each of its tab widgets in turn (chosen as a user does
// with the mouse), each line prefixed with the page's title.
inline TabWalk walkWithTabOnEachPage(QWidget *root)
{
    QList<QTabWidget *> tabs;
    for (QTabWidget *t : root->findChildren<QTabWidget *>())
        if (t->isVisibleTo(root))
            tabs << t;
    if (tabs.isEmpty())
        return walkWithTab(root);
    TabWalk all;
    for (QTabWidget *t : tabs)
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            const TabWalk page = walkWithTab(root);
            for (const QString &f : page.faults)
                all.faults << t->tabText(i) + QStringLiteral(": ") + f;
            for (const QString &k : page.keepsTab)
                all.keepsTab << t->tabText(i) + QStringLiteral(": ") + k;
        }
    return all;
}

// The name a screen reader announces for `w` through Qt's accessibility interface: its name, or,
// for a combo box (whose name on Linux is only its current text), the name of the label that says
// it labels the box.
inline QString announcedName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return QString();
    if (qobject_cast<QComboBox *>(w)) {
        for (const auto &rel : a->relations(QAccessible::Label))
            if (rel.first && !rel.first->text(QAccessible::Name).trimmed().isEmpty())
                return rel.first->text(QAccessible::Name).trimmed().remove(QLatin1Char('&')).remove(QRegularExpression(QStringLiteral("\\s*:\\s*$")));
        return QString();
    }
    return a->text(QAccessible::Name).trimmed();
}

// The controls of `root` a user can reach (disabled ones included) that a screen reader announces
// without a name: through Qt's accessibility interface, an empty name, or for a box or list a name
// that is only the value it shows (a combo box on Linux tells its current text as its name).
inline QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(root) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QTabBar *>(w->parentWidget()))
            continue;
        const bool inViewport = insideItemView(w, root);
        if (inViewport)
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        const QString name = announcedName(w);
        const bool valueOnly = w->accessibleName().isEmpty() && !qobject_cast<QAbstractButton *>(w)
                               && !qobject_cast<QComboBox *>(w) && a && name == a->text(QAccessible::Value).trimmed();
        if (name.isEmpty() || valueOnly)
            unnamed << nameOf(w) + (name.isEmpty() ? QString() : QStringLiteral(" (only its value \"%1\")").arg(name));
    }
    return unnamed;
}

// `unnamedControls` on each page of each tab widget of `root` in turn.
inline QStringList unnamedControlsOnEachPage(QWidget *root)
{
    QStringList all = unnamedControls(root);
    for (QTabWidget *t : root->findChildren<QTabWidget *>()) {
        if (!t->isVisibleTo(root))
            continue;
        const int was = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString &u : unnamedControls(root))
                all << t->tabText(i) + QStringLiteral(": ") + u;
        }
        t->setCurrentIndex(was);
    }
    all.removeDuplicates();
    return all;
}

// Presses Esc on the focused control of `w` (or on `w`); true when the window then closed (or was
// deleted on closing).
inline bool closesOnEscape(QWidget *w)
{
    const QPointer<QWidget> window(w);
    QWidget *target = QApplication::focusWidget();
    if (!target || !(target == w || w->isAncestorOf(target)))
        target = w;
    QTest::keyClick(target, Qt::Key_Escape);
    QApplication::processEvents();
    return window.isNull() || !window->isVisible();
}

} // namespace ombrix::test
