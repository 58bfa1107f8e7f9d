#include "platform/access/ControlNames.h"

#include "platform/access/TellFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <climits>

namespace ombrix::KeyboardAccess {

bool holdsValue(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QAbstractSlider *>(w);
}

bool isControl(const QWidget *w)
{
    if (w->isWindow() || w->focusPolicy() == Qt::NoFocus)
        return false;
    if (!holdsValue(w) && !qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QTabBar *>(w)
        && !qobject_cast<const QGroupBox *>(w))
        return false;
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (auto *view = qobject_cast<const QAbstractItemView *>(p); view && view->viewport()->isAncestorOf(w))
            return false;
        if (qobject_cast<const QTabBar *>(p))
            return false;
    }
    return true;
}

namespace {

QRect inWindow(const QWidget *w, const QWidget *window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

bool shown(const QWidget *w, const QWidget *window) { return w == window || w->isVisibleTo(window); }

// The labels of the window that may name a control: shown with the control, a short text, buddy of
// no other control.
int letters(const QString &t)
{
    int n = 0;
    for (const QChar c : t)
        n += c.isLetter() ? 1 : 0;
    return n;
}

// The text a widget shows as a label: a label's text, or the caption of a radio button or check
// box that ends with a colon ("Mise à jour de la colonne :" before its list).
QString labelText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w); b && b->text().trimmed().endsWith(QLatin1Char(':')))
        return b->text();
    return QString();
}

QList<QWidget *> labelsOf(QWidget *window)
{
    QList<QWidget *> labels;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString raw = labelText(w);
        const QString t = nameFromLabel(raw);
        if (t.isEmpty() || t.size() > 80 || letters(t) < 2 || !shown(w, window) || raw.contains(QLatin1Char('<')))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            continue;
        labels << w;
    }
    return labels;
}

QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (isControl(w) && shown(w, window))
            controls << w;
    return controls;
}

// The label just left of `c` on the same line, or just above it, with no other control between.
QWidget *labelBeside(QWidget *c, QWidget *window, const QList<QWidget *> &labels, const QList<QWidget *> &controls)
{
    if (!shown(c, window))
        return nullptr;
    const QRect r = inWindow(c, window);
    // The nearest control to the right of (or below) the label must be `c` itself.
    auto nearestRight = [&](const QRect &l) {
        QWidget *best = nullptr;
        int bestGap = INT_MAX;
        for (QWidget *o : controls) {
            const QRect q = inWindow(o, window);
            if (q.left() < l.right() - 2
                || qAbs(q.center().y() - l.center().y()) > qMax(12, qMin(q.height(), l.height()) / 2 + 4))
                continue;
            if (q.left() - l.right() < bestGap) {
                bestGap = q.left() - l.right();
                best = o;
            }
        }
        return best;
    };
    auto nearestBelow = [&](const QRect &l) {
        QWidget *best = nullptr;
        int bestGap = INT_MAX;
        for (QWidget *o : controls) {
            const QRect q = inWindow(o, window);
            if (q.top() < l.bottom() - 2 || q.right() < l.left() || q.left() > l.right())
                continue;
            if (q.top() - l.bottom() < bestGap) {
                bestGap = q.top() - l.bottom();
                best = o;
            }
        }
        return best;
    };
    QWidget *left = nullptr, *above = nullptr;
    int leftGap = 160, aboveGap = 40;
    for (QWidget *l : labels) {
        if (l == c)
            continue;
        const QRect q = inWindow(l, window);
        const bool sameLine = qAbs(q.center().y() - r.center().y()) <= qMax(q.height(), qMin(r.height(), 40)) / 2 + 2;
        if (sameLine && q.right() <= r.left() + 4 && r.left() - q.right() < leftGap && nearestRight(q) == c) {
            leftGap = r.left() - q.right();
            left = l;
        }
        // A label that names a control on its own line names none below it.
        QWidget *onItsLine = nearestRight(q);
        const bool labelsItsLine = onItsLine && inWindow(onItsLine, window).left() - q.right() < 160;
        const bool overlaps = q.left() <= r.right() && q.right() >= r.left() && q.left() >= r.left() - 12;
        if (!labelsItsLine && overlaps && q.bottom() <= r.top() + 4 && r.top() - q.bottom() < aboveGap
            && nearestBelow(q) == c) {
            aboveGap = r.top() - q.bottom();
            above = l;
        }
    }
    return left ? left : above;
}

// The window's own text for a control that none of the rules above names.
QString ownName(QWidget *c)
{
    if (auto *g = qobject_cast<QGroupBox *>(c))
        return nameFromLabel(g->title());
    if (auto *tabs = qobject_cast<QTabBar *>(c); tabs && tabs->currentIndex() >= 0)
        return QStringLiteral("Onglets");
    return QString();
}

