#include "platform/access/TellFocus.h"

#include "platform/access/QuietOpening.h"
#include "platform/access/ScreenReaderOutlet.h"


#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <memory>
#include <utility>

namespace ombrix::KeyboardAccess {

namespace {

// The header that shows the view's column titles, when it is shown.
QHeaderView *shownTitles(QAbstractItemView *view)
{
    QHeaderView *header = nullptr;
    if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    else if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    return header && !header->isHidden() ? header : nullptr;
}

// The notification that `announce` shows: a widget of no window that is never drawn, heard with the
// role of a notification (the toolkit has no such widget of its own).
class Announcement : public QWidget {
public:
    Announcement() { setAttribute(Qt::WA_DontShowOnScreen); }
};

QAccessibleInterface *announcementInterface(const QString &, QObject *object)
{
    if (auto *a = dynamic_cast<Announcement *>(object))
        return new QAccessibleWidget(a, QAccessible::Notification);
    return nullptr;
}

// The notifications take turns: a screen reader that falls behind drops a notification's showing when
// a later showing of the same object waits in its queue (Orca takes it for a repeat), so that the
// words said just before another announcement ("Visagerie Classe ouvert, 28 personnes" before the
// menu's "Fichier") would be lost. Each announcement shows the one least recently used.
constexpr int kAnnouncements = 8;
QPointer<Announcement> &announcement()
{
    static QPointer<Announcement> ring[kAnnouncements];
    static int next = 0;
    QPointer<Announcement> &a = ring[next];
    next = (next + 1) % kAnnouncements;
    if (!a) {
        // Installed with the application there (a factory installed before it is not asked).
        static const bool factory = (QAccessible::installFactory(announcementInterface), true);
        Q_UNUSED(factory);
        a = new Announcement;
        a->setObjectName(QStringLiteral("ombrixAnnouncement"));
        qAddPostRoutine([] {
            for (QPointer<Announcement> &each : ring)
                delete each.data();
        });
    }
    return a;
}

// A window over `window`, or a command of `window` under way: a modal one, another window active, a program dialog in its opening, or a
// window that stands over the others while it shows (the progress window, which shows without taking
// the activation). The user is not on the table then: its cell, told now, would be heard as the window
// opens, or between two boxes. A window the user merely left open beside it (Préférences) is no such
// window: a table of the active window is told.
// The windows where a command runs (`CommandUnderWay`), each once per command under way, and the
// tables whose cell was not told meanwhile: told once the last command of their window is over, when
// they have the focus still (a dialog the command showed and closed gives it back).
QList<const QWidget *> &commandsUnderWay()
{
    static QList<const QWidget *> windows;
    return windows;
}
QList<QPointer<QAbstractItemView>> &untoldDuringCommand()
{
    static QList<QPointer<QAbstractItemView>> views;
    return views;
}
quint64 &announcementsMade()
{
    static quint64 count = 0;
    return count;
}

// The window asked to come to the front (`windowComing`) until it comes, and the tables held back
// meanwhile.
struct Coming {
    QPointer<QWidget> window;
    QList<QPointer<QAbstractItemView>> held;
    bool came = false; // the window has had the activation since it was asked for
};
Coming &coming()
{
    static Coming c;
    return c;
}

// The hold ends: the tables held back that have the focus now (the user is on them) are told.
void endComing()
{
    Coming &c = coming();
    c.window = nullptr;
    c.came = false;
    const QList<QPointer<QAbstractItemView>> held = std::exchange(c.held, {});
    for (const QPointer<QAbstractItemView> &view : held)
        if (view && view->hasFocus())
            tellCurrentCellOnceFocused(view);
}

// What ends the hold, on events: the window asked for gone or hidden (it will not come), and the
// safety bound's timer for a window that never comes, or that the user left at once (the window
// system's switch tells this program nothing). The user's own input, once the window has come, ends
// it too (see noteInput).
class ComingWatch : public QObject {
public:
    static ComingWatch &the()
    {
        static ComingWatch *watch = new ComingWatch; // lives for the program (no QObject at exit)
        return *watch;
    }
    void watch(QWidget *window)
    {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_asked = window;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &ComingWatch::gone, Qt::UniqueConnection);
        m_bound.start(kComingMs);
    }
    void end()
    {
        m_bound.stop();
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = nullptr;
        m_asked = nullptr;
        endComing();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::WindowActivate)
                coming().came = true;
            else if (event->type() == QEvent::Hide)
                QMetaObject::invokeMethod(this, [this] { if (m_window && !m_window->isVisible()) end(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    ComingWatch()
    {
        m_bound.setSingleShot(true);
        connect(&m_bound, &QTimer::timeout, this, [this] { end(); });
    }
    void gone(QObject *window)
    {
        if (window == m_asked)
            end();
    }
    QPointer<QWidget> m_window;
    const QObject *m_asked = nullptr; // compared only: the window asked for last
    QTimer m_bound;
};

bool windowComingOver(const QWidget *window)
{
    const QWidget *w = coming().window;
    return w && w != window && w->isVisible() && !w->isActiveWindow();
}

bool windowOver(const QWidget *window)
{
    if (commandsUnderWay().contains(window))
        return true;
    if (windowComingOver(window))
        return true;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        return true;
    if (QWidget *active = QApplication::activeWindow(); active && active != window)
        return true;
    if (anyWindowOpening())
        return true;
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops)
        if (top != window && top->isVisible() && top->property(kStandsOver).toBool())
            return true;
    return false;
}

bool &typingNow()
{
    static bool t = false;
    return t;
}

// The last key press noted, by the window system's clock.
struct LastKeyPress {
    bool seen = false;
    ulong at = 0;
};
LastKeyPress &lastKeyPress()
{
    static LastKeyPress k;
    return k;
}

} // namespace

void windowComing(QWidget *window)
{
    if (!window || !window->isVisible() || window->isActiveWindow() || !qApp)
        return;
    Coming &c = coming();
    c.window = window;
    c.held.clear();
    c.came = false;
    // Held until the window has come and the user acts, not only until it comes: the window
    // system's own choice of the window underneath may come after it, and take it back from it for
    // a moment. The window gone, or the bound passed, the table the user is left on, if any, is told
    // (the window did not come, or the user went back).
    ComingWatch::the().watch(window);
}

CommandUnderWay::CommandUnderWay(QWidget *window) : m_window(window), m_announcements(announcementsMade())
{
    commandsUnderWay().append(window);
}

CommandUnderWay::~CommandUnderWay()
{
    commandsUnderWay().removeOne(m_window);
    if (commandsUnderWay().contains(m_window))
        return;
    // A command that said its own last word (a job's end, "Recherche des photos terminée") is not
    // followed by the cell, which would cut it.
    const bool announced = m_announcements != announcementsMade();
    QList<QPointer<QAbstractItemView>> &untold = untoldDuringCommand();
    for (qsizetype i = untold.size() - 1; i >= 0; --i) {
        QAbstractItemView *view = untold.at(i);
        if (view && view->window() != m_window)
            continue;
        untold.removeAt(i);
        if (view && view->hasFocus() && !announced)
            tellCurrentCellOnceFocused(view);
    }
}

void noteInput(const QEvent *event)
{
    // The user acts once the window asked for has come: what is activated from now on is the user's.
    if (coming().came && qApp
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        && event->spontaneous())
        ComingWatch::the().end();
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->timestamp() != 0)
            lastKeyPress() = {true, key->timestamp()};
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed && !typingNow() && qApp)
            QMetaObject::invokeMethod(qApp, [] { typingNow() = false; }, Qt::QueuedConnection);
        typingNow() = typed;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        typingNow() = false;
        break;
    default:
        break;
    }
}

