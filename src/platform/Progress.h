#pragma once
// The progress window protocol of long operations (loading, imports, column operations, outputs).
// Logic drives a ProgressWindow; the live one is `frmWait` (a small window with a text line, a bar
// and, for jobs that can be cancelled, an "Annuler" button). Without a window layer (tests, tools)
// a silent one records the calls.
#include <QString>

namespace ombrix {

// Set to true by the window's "Annuler" button (or a layout's own question); a cancellable job
// clears it before its loop and tests it after each item.
bool &Annulation_Demandee();

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void setInfo(const QString &text) = 0;          // lblInfo caption
    virtual void setRange(int min, int max) = 0;           // pgbWait Min/Max (max must exceed min)
    virtual void setValue(int value) = 0;                  // clamped to the range
    virtual void setBarVisible(bool visible) = 0;
    virtual void setCancellable(bool cancellable) = 0;     // reveals "Annuler"
    virtual void show() = 0;                               // modeless, then lets events run once
    virtual void hide() = 0;                               // e.g. before a message box
    virtual void unload() = 0;                             // closes; the next job starts afresh
    virtual void processEvents() = 0;                      // lets pending window events run once
};

// The progress window of the run: the live one when the window layer installed it, else a silent one.
ProgressWindow &frmWait();
void setProgressWindow(ProgressWindow *window); // nullptr restores the silent one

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
    void processEvents() override {}

    QString info;
    int min = 0, max = 100, value = 0, shows = 0, unloads = 0;
    bool barVisible = true, cancellable = false, visible = false;
    int cancelAtValue = -1; // when >= 0, setting this value sets Annulation_Demandee
};

} // namespace ombrix
