// The search subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Fills the index service slot (with the search index mapper it owns), offers the note-list
// and search result objects to the notes, and rebuilds the index when an upgrade asks for it.
// Registers last: it reads the criteria subsystem's filter queries.
void RegisterSearch(SubsystemRegistry& registry);

}  // namespace KestrinCore
