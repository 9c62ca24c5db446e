// The frame folder's side of the View commands: the note lists' operations, the go-to dialog,
// the section picker, the web page capture and the windows' find dialogs, installed for the
// View commands at start.
#pragma once

namespace Kestrin {

void InstallViewCommandServices();
void RemoveViewCommandServices();

}  // namespace Kestrin
