#pragma once
// The program's one job runner, and the one turn of its window's loop.
//
// A job (print, PDF, business cards, web pages, the e-mail send, the imports, the batch photos, the
// photo search, the capture, the column operations, the deletion of persons, the retouch save) runs
// as a `ProgramJob`: while it lives, the program's windows are held (the window layer's one input
// hold: their keys, clicks, menus and close requests refused, a screen reader's actions too, a quit
// refused; the progress window and the boxes the job opens take theirs), and no other job starts: a
// `ProgramJob` made while another one lives, or from inside a turn of the window's loop (a short
// wait's: a board written aside, the column fitting), is not started (`started()` is false, and
// `runJob` runs nothing), so that a job never runs inside a wait, whatever asked for it (a call
// queued before the wait began, a timer, a screen reader's action).
//
// The job's work runs on a worker where it touches no window and no board (`runAside`, WorkAside.h;
// `AsideRun`, AsideRun.h), or on the window's thread in steps; between its steps, and while it waits
// for its worker, the window's loop takes its turn (`windowTurn`): the one place where the window's
// events run while the window's thread is busy. A turn runs them for a slice, ended at once when the
// work awaited ends or brings something (`endAnswerSlice`), so that the work's progress and its end
// reach the window's loop without delay; the progress window (Progress.h) shows what the job tells it.
// A turn never runs the events unheld: outside a job, it holds the program's windows for its own
// length (a short wait, such as a board written aside), unless a hold that keeps the input for after
// it lives (the column fitting's).
//
// The window layer installs the live loop (`installWindowLoop`, platform widgets); with none
// installed (the tests of the logic, the tools), a turn runs nothing and a job holds nothing.
#include <functional>
#include <memory>

class QObject;

namespace ombrix {

struct WindowLoop {
    // One turn of the window's loop: its events for a slice, under the windows' hold.
    std::function<void()> turn;
    // Holds the program's windows for as long as the handle lives (a job's hold), but for the job's
    // own window when one is given.
    std::function<std::shared_ptr<void>(QObject *ownWindow)> hold;
};
// Installs the loop; gives back the one it replaces.
WindowLoop setWindowLoop(WindowLoop loop);

// The window's loop takes its turn (see above). Only the window's thread calls it.
void windowTurn();
// The turns of the window's loop ended so far, and whether one runs now: by them an observer on the
// window's thread (a test's probe) tells that the caller of a turn went on from it.
unsigned windowTurnsEnded();
bool inWindowTurn();

class ProgramJob {
public:
    // `ownWindow`: a window of the job that takes its input while it runs, as the progress window
    // does (the capture window, whose "Annuler" and close stop the acquisition); none by default.
    explicit ProgramJob(QObject *ownWindow = nullptr);
    ~ProgramJob();
    ProgramJob(const ProgramJob &) = delete;
    ProgramJob &operator=(const ProgramJob &) = delete;

    // False when the window's thread was busy as this one was made: this one must do nothing.
    bool started() const { return m_started; }
    // Whether a job runs or the window's loop takes a turn now: a job asked now does not start.
    static bool busy();

private:
    bool m_started = false;
    std::shared_ptr<void> m_hold;
};

// Runs `job` as the program's job; false, and nothing run, while the window's thread is busy.
bool runJob(const std::function<void()> &job);

} // namespace ombrix
