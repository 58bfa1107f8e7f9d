#pragma once
// The window's loop as a test gives it (platform/ProgramJob.h), for the length of a scope; the loop
// installed before comes back after it. Header only.
//
// `ScopedTurn` installs a turn of the test's own (counting the job's turns, acting at a given moment
// of a job, such as a click on "Annuler"), which may run the turn installed before it (`before`);
// the job's hold stays the one installed. `RunningEvents` makes each turn run the pending events
// when no live loop is installed (the tests of the logic), as the live loop does.
#include "platform/jobs/ProgramJob.h"

#include <QCoreApplication>

#include <functional>
#include <utility>

namespace testsupport {

class ScopedTurn {
public:
    explicit ScopedTurn(std::function<void()> turn) : m_before(ombrix::setWindowLoop({}))
    {
        ombrix::setWindowLoop({std::move(turn), m_before.hold});
    }
    ~ScopedTurn() { ombrix::setWindowLoop(std::move(m_before)); }
    ScopedTurn(const ScopedTurn &) = delete;
    ScopedTurn &operator=(const ScopedTurn &) = delete;

    // Runs the turn installed before this one (nothing when there was none).
    void before() const
    {
        if (m_before.turn)
            m_before.turn();
    }

private:
    ombrix::WindowLoop m_before;
};

class RunningEvents {
public:
    RunningEvents()
        : m_turn([this] {
              ++turns;
              if (m_live)
                  m_turn.before();
              else
                  QCoreApplication::processEvents();
          })
    {
    }
    int turns = 0; // the turns the job took meanwhile

private:
    // Whether a live loop was installed before (the window tests'): its turns are kept.
    bool m_live = [] {
        const ombrix::WindowLoop installed = ombrix::setWindowLoop({});
        const bool live = bool(installed.turn);
        ombrix::setWindowLoop(installed);
        return live;
    }();
    ScopedTurn m_turn;
};

} // namespace testsupport
