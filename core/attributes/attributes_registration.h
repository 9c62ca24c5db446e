// The attribute subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the attribute mapper and fills the attribute repository and service slots.
void RegisterAttributes(SubsystemRegistry& registry);

}  // namespace KestrinCore
