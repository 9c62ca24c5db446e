#include "panes/panes_registration.h"

#include "panes/tree_editor_hint.h"

namespace Kestrin {

void RegisterPanes(ProgramRegistry& registry) { registry.AddShutDown(DestroyTreeEditorHint); }

}  // namespace Kestrin
