#include "outputs/views/forms/HelpKey.h"

#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace ombrix {

namespace {
// The window's own F1: the key reaches the window when no control of it takes the key.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(QWidget *window, std::function<void()> run) : QObject(window), m_run(std::move(run)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            m_run();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_run;
};
} // namespace

void showHelpTopic(int topic)
{
    Help::HHDisplayTopicID(topic);
}

void installHelpKey(QWidget *window, int topic, std::function<void()> before)
{
    auto run = [topic, before] {
        if (before)
            before();
        showHelpTopic(topic);
    };
    // F1 wherever the focus is in the window (a shortcut), and on the window itself.
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, run);
    window->installEventFilter(new HelpKeyFilter(window, run));
}

} // namespace ombrix
