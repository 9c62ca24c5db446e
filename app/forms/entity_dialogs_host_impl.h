#pragma once

namespace Kestrin {

// The notebook-wide editors the View commands open; installed at start, removed at shut-down.
void InstallEntityDialogsHost();
void RemoveEntityDialogsHost();

}  // namespace Kestrin
