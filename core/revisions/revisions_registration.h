// The revision subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Fills the revision service slot with a service that owns its mapper and config repository.
void RegisterRevisions(SubsystemRegistry& registry);

}  // namespace KestrinCore
