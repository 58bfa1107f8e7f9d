/*
 * Runs a queue of steps from a 25 ms timer: each tick asks the current step whether it is ready,
 * then moves past it and runs its action. The timer is set again before anything else, so the
 * queue goes on inside the event loop of a dialog that an action opened. On the way modalInFront
 * notes each new modal window, compares it with the expected patterns and resets the attempt count
 * by which dismiss gets firmer. The first failure stops the steps, and the ticks after it close
 * what is open and quit.
 */
#include "GuiDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace ombrix::guirun {

namespace {
constexpr int kTickMs = 25;
constexpr int kTicksBetweenAttempts = 8; // a dialog gets 200 ms to go after each attempt

QString nameOf(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
}

// "Class|title|text" of a modal window, its class without namespace, the text a message box's.
QString signatureOf(const QWidget *w)
{
    QString cls = QString::fromLatin1(w->metaObject()->className());
    // A class in a namespace, as a::b::FrmX, gives FrmX; without a colon lastIndexOf gives -1 and
    // mid(0) keeps the whole name.
    cls = cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
    const auto *box = qobject_cast<const QMessageBox *>(w);
    return cls + QLatin1Char('|') + w->windowTitle() + QLatin1Char('|') + (box ? box->text() : QString());
}
} // namespace

GuiDriver::GuiDriver() = default;

void GuiDriver::step(const QString &name, std::function<bool()> ready, std::function<void()> act, int timeoutMs)
{
    Step s{name, std::move(ready), std::move(act), timeoutMs, false, {}};
    // Zero or more only while an action runs. The increment keeps added steps in the order they
    // were given: with 3 here, the first goes to 3 and the next to 4.
    if (m_insertAt >= 0)
        m_steps.insert(m_insertAt++, std::move(s));
    else
        m_steps.append(std::move(s));
}

void GuiDriver::waitFor(const QString &name, std::function<bool()> condition, int timeoutMs)
{
    step(
        name,
        [this, condition] {
            // Asked before anything is closed, so a window that is up when the condition comes
            // true stays open.
            if (condition())
                return true;
            if (QWidget *m = modalInFront())
                dismiss(m);
            else
                closeExtraWindows();
            return false;
        },
        nullptr, timeoutMs);
}

void GuiDriver::settle(const QString &name, int timeoutMs)
{
    waitFor(
        name,
        [this] {
            if (QApplication::activeModalWidget())
                return false;
            // A progress window counts here although closeExtraWindows leaves it alone, so
            // settling lasts until it has gone by itself.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != m_main && w->isVisible() && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip)
                    return false;
            return true;
        },
        timeoutMs);
}

void GuiDriver::start()
{
    QTimer::singleShot(kTickMs, this, [this] { tick(); });
}

void GuiDriver::tick()
{
    // The next tick first: it must come even while the step below waits in a dialog's own loop.
    QTimer::singleShot(kTickMs, this, [this] { tick(); });
    if (failed()) {
        bailOut();
        return;
    }
    // Every modal window that comes up is seen (and checked against the expected ones), whatever
    // step is waiting.
    modalInFront();
    if (m_index >= m_steps.size())
        return;
    Step &s = m_steps[m_index];
    // The clock starts when the step's turn comes, so the time spent on earlier steps does not
    // count against its limit.
    if (!s.started) {
        s.started = true;
        s.clock.start();
        std::printf("step: %s\n", qUtf8Printable(s.name));
        std::fflush(stdout);
    }
    if (s.ready && !s.ready()) {
        if (s.clock.elapsed() > s.timeoutMs)
            fail(QStringLiteral("%1: still waiting after %2 s").arg(s.name).arg(s.timeoutMs / 1000));
        return;
    }
    // Copied, and the index moved on, before the call: the action may insert into m_steps, which
    // can move the step in memory, and a tick inside its dialog must find the next step, not this
    // one again.
    const std::function<void()> act = s.act;
    ++m_index;
    // Steps added by the action come right after it.
    m_insertAt = int(m_index);
    if (act)
        act();
    // A step run inside the action's dialog also ends here, which is why an action has to add its
    // steps before it opens one.
    m_insertAt = -1;
}

