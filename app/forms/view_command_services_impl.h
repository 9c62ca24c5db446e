// The frame folder's side of the View commands: the note lists' operations, the go-to dialog,
// the section picker, the web page capture and the windows' find dialogs, which the folder adds
// to the program's registry.
#pragma once

#include "views/view_command_services.h"

namespace Kestrin {

// The program's hosts; the perspectives' dialogs come from their own folder.
ViewCommandServices MakeProgramViewCommandServices();

}  // namespace Kestrin
