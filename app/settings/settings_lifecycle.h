// The settings' share of the program's run: the browser engine is pointed at the dictionaries
// before the application object exists; once the folders are ready the options are made and
// loaded, their theme is applied (and a portable copy registers the web clipper); at exit they
// are saved, the registration is taken back and the options go.
#pragma once

#include "startup/program_entry.h"

namespace Kestrin {

void PrepareSettings();
void StartSettings();
void StopSettings();
ProgramSteps SettingsProgramSteps();

}  // namespace Kestrin