bool typing() { return typingNow(); }


bool lastKeyPressAt(ulong *at)
{
    *at = lastKeyPress().at;
    return lastKeyPress().seen;
}

void announce(const QString &text)
{
    if (!heard() || text.trimmed().isEmpty() || !qApp)
        return;
    ++announcementsMade();
    Announcement *const a = announcement();
    a->setAccessibleName(text);
    QAccessibleEvent shown(a, QAccessible::ObjectShow);
    tell(&shown);
}

namespace {
// The words waiting for the focus to come into a window, one text a window: words asked anew for a
// window replace those still waiting (they were about a board no longer open, and would be heard
// with the new ones at the next open).
struct WaitingWords {
    QPointer<QWidget> window;
    QString text;
    QMetaObject::Connection focus;
};
QList<std::shared_ptr<WaitingWords>> &waitingWords()
{
    static QList<std::shared_ptr<WaitingWords>> all;
    return all;
}
} // namespace

void announceOnceFocusIn(QWidget *window, const QString &text)
{
    if (!heard())
        return;
    const QPointer<QWidget> to(window);
    auto inWindow = [to](const QWidget *w) { return w && to && w->window() == to; };
    // Words for a window that has closed by the time they would be said are dropped.
    const bool forWindow = window != nullptr;
    auto say = [text, to, forWindow] {
        QMetaObject::invokeMethod(
            qApp,
            [text, to, forWindow] {
                if (!forWindow || (to && to->isVisible()))
                    announce(text);
            },
            Qt::QueuedConnection);
    };
    QList<std::shared_ptr<WaitingWords>> &all = waitingWords();
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        if (!all.at(i)->window || all.at(i)->window == window) {
            QObject::disconnect(all.at(i)->focus);
            all.removeAt(i);
        }
    if (!window || inWindow(QApplication::focusWidget())) {
        say();
        return;
    }
    auto waiting = std::make_shared<WaitingWords>();
    waiting->window = window;
    waiting->text = text;
    const std::weak_ptr<WaitingWords> weak = waiting;
    auto done = [weak, say] {
        const std::shared_ptr<WaitingWords> w = weak.lock();
        if (!w)
            return;
        QObject::disconnect(w->focus);
        waitingWords().removeAll(w);
        say();
    };
    waiting->focus = QObject::connect(qApp, &QApplication::focusChanged, window, [inWindow, done](QWidget *, QWidget *now) {
        if (inWindow(now))
            done();
    });
    all.append(waiting);
    // The focus may never be told to come (the window system gave the window the activation without
    // the toolkit seeing it come back): the words are said once the window has had the time to come,
    // where it is shown.
    QTimer::singleShot(kComingMs, window, [done] { done(); });
}

