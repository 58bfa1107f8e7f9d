// The name search typed into at a typist's pace with a screen reader listening: every letter typed is
// kept, in order. A screen reader registers a key listener with the desktop's accessibility bridge,
// which then holds each key until the listener answers, and hands on late, several at once, the keys
// of a listener that answers too late (the bridge gives up on the answer after 100 ms, then posts
// every key it holds). The search at each letter shows the person it finds, a large photo among
// them, taking a turn of the window's loop; the keys that come in that turn are the next letters.
#include "HeardEvents.h"
#include "WindowFixture.h"

#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <utility>
#include <vector>

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A screen reader's key listener as the accessibility bridge serves it: every key the window system
// brings is taken and held, then, when the answer is late (100 ms after the first key held), every
// key held is posted again to where it was going, in order.
class LateKeyListener : public QObject {
public:
    LateKeyListener() { qApp->installEventFilter(this); }
    ~LateKeyListener() override { qApp->removeEventFilter(this); }
    int handedOnLate = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (m_held.empty())
            QTimer::singleShot(100, this, [this] { handOn(); });
        m_held.emplace_back(QPointer<QObject>(watched),
                            new QKeyEvent(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                                          k->nativeModifiers(), k->text(), k->isAutoRepeat(), k->count()));
        return true;
    }

private:
    void handOn()
    {
        std::vector<std::pair<QPointer<QObject>, QKeyEvent *>> held;
        held.swap(m_held);
        for (auto &[to, key] : held) {
            ++handedOnLate;
            if (to)
                QCoreApplication::postEvent(to, key);
            else
                delete key;
        }
    }
    std::vector<std::pair<QPointer<QObject>, QKeyEvent *>> m_held;
};

Qt::Key keyOf(QChar c)
{
    if (c.isDigit())
        return Qt::Key(Qt::Key_0 + c.digitValue());
    return Qt::Key(c.toUpper().unicode());
}

} // namespace

TEST_F(WindowTest, EveryLetterTypedIntoTheNameSearchIsKeptWithAScreenReaderListening)
{
    const struct {
        const char *typed;
        QString found; // the person the search ends on
    } cases[] = {{"Martin", u("Martin")}, {"Eleve01234", u("Eleve01234")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        window.reset();
        // The person found has a large photo (over 500 KB): showing it takes a turn of the loop.
        const QString photo = largePhotoInCleanHome();
        ASSERT_FALSE(photo.isEmpty());
        startWith({{u("Durand"), u("Anne")}, {c.found, u("Paul"), {}, {}, photo}, {u("Zola"), u("Emile")}});
        window->persons().Info_Redim_Pic = u("1"); // the advice on large photos was put away
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        SearchPanel *s = window->search();
        s->txtNom->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(s->txtNom->hasFocus());

        HeardEvents heard;
        LateKeyListener listener;
        const QString text = QString::fromUtf8(c.typed);
        int sent = 0;
        QTimer typist;
        typist.setInterval(60);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            if (sent >= text.size())
                return;
            const QChar ch = text.at(sent++);
            QTest::sendKeyEvent(QTest::Press, window->windowHandle(), keyOf(ch), QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, window->windowHandle(), keyOf(ch), QString(ch), Qt::NoModifier);
        });
        typist.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent == text.size(); }, 10000));
        typist.stop();
        QTest::qWait(400); // the last keys handed on, and handled
        EXPECT_GT(listener.handedOnLate, 0); // the keys came late, several at once
        EXPECT_EQ(s->txtNom->text(), text);
        EXPECT_EQ(grid().TextMatrix(grid().Row(), 0), c.found);
        ASSERT_FALSE(heard.announced.isEmpty());
        EXPECT_TRUE(heard.announced.last().startsWith(u("Personne trouvée : ") + c.found)) << heard.announced.join(u(" | ")).toStdString();
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
    }
}
