// Waits inside a command or an input handler run the event loop while the person holds input:
// their keys and clicks stay queued, in order, and reach the program once the wait is over.
// Handed out during the wait they would act on a half-done command, on whatever has the focus in
// the middle of it. Waits that must let the person act (a modal dialog's own loop, a progress
// dialog's Cancel or Esc) do not use these. UI thread only.
#pragma once

#include <functional>

namespace Kestrin {

// Runs the event loop until stop() answers true or the application is closing down; false for
// the latter. stop() is asked after every event handled, and every few milliseconds at least.
bool RunEventsHoldingInputUntil(const std::function<bool()>& stop);

// Runs the event loop until done() answers true or timeoutMs has passed; whether done.
bool WaitHoldingInput(const std::function<bool()>& done, int timeoutMs);

// One pass over the events waiting now, the person's excepted.
void ProcessEventsHoldingInput();

// One turn of the event loop inside long work on the UI thread (an import, an undo, an export):
// everything waiting runs, paints, timers and the accessibility bus included. A screen reader's
// walk is a run of calls, each sent once the one before is answered, so while calls from other
// threads keep coming the turn waits briefly for the next, for a few tens of milliseconds at most,
// rather than answering one call per turn. The caller decides which input reaches the program.
void RunLongWorkTurn();

// Turns the event loop as RunLongWorkTurn does, all the while, until done() answers true or the
// application is closing down (false then): for a UI thread that only waits for work running
// on another thread. done() is asked after every event handled, and every few milliseconds.
bool RunLongWorkTurnsUntil(const std::function<bool()>& done);

// True during RunLongWorkTurn and RunLongWorkTurnsUntil: a command started then would run in the
// middle of the work, on a half-made notebook, and is refused.
bool IsLongWorkTurnRunning();

}  // namespace Kestrin
