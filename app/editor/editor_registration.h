// What the program's start needs of the note editor: the preview scheme's handler on the
// browser profile, the message-pump hook and the code-file test of the viewable files; at
// shut-down, the web panel's profile.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterEditor(ProgramRegistry& registry);

}  // namespace Kestrin
