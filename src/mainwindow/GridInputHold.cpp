/*
 * Filters events for the whole application and keeps a copy of the user input aimed at the window
 * while a scope is alive. Scopes share one depth counter; the one that brings it back to zero
 * posts the copies again.
 */
#include "mainwindow/GridInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ombrix {

namespace {
bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return true;
    default: return false;
    }
}
} // namespace

GridInputHold::GridInputHold(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

GridInputHold::~GridInputHold()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

GridInputHold::Scope::Scope(GridInputHold &hold) : m_hold(hold) { ++m_hold.m_depth; }

GridInputHold::Scope::~Scope()
{
    if (--m_hold.m_depth == 0)
        m_hold.release();
}

bool GridInputHold::eventFilter(QObject *watched, QEvent *event)
{
    if (m_depth == 0 || !isUserInput(event->type()) || watched != m_window->windowHandle()
        || QApplication::activeModalWidget())
        return QObject::eventFilter(watched, event);
    // The original event ends with its delivery, so a clone is queued.
    m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    event->accept();
    return true;
}

void GridInputHold::release()
{
    // Posted ahead of the events still waiting (high priority), in the order they came.
    std::vector<Held> held;
    // Empties the member before posting, so input held later starts a new queue.
    held.swap(m_held);
    // An entry whose target was destroyed is skipped; otherwise postEvent takes ownership.
    for (Held &h : held)
        if (h.target)
            QCoreApplication::postEvent(h.target, h.event.release(), Qt::HighEventPriority);
}

} // namespace ombrix