int lineOf(QAbstractItemView *view, const QModelIndex &index)
{
    if (!index.isValid())
        return -1;
    auto *tree = qobject_cast<QTreeView *>(view);
    if (!tree)
        return index.row();
    int line = 0;
    for (QModelIndex above = tree->indexAbove(index); above.isValid(); above = tree->indexAbove(above))
        ++line;
    return line;
}

QAccessibleInterface *cellInterface(QAbstractItemView *view, int row, int column)
{
    QAccessibleInterface *table = view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    if (!cells || row < 0 || column < 0 || row >= cells->rowCount() || column >= cells->columnCount())
        return nullptr;
    return cells->cellAt(row, column);
}

void tellFocusOnCell(QAbstractItemView *view, int row, int column)
{
    if (!heard())
        return;
    QAccessibleInterface *cell = cellInterface(view, row, column);
    QAccessibleInterface *table = cell ? QAccessible::queryAccessibleInterface(view) : nullptr;
    const int child = table ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(child);
    tell(&focus);
}

QString cellInWords(QAbstractItemView *view, int row, int column)
{
    QAccessibleInterface *cell = cellInterface(view, row, column);
    if (!cell)
        return QString();
    const QString value = cell->text(QAccessible::Name).simplified();
    QHeaderView *header = shownTitles(view);
    QString title;
    if (header && view->model()) {
        const QVariant whole = view->model()->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole);
        title = (whole.isValid() ? whole : view->model()->headerData(column, Qt::Horizontal)).toString().simplified();
    }
    return title.isEmpty() ? value : title + QStringLiteral(" : ") + value;
}

void tellCurrentCell(QAbstractItemView *view)
{
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    if (!heard() || !current.isValid() || !view->hasFocus())
        return;
    const int line = lineOf(view, current);
    tellFocusOnCell(view, line, current.column());
    if (shownTitles(view))
        announce(cellInWords(view, line, current.column()));
}

