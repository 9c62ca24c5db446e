// The perspective subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the perspective mapper, fills the perspective repository slot and names the step
// that creates the missing built-in perspectives.
void RegisterPerspectives(SubsystemRegistry& registry);

}  // namespace KestrinCore
