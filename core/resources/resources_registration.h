// The resource subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the resource mapper and fills the resource repository and service slots.
void RegisterResources(SubsystemRegistry& registry);

}  // namespace KestrinCore
