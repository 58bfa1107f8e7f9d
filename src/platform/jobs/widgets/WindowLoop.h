#pragma once
// The live turn of the window's loop (platform/ProgramJob.h): the window's events run for a slice of a wait
// (`kAnswerSliceMs`, ended early by `endAnswerSlice`), so that a click or a screen reader's request
// is answered at once, not at the slice's end; outside a wait's slice, the pending ones run once. A
// turn runs them under the one input hold: a job's hold when a job runs, else one of its own for the
// turn, unless a hold that keeps the input for after it (InputHold::Everywhere) lives.
namespace ombrix {

// Installs the live turn and the job's hold (a `JobHold`) as the program's window loop. Called by
// the program's start and by the window tests' main.
void installWindowLoop();

} // namespace ombrix
