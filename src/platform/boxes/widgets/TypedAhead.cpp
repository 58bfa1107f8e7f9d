#include "platform/boxes/widgets/TypedAhead.h"

#include "platform/access/TellFocus.h"
#include "platform/jobs/widgets/InputHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

namespace ombrix {

namespace {

// The box's own refusal: the burst of keys under way as it showed does not act in it.
class TypedAheadGuard : public QObject {
public:
    explicit TypedAheadGuard(QWidget *box) : QObject(box), m_box(box)
    {
        m_burst = KeyboardAccess::lastKeyPressAt(&m_last);
        qApp->installEventFilter(this);
    }
    ~TypedAheadGuard() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
            return false;
        if (!m_box || !inBox(watched))
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const int code = key->key();
        if (t == QEvent::KeyRelease) {
            // The release of a key refused, or of a key pressed before the box came.
            if (!m_refused.contains(code) && m_pressed.contains(code))
                return false;
            m_refused.remove(code);
            event->accept();
            return true;
        }
        if (!typedAhead(key->timestamp())) {
            m_burst = false;
            if (t == QEvent::KeyPress)
                m_pressed.insert(code);
            return false;
        }
        if (t == QEvent::KeyPress) {
            m_last = key->timestamp();
            m_refused.insert(code);
        }
        event->accept();
        return true;
    }

private:
    bool inBox(QObject *watched) const
    {
        if (watched->isWidgetType())
            return static_cast<QWidget *>(watched)->window() == m_box;
        return watched == static_cast<QObject *>(m_box->windowHandle());
    }
    // A key of the burst under way as the box showed: typed before its last key seen then, or less
    // than a pause after the burst's last key.
    bool typedAhead(ulong at) const
    {
        if (!m_burst || at == 0)
            return false;
        return at < m_last || at - m_last < ulong(kTypingPauseMs);
    }

    QPointer<QWidget> m_box;
    bool m_burst = false;
    ulong m_last = 0;
    QSet<int> m_refused; // keys whose press was refused: their release is too
    QSet<int> m_pressed; // keys pressed in the box
};

} // namespace

void refuseKeysTypedAhead(QWidget *box)
{
    if (!box || !qApp)
        return;
    box->setProperty(InputHold::kBoxProperty, true);
    new TypedAheadGuard(box);
}

} // namespace ombrix