// A closed combo box's value is heard with its name: the description reads "Label : value" ("Label :
// vide" without a value) and follows the value (each change tells the screen reader, which speaks it
// for the focused box).
// An item may give its whole text for this (Qt::AccessibleTextRole) where it shows a shortened one.
void describeValue(QComboBox *combo)
{
    const QString label = combo->accessibleName();
    const QVariant whole = combo->currentData(Qt::AccessibleTextRole);
    QString value = (whole.isValid() ? whole.toString() : combo->currentText()).simplified();
    // A box without a value says so, as an empty cell of a grid does.
    if (value.isEmpty() && !label.isEmpty())
        value = QStringLiteral("vide");
    const QString description = label.isEmpty() ? value : label + QStringLiteral(" : ") + value;
    if (combo->accessibleDescription() != description) {
        combo->setAccessibleDescription(description);
        QAccessibleEvent changed(combo, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// A screen reader takes a new name of a combo box for a repeat and says nothing: the value the user
// chose with the arrows in the closed box is announced (its whole text where an item gives one). The
// focus stays on the box: told on an item of its list, which stands in a window of its own, it would
// take a screen reader out of the box and have the list introduced ("Liste à 4 éléments").
// A box that takes a text too (the name search's "Recherche sur") is read by its text box, whose text
// the value chosen replaces: announced as well, the value would be said twice.
void tellChosenValue(QComboBox *combo)
{
    QAbstractItemView *view = combo->view();
    if (!heard() || !combo->hasFocus() || !view || view->isVisible() || combo->currentIndex() < 0 || combo->isEditable())
        return;
    const QVariant whole = combo->currentData(Qt::AccessibleTextRole);
    const QString value = (whole.isValid() ? whole.toString() : combo->currentText()).simplified();
    announce(value.isEmpty() ? QStringLiteral("vide") : value);
}

void sayValue(QComboBox *combo)
{
    describeValue(combo);
    if (combo->property("ombrixSaysValue").toBool())
        return;
    combo->setProperty("ombrixSaysValue", true);
    if (combo->view() && !combo->accessibleName().isEmpty())
        combo->view()->setAccessibleName(combo->accessibleName());
    QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo] { describeValue(combo); });
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { describeValue(combo); });
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { tellChosenValue(combo); });
}

void nameControl(QWidget *c, QWidget *window, const QList<QWidget *> &labels, const QList<QWidget *> &controls)
{
    QString name = c->accessibleName();
    auto *button = qobject_cast<QAbstractButton *>(c);
    // A button is named by its caption, unless the caption is a sign ("...", "X", an arrow): then
    // by its tool tip.
    if (!name.isEmpty() || (button && letters(button->text()) >= 2)) {
    } else if (!holdsValue(c) && !button && !spokenName(c).isEmpty()) {
        return;
    } else if (button && !c->toolTip().isEmpty()) {
        name = nameFromLabel(c->toolTip());
    } else if (button && !button->text().isEmpty()) {
        return;
    } else {
        for (QLabel *l : window->findChildren<QLabel *>())
            if (l->buddy() == c)
                name = nameFromLabel(l->text());
        if (name.isEmpty())
            if (QWidget *l = labelBeside(c, window, labels, controls))
                name = nameFromLabel(labelText(l));
        if (name.isEmpty())
            name = nameFromLabel(c->toolTip());
        if (name.isEmpty())
            name = ownName(c);
        // A lone control in a framed group takes the group's caption.
        if (name.isEmpty())
            for (QWidget *p = c->parentWidget(); p && p != window && name.isEmpty(); p = p->parentWidget())
                if (auto *g = qobject_cast<QGroupBox *>(p)) {
                    int inGroup = 0;
                    for (QWidget *o : controls)
                        inGroup += g->isAncestorOf(o) && holdsValue(o) ? 1 : 0;
                    if (inGroup == 1)
                        name = nameFromLabel(g->title());
                    break;
                }
    }
    if (name.isEmpty())
        return;
    if (c->accessibleName().isEmpty())
        c->setAccessibleName(name);
    // On Linux a combo box tells its current text as its name; screen readers take its name from
    // the label that says it labels the box (its buddy among the box's siblings).
    if (auto *combo = qobject_cast<QComboBox *>(c); combo && combo->parentWidget()) {
        QLabel *label = nullptr;
        for (QLabel *l : combo->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == combo || (!l->buddy() && !label && nameFromLabel(l->text()) == name))
                label = l;
        if (!label) {
            label = new QLabel(name, combo->parentWidget());
            label->setObjectName(QStringLiteral("accessibleLabel"));
            label->hide(); // only said, never shown
        }
        label->setBuddy(combo);
    }
    if (auto *combo = qobject_cast<QComboBox *>(c))
        sayValue(combo);
    if (QWidget *proxy = c->focusProxy(); proxy && proxy->accessibleName().isEmpty())
        proxy->setAccessibleName(name);
    if (auto *combo = qobject_cast<QComboBox *>(c); combo && combo->lineEdit() && combo->lineEdit()->accessibleName().isEmpty())
        combo->lineEdit()->setAccessibleName(name);
}

