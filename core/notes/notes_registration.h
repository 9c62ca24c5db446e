// The note subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the note mapper once an attribute repository is registered: without one, value rows
// could not be resolved, so loading would skip them and the next save would delete them.
void RegisterNotes(SubsystemRegistry& registry);

}  // namespace KestrinCore
