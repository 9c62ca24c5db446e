// The frame folder's side of the View commands: the note lists' operations, the go-to dialog,
// the section picker and the web page capture, installed for the View commands at start.
#pragma once

namespace Kestrin {

void InstallViewCommandServices();
void RemoveViewCommandServices();

}  // namespace Kestrin
