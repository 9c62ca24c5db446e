// The text style subsystem's part of opening a notebook.
#pragma once

namespace KestrinCore {

class SubsystemRegistry;

// Installs the text style mapper, repository and service, and the creation of the built-in
// styles of a new notebook.
void RegisterStyles(SubsystemRegistry& registry);

}  // namespace KestrinCore
