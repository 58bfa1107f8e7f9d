#pragma once
// Work that must wait until the user is free again, run by the event that frees the user, never by
// looking again and again: a board another program changed is read again, a message that came in
// from the network is shown, once no dialog, box, menu or job stands in the way.
//
// Free means: no modal window and no popup (a menu, a list) open, no job's hold and no turn of the
// window's loop (`JobHold`, ProgramJob.h), and the keeping hold of `window` (InputHold.h) not under
// way. While it is not, the wait looks at what stands in the way and waits for its end: the modal
// window or popup hidden or gone, a hold ended. `then` runs once, on the window's thread, from the
// window's loop (never from inside the call that asked for it); not at all when `context` goes first.
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace ombrix {

// Whether the user is free of every dialog, menu, job and change under way, as said above.
bool userFree(const QWidget *window);

// Runs `then` as soon as `userFree(window)`; see above.
void whenUserFree(QWidget *window, QObject *context, std::function<void()> then);

} // namespace ombrix