// Marks put on what has been named: a window once its controls have been (its later shows cost
// nothing), a control once it has been through a naming pass while shown and laid out (a control
// that no label names then is named by its form).
const char *const kWindowNamed = "ombrixNamesGiven";
const char *const kControlNamed = "ombrixNamed";
const char *const kPending = "ombrixNamesPending"; // a pass for newly shown controls is on its way
const char *const kPagesNamed = "ombrixPagesNamed";

// A tab widget's pages stand in a stack that a screen reader announces as the focus enters a page:
// it is named by the page's tab, never heard as a bare "layered pane".
void namePages(QWidget *window)
{
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        auto *stack = tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
        if (!stack || stack->property(kPagesNamed).toBool())
            continue;
        stack->setProperty(kPagesNamed, true);
        auto name = [tabs, stack] {
            const int i = tabs->currentIndex();
            stack->setAccessibleName(i >= 0 ? nameFromLabel(tabs->tabText(i)) : QString());
        };
        name();
        QObject::connect(tabs, &QTabWidget::currentChanged, stack, name);
    }
}

// Whether a screen reader has a name for `c` other than the value it shows.
bool hasName(QWidget *c)
{
    return !c->accessibleName().isEmpty() || (!holdsValue(c) && !spokenName(c).isEmpty());
}

// A line box that never held a text has no caret position yet: the first time it takes the focus,
// Qt tells that its caret moved (to the start) before it tells the focus, and a screen reader (Orca)
// takes that move for the focus coming, silently, so that the focus then told is no news and the
// box is not announced. Its caret is put where it stands while the box is named, before any focus,
// so that the focus is told first, as for every box that holds a text.
void placeCaret(QWidget *c)
{
    QLineEdit *box = qobject_cast<QLineEdit *>(c);
    if (auto *combo = qobject_cast<QComboBox *>(c))
        box = combo->lineEdit();
    if (box && !box->hasFocus())
        box->setCursorPosition(box->cursorPosition());
}

// Names the controls of `window` that are shown and not named yet, in one pass over the window.
void nameNewControls(QWidget *window)
{
    namePages(window);
    QList<QWidget *> fresh;
    const QList<QWidget *> controls = controlsOf(window);
    for (QWidget *c : controls)
        if (!c->property(kControlNamed).toBool())
            fresh << c;
    if (fresh.isEmpty())
        return;
    const QList<QWidget *> labels = labelsOf(window);
    for (QWidget *c : fresh) {
        nameControl(c, window, labels, controls);
        placeCaret(c);
        c->setProperty(kControlNamed, true);
    }
}

} // namespace

void nameOnShow(QWidget *w)
{
    if (w->isWindow()) {
        if (!qobject_cast<QMenu *>(w)) {
            nameNewControls(w);
            w->setProperty(kWindowNamed, true);
        }
        return;
    }
    if (w->property(kControlNamed).toBool() || !isControl(w))
        return;
    // A control shown after its window (a tab page, a panel): named once the window has laid it out,
    // with the window's other new controls in the same pass. Before the window's own show, that show
    // does it.
    QWidget *window = w->window();
    if (window && window->property(kWindowNamed).toBool() && !window->property(kPending).toBool()) {
        window->setProperty(kPending, true);
        QMetaObject::invokeMethod(
            window,
            [window] {
                window->setProperty(kPending, false);
                nameNewControls(window);
            },
            Qt::QueuedConnection);
    }
}

QString nameFromLabel(const QString &text)
{
    QString t;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                t += text[++i];
            continue;
        }
        t += text[i];
    }
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QString spokenName(QWidget *w)
{
    QAccessibleInterface *a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

void nameControls(QWidget *root)
{
    if (!root)
        return;
    QWidget *window = root->window();
    namePages(window);
    const QList<QWidget *> labels = labelsOf(window);
    const QList<QWidget *> controls = controlsOf(window);
    for (QWidget *c : root->findChildren<QWidget *>())
        if (isControl(c)) {
            nameControl(c, window, labels, controls);
            placeCaret(c);
            if (shown(c, window) && hasName(c))
                c->setProperty(kControlNamed, true);
        }
}

} // namespace ombrix::KeyboardAccess
