// Installs the note commands' dialogs of this folder at start and removes them at shut-down.
#pragma once

namespace Kestrin {

class ProgramRegistry;

void RegisterInfoDialogs(ProgramRegistry& registry);

}  // namespace Kestrin
