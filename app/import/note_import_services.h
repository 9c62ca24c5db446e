// The program's import services for the note functions of an open notebook: this folder's
// text importer, picture importer and memory estimates behind the interface that the notebook
// layer declares, added to the notebooks' service makers.
#pragma once

#include "base/program_registry.h"
#include "sessions/note_importers.h"

namespace Kestrin {

void RegisterNoteImportServices(ProgramRegistry& registry);

}  // namespace Kestrin
