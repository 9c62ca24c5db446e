// The form subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the form mapper and fills the form repository slot.
void RegisterForms(SubsystemRegistry& registry);

}  // namespace KestrinCore
