#pragma once
// The progress window protocol of long operations (loading, imports, column operations, outputs).
// Logic drives a ProgressWindow; the live one is `frmWait` (a small window with a text line, a bar
// and, for jobs that can be cancelled, an "Annuler" button). Without a window layer (tests, tools)
// a silent one records the calls. The window shows what the job tells it; the window's events run
// in the job's turns (`windowTurn`, ProgramJob.h), never through the window itself.
#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace ombrix {

// Set to true by the window's "Annuler" button (or a layout's own question); a cancellable job
// clears it before its loop and tests it after each item.
bool &Annulation_Demandee();
// What "Annuler" does: sets the flag, and ends the slice of the wait under way (WorkAside.h), so that
// the job looks at the flag at once, before what it waits for goes on.
void requestCancel();

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void setInfo(const QString &text) = 0;          // lblInfo caption
    virtual void setRange(int min, int max) = 0;           // pgbWait Min/Max (max must exceed min)
    virtual void setValue(int value) = 0;                  // clamped to the range
    virtual void setBarVisible(bool visible) = 0;
    virtual void setCancellable(bool cancellable) = 0;     // reveals "Annuler"
    virtual void show() = 0;                               // modeless, then the window's turn once
    virtual void hide() = 0;                               // e.g. before a message box
    virtual void unload() = 0;                             // closes; the next job starts afresh
    // Whether a loop paces its updates of this window (see ProgressPacer); a window that costs
    // nothing to update takes every step.
    virtual bool pacesUpdates() const { return true; }
};

// The progress window of the run: the live one when the window layer installed it, else a silent one.
ProgressWindow &frmWait();
void setProgressWindow(ProgressWindow *window); // nullptr restores the silent one

// Opens the window of a cancellable output job over `n` items: the bar from 0 to n when there are
// two items or more, `info` as its text, "Annuler" shown.
void openCancellableProgress(ProgressWindow &wait, int n, const QString &info);

// The pace of a loop's progress updates. Redrawing the window for every item of a long job costs
// more than the item itself, so the bar and the text are updated at most every 50 ms and every 1%
// of the work, whichever is rarer (the first and the last item always). Between two updates the
// window's loop still takes its turn every 50 ms, so that "Annuler" is heard within 100 ms.
//
//     ProgressPacer pace(n);
//     for (int i = 0; i < n; ++i) {
//         if (pace.step(i)) { w.setValue(i + 1); w.setInfo(...); windowTurn(); }
//         ... the item ...
//     }
class ProgressPacer {
public:
    static constexpr qint64 kIntervalMs = 50;
    // Milliseconds from any fixed origin (a steady clock by default; tests give their own).
    using Clock = std::function<qint64()>;

    explicit ProgressPacer(int total, ProgressWindow &window = frmWait(), Clock clock = {});

    // Item `i` (from 0) is reached. True when the caller is to update the window now (and take the
    // window's turn); otherwise the pacer has taken the turn itself when it was due.
    bool step(int i);

private:
    qint64 now() const;

    ProgressWindow &m_window;
    Clock m_clock;
    QElapsedTimer m_timer;
    int m_total = 0;
    int m_onePercent = 1;
    int m_lastItem = -1;
    qint64 m_lastUpdate = 0;
    qint64 m_lastEvents = 0;
};


// A silent window that remembers what it was told (tests inspect it; it can request a cancel
// when a given value is reached).
class SilentProgressWindow : public ProgressWindow {
public:
    void setInfo(const QString &text) override { info = text; }
    void setRange(int mn, int mx) override { min = mn; max = mx; }
    void setValue(int v) override;
    void setBarVisible(bool v) override { barVisible = v; }
    void setCancellable(bool c) override { cancellable = c; }
    void show() override { visible = true; ++shows; }
    void hide() override { visible = false; }
    void unload() override { visible = false; cancellable = false; ++unloads; }
    bool pacesUpdates() const override { return paced; }

    QString info;
    bool paced = false; // true: loops pace their updates as they do for the live window
    int min = 0, max = 100, value = 0, shows = 0, unloads = 0;
    bool barVisible = true, cancellable = false, visible = false;
    int cancelAtValue = -1; // when >= 0, setting this value sets Annulation_Demandee
};

} // namespace ombrix
