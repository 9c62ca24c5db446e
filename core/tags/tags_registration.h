// The tag subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the tag mapper, repository and service.
void RegisterTags(SubsystemRegistry& registry);

}  // namespace KestrinCore
