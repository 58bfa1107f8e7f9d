#include "platform/access/HelpKeys.h"

#include "platform/desktop/Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ombrix::HelpKeys {

namespace {

// The window's topic travels with the window itself, so a closed or deleted window leaves nothing
// behind.
constexpr char kTopic[] = "ombrixHelpTopic";

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        const int t = topic(w->window());
        if (t <= 0)
            return false;
        // A held key repeats its press: one page for the press, none for its repeats.
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            Help::HHDisplayTopicID(t);
        return true;
    }
};

// The one filter, a child of the application it watches (made again for a new application).
void ensureFilter()
{
    static QPointer<HelpKeyFilter> filter;
    if (filter || !qApp)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

void setTopic(QWidget *window, int topic)
{
    if (!window)
        return;
    window->setProperty(kTopic, topic > 0 ? QVariant(topic) : QVariant());
    if (topic > 0)
        ensureFilter();
}

int topic(const QWidget *window)
{
    return window ? window->property(kTopic).toInt() : 0;
}

} // namespace ombrix::HelpKeys
