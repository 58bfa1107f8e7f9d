#include "platform/widgets/TabRows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace ombrix {

namespace {

const char *const kTabButton = "ombrixTabRowsButton";
const char *const kHiddenBar = "ombrixTabRowsHiddenBar";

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
    if (i && !dynamic_cast<TabButtonAccessible *>(i) && !dynamic_cast<HiddenBarAccessible *>(i))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

} // namespace

TabRows::TabRows(QTabWidget *tabs, int perRow, QWidget *parent) : QWidget(parent), m_tabs(tabs)
{
    static const bool installed = [] {
        QAccessible::installFactory(tabRowsAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    perRow = qMax(1, perRow);
    // Plain buttons, not a button group: Tab goes from one to the next (in a group it stops at the
    // first), and the button of the page shown is kept checked here.
    for (int i = 0; i < tabs->count(); ++i) {
        auto *b = new QPushButton(tabs->tabText(i), this);
        b->setObjectName(QStringLiteral("tab_%1").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        b->setProperty(kTabButton, true);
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
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == m_tabs->currentIndex());
}

} // namespace ombrix
