#pragma once

namespace Kestrin {

// The attribute dialogs the attribute commands open; installed at start, removed at shut-down.
void InstallAttributeDialogsHost();
void RemoveAttributeDialogsHost();

}  // namespace Kestrin
