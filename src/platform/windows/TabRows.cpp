#include "platform/windows/TabRows.h"

#include "platform/access/ButtonAccessible.h"
#include "platform/access/HeldAccessible.h"
#include "platform/access/LineEditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace ombrix {

namespace {

const char *const kTabButton = "ombrixTabRowsButton";
const char *const kHiddenBar = "ombrixTabRowsHiddenBar";
const char *const kTabList = "ombrixTabRowsList";

// What assistive technologies are told of a tab's button: a page tab, selected while its page
// shows, that the press action brings forward.
class TabButtonAccessible : public QAccessibleWidget {
public:
    explicit TabButtonAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::PageTab) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            button()->click();
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

// The tab widget's own bar, hidden: it has no place on the screen, so it shows no tabs to them
// (its tabs would be told at made-up places, the first one always focused).
class HiddenBarAccessible : public QAccessibleWidget {
public:
    explicit HiddenBarAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::NoRole) {}
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface *tabRowsAccessible(const QString &, QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (w && w->property(kTabList).toBool())
        return new QAccessibleWidget(w, QAccessible::PageTabList, QStringLiteral("Onglets"));
    if (w && w->property(kTabButton).toBool())
        return new TabButtonAccessible(w);
    if (w && w->property(kHiddenBar).toBool())
        return new HiddenBarAccessible(w);
    return nullptr;
}

// The interface made for `w` before it was marked (a widget may be asked for one while it is
// built) is dropped, so that the next query makes the marked one.
void dropAccessible(QWidget *w)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    QAccessibleInterface *own = behindHold(i);
    if (i && !dynamic_cast<TabButtonAccessible *>(own) && !dynamic_cast<HiddenBarAccessible *>(own)
        && i->role() != QAccessible::PageTabList)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

} // namespace

TabRows::TabRows(QTabWidget *tabs, int perRow, QWidget *parent) : QWidget(parent), m_tabs(tabs)
{
    static const bool installed = [] {
        // The button factory treats a checkable button as a check box: it must be asked after the
        // tab rows' factory (the last installed is asked first), whether or not the program's start
        // installed it already; the hold's interface then goes back in front of them all.
        installLineEditAccessible();
        installButtonAccessible();
        QAccessible::installFactory(tabRowsAccessible);
        installHeldAccessible();
        return true;
    }();
    Q_UNUSED(installed);
    setProperty(kTabList, true);
    dropAccessible(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    perRow = qMax(1, perRow);
    // Plain buttons, not a button group: the button of the page shown is kept checked here, and is
    // the one Tab stops at; the arrows go from button to button (eventFilter).
    for (int i = 0; i < tabs->count(); ++i) {
        auto *b = new QPushButton(tabs->tabText(i), this);
        b->setObjectName(QStringLiteral("tab_%1").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        b->setProperty(kTabButton, true);
        b->installEventFilter(this);
        dropAccessible(b);
        m_buttons << b;
        grid->addWidget(b, i / perRow, i % perRow);
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_tabs->setCurrentIndex(i);
            follow(); // a click on the button of the page shown leaves it checked
        });
    }
    follow();
    connect(tabs, &QTabWidget::currentChanged, this, &TabRows::follow);
    // The tab widget's own bar is hidden; the tab widget takes the focus through it, so that it
    // would be a stop of the Tab chain where the focus cannot go: it takes none.
    tabs->tabBar()->setProperty(kHiddenBar, true);
    dropAccessible(tabs->tabBar());
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabs->tabBar()->hide();
}

void TabRows::follow()
{
    const int current = m_tabs->currentIndex();
    QPushButton *focused = nullptr;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton *b = m_buttons[i];
        b->setChecked(i == current);
        if (b->hasFocus())
            focused = b;
        b->setFocusPolicy(i == current ? Qt::TabFocus : Qt::NoFocus);
    }
    // The page changed while the focus was on the tabs (a click on another, the program's own
    // change): the focus goes with the page's button.
    if (focused && current >= 0 && current < m_buttons.size() && focused != m_buttons[current])
        m_buttons[current]->setFocus(Qt::TabFocusReason);
}

bool TabRows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    const int count = int(m_buttons.size());
    const int current = m_tabs->currentIndex();
    int to = -1;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        to = current - 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        to = current + 1;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Past the first or the last tab, the arrow does nothing, as in a tab bar.
    while (to >= 0 && to < count && !m_tabs->isTabEnabled(to))
        to += to > current ? 1 : -1;
    if (to >= 0 && to < count && to != current) {
        m_tabs->setCurrentIndex(to); // follow() moves the focus onto its button
        follow();
    }
    return true;
}

} // namespace ombrix
