// The program's tests start the real program through main's composition root.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

#include "forms/view_frame.h"
#include "program_registration.h"
#include "startup/program_entry.h"
#include "views/view_command_services.h"

namespace Kestrin {

// Runs the program offscreen with `run` in place of its event loop; the program's exit code.
// `adding` adds the test's own items to the registry after the program's.
inline int RunRealProgram(std::function<void()> run,
                          const std::function<void(ProgramRegistry&)>& adding = {}) {
  ProgramRegistry registry;
  RegisterProgram(registry);
  if (adding) adding(registry);
  registry.SetRun(std::move(run));
  char program[] = "kestrin";
  char* argv[] = {program, nullptr};
  return RunProgram(1, argv, registry);
}

// Adds to the registry a sink of the View commands' messages that keeps them in `messages`
// while `listening`; the others are dropped.
inline std::function<void(ProgramRegistry&)> KeepViewMessages(QStringList& messages,
                                                              const bool& listening) {
  return [&messages, &listening](ProgramRegistry& registry) {
    ViewCommandServices services;
    services.messages = [&messages, &listening](const QString& text) {
      if (listening) messages << text;
    };
    registry.Add(std::move(services));
  };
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
