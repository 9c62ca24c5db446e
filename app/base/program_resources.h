// The process's one reader of the resource package "Kestrin.rsp" (beside the program, or in an
// installation's data folder for it), cached.
#pragma once

#include <QString>

#include "base/resource_loader.h"

namespace Kestrin {

// Opens the package of the program folder; false when it is missing or unreadable, after
// which every read answers empty content.
bool OpenProgramResources();
void CloseProgramResources();
// A copy of the entry's bytes; empty when missing.
MemoryStreamPtr GetResourceStream(const QString& path);
QString GetResourceText(const QString& path);

}  // namespace Kestrin
