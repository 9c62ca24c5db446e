// The program's tests start the real program through main's composition root.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

#include "forms/view_frame.h"
#include "program_registration.h"
#include "startup/program_entry.h"

namespace Kestrin {

// Runs the program offscreen with `run` in place of its event loop; the program's exit code.
inline int RunRealProgram(std::function<void()> run) {
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun(std::move(run));
  char program[] = "kestrin";
  char* argv[] = {program, nullptr};
  return RunProgram(1, argv, registry);
}

// A view opens on its note, selected and shown a moment later; a scenario that goes on from
// there waits for it (at most ten seconds), so the showing does not land inside its own steps.
inline void WaitForOpeningNote(TViewFrame& frame) {
  constexpr int kOpeningMs = 10000;
  constexpr int kStepMs = 50;
  const QDeadlineTimer deadline(kOpeningMs);
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, kStepMs);
  } while ((!frame.HasCurrentNote() || frame.GetShowNoteTextTimer()->isActive()) &&
           !deadline.hasExpired());
}

}  // namespace Kestrin