void tellCurrentCellOnceFocused(QAbstractItemView *view)
{
    if (!heard() || !view)
        return;
    // The cell current when the call runs (a grid sets its current cell from its own row and column
    // as it takes the focus, after this is queued); a view that lost the focus or whose window closed
    // meanwhile tells nothing. A menu going from one menu of the bar to the next gives the focus back
    // to the window for a moment (the first menu closed, the next not yet open): nothing is told while
    // a menu is open. A cell is told when the user comes to it, not when a window opens over the table
    // (a box closed and the next one shown at once, a dialog opened from a menu or a choice window).
    const QPointer<QAbstractItemView> to(view);
    QMetaObject::invokeMethod(
        view,
        [to] {
            if (!to || !to->isVisible() || !to->window()->isVisible() || QApplication::activePopupWidget())
                return;
            if (commandsUnderWay().contains(to->window())) {
                if (!untoldDuringCommand().contains(to))
                    untoldDuringCommand().append(to);
                return;
            }
            if (windowComingOver(to->window())) {
                if (!coming().held.contains(to))
                    coming().held.append(to);
                return;
            }
            if (!windowOver(to->window()))
                tellCurrentCell(to);
        },
        Qt::QueuedConnection);
}

void tellCellState(QAbstractItemView *view, int row, int column, QAccessible::State changed)
{
    if (!heard())
        return;
    if (QAccessibleInterface *cell = cellInterface(view, row, column)) {
        QAccessibleStateChangeEvent event(cell, changed);
        tell(&event);
    }
}

void tellValueUnderArrows(QComboBox *combo)
{
    if (!combo)
        return;
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo](int index) {
        const bool focused = combo->hasFocus() || (combo->lineEdit() && combo->lineEdit()->hasFocus());
        const bool listOpen = combo->view() && combo->view()->isVisible();
        if (index >= 0 && focused && !listOpen && !typing())
            announce(combo->currentText());
    });
}

void tellFocusOn(QWidget *w)
{
    if (!heard() || !w || !w->hasFocus())
        return;
    QAccessibleEvent focus(w, QAccessible::Focus);
    tell(&focus);
}

void tellOpenMenuEntryAgain()
{
    if (!heard() || !qApp)
        return;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->activeAction())
                return;
            QAccessibleEvent focus(menu, QAccessible::Focus);
            focus.setChild(int(menu->actions().indexOf(menu->activeAction())));
            tell(&focus);
        },
        Qt::QueuedConnection);
}

void tellOnFocusIn(QWidget *w, Qt::FocusReason reason)
{
    // The window's control takes the focus while a menu is open (a menu going to the next menu of
    // the bar): the screen reader is to stay on the menu.
    if (qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        tellOpenMenuEntryAgain();
        return;
    }
    // A table or a tree taken other than by a click (Tab, a window closed in front of it): Qt tells
    // the bare table, and a screen reader reads the row; the current cell is told with its column,
    // after the table. A menu closed gives the table its focus back without the user moving: its
    // entry may open a window at once, and the cell would be heard as that window opens.
    // A list that stands on an entry already as it takes the focus (one the window chose as it opened,
    // the person's own photo) is told only as a list: its entry is told too. An entry the focus-in
    // makes current is told by the toolkit, and not twice.
    if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason
            && (qobject_cast<QTableView *>(view) || qobject_cast<QTreeView *>(view) || qobject_cast<QListView *>(view)))
            tellCurrentCellOnceFocused(view);
        return;
    }
    // A multi-line text box is read at its caret's line, empty after a final line break ("Bonjour,"
    // then the caret on the next line): its text is its description as it takes the focus.
    QString text;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        text = plain->toPlainText();
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        text = rich->toPlainText();
    if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) {
        text = text.simplified();
        if (text.size() > kDescribedLength)
            text = text.left(kDescribedLength) + QStringLiteral("…");
        if (w->accessibleDescription() != text)
            w->setAccessibleDescription(text);
        return;
    }
    // A cell's editor (a box laid over the cell, or the view's own editor in its viewport) is read by
    // its focus, as any box: its name (the cell's field), its text. Its caret's moves as it opens
    // are left out until then (read first, they would bring a screen reader onto it without a word);
    // words of the program's own beside its focus would say its value twice. Opened by a letter typed,
    // it is left as the typing has it (see `noteInput`).
    if (!qobject_cast<QLineEdit *>(w))
        return;
    bool inCell = w->objectName() == QLatin1String("txtEdit");
    for (QWidget *p = w->parentWidget(); p && !inCell && !p->isWindow(); p = p->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(p); view && view->viewport()->isAncestorOf(w))
            inCell = true;
    if (!inCell || !typing())
        noteFocusComing(w);
}

} // namespace ombrix::KeyboardAccess