void GuiDriver::fail(const QString &why)
{
    // Only the first reason is kept, as later ones are often its consequences.
    if (!m_failure.isEmpty())
        return;
    m_failure = why;
    std::printf("FAILED: %s\n", qUtf8Printable(why));
    if (m_report)
        m_report();
    std::fflush(stdout);
}

QWidget *GuiDriver::modalInFront()
{
    QWidget *m = QApplication::activeModalWidget();
    // m_lastModal turns null when its window is destroyed, so a new dialog at the same address
    // still counts as new. A dialog back in front after another one is noted again, its attempts
    // from zero.
    if (m && m != m_lastModal) {
        m_lastModal = m;
        m_attempts = 0;
        m_modals << m->windowTitle();
        std::printf("modal: %s\n", qUtf8Printable(nameOf(m)));
        if (auto *box = qobject_cast<QMessageBox *>(m))
            std::printf("  %s\n", qUtf8Printable(box->text()));
        std::fflush(stdout);
        const QString seen = signatureOf(m);
        const bool expected = std::any_of(m_expected.cbegin(), m_expected.cend(), [&seen](const QString &pattern) {
            QStringList parts = pattern.split(QLatin1Char('*'));
            for (QString &part : parts)
                part = QRegularExpression::escape(part);
            // Everything but the stars is taken literally, the whole signature has to match, and a
            // star may span the line breaks of a message.
            const QRegularExpression re(QStringLiteral("\\A") + parts.join(QStringLiteral(".*")) + QStringLiteral("\\z"),
                                        QRegularExpression::DotMatchesEverythingOption);
            return re.match(seen).hasMatch();
        });
        if (!expected)
            fail(QStringLiteral("a window the run does not expect: %1").arg(seen));
    }
    return m;
}

void GuiDriver::dismiss(QWidget *modal)
{
    // Called once a tick, it acts on counts 0, 8, 16 and so on and waits in between: Esc at 0, the
    // rejecting button at 8, close() from 16 on.
    const int attempt = m_attempts++;
    if (attempt % kTicksBetweenAttempts != 0)
        return;
    switch (attempt / kTicksBetweenAttempts) {
    case 0: {
        // Esc, to the control that has the focus, as the keyboard gives it.
        QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, Qt::Key_Escape);
        return;
    }
    case 1:
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *b = box->escapeButton();
            for (QAbstractButton *c : box->buttons())
                if (!b && (box->buttonRole(c) == QMessageBox::RejectRole || box->buttonRole(c) == QMessageBox::NoRole))
                    b = c;
            // With neither an escape button nor one of a rejecting role, the last button is taken,
            // so a box with a single "OK" still goes.
            if (!b && !box->buttons().isEmpty())
                b = box->buttons().constLast();
            if (b) {
                b->click();
                return;
            }
        }
        if (auto *d = qobject_cast<QDialog *>(modal)) {
            d->reject();
            return;
        }
        modal->close();
        return;
    default:
        modal->close();
        return;
    }
}

bool GuiDriver::closeExtraWindows()
{
    bool any = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == m_main || !w->isVisible() || qobject_cast<QMenu *>(w) || w->windowType() == Qt::ToolTip)
            continue;
        // A progress window goes by itself when its work is done.
        if (QByteArray(w->metaObject()->className()).endsWith("FrmWait"))
            continue;
        std::printf("window closed: %s\n", qUtf8Printable(nameOf(w)));
        w->close();
        any = true;
    }
    std::fflush(stdout);
    return any;
}

void GuiDriver::bailOut()
{
    // One attempt a tick; the windows below and the program itself are closed only once no modal
    // is left.
    if (QWidget *m = modalInFront()) {
        dismiss(m);
        return;
    }
    closeExtraWindows();
    if (m_main)
        m_main->close();
    QCoreApplication::quit();
}

void pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, Qt::Key(key), modifiers);
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        // Looked up again for each character, since a key may move the focus, for instance into an
        // editor it opens.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        if (qEnvironmentVariableIsSet("GUIRUN_DEBUG"))
            std::printf("  key %s to %s %s\n", qUtf8Printable(QString(c)), target->metaObject()->className(),
                        qUtf8Printable(target->objectName()));
        if (c.unicode() < 128) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            // For a letter such as "é" the key code is that of its capital, U+00C9, which is also
            // the value of Qt::Key_Eacute; the text sent keeps the letter as typed.
            const auto key = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace ombrix::guirun
