// The notebook and section subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the notebook, section-group and section mappers, fills their repository and service
// slots and names three built-in content steps: "LoadNotebookRow" (the file's notebook row,
// made when the table is empty), "CreateMissingDefaultSectionGroups" and
// "CreateMissingDefaultSections".
void RegisterSections(SubsystemRegistry& registry);

}  // namespace KestrinCore
