// The form subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the form mapper, fills the form repository slot and names the step that creates
// the missing built-in form templates.
void RegisterForms(SubsystemRegistry& registry);

}  // namespace KestrinCore
