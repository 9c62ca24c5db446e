// The forms of the program's views: installed at start, removed at the end.
#pragma once

#include "base/program_registry.h"

namespace Kestrin {

void RegisterForms(ProgramRegistry& registry);

}  // namespace Kestrin
