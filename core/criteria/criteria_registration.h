// The criteria subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Offers the note filter queries to the subsystems that count and select notes, and installs
// the formatting rules' mapper and repository.
void RegisterCriteria(SubsystemRegistry& registry);

}  // namespace KestrinCore
