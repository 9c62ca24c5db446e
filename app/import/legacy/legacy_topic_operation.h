// The import of one older topic file into the section a view shows, as the import command runs
// it: one transaction, committed as one undo step when the topic was read completely and
// abandoned otherwise.
#pragma once

#include <QString>

#include "sessions/view.h"

namespace Kestrin {

// 0 committed, 1 cancelled or failed with its message shown, 2 an error shown with its text.
int ImportLegacyTopicFile(ViewFrameCore& context, const QString& path);
// Adds the older topic files to the import command's modules.
void RegisterLegacyImportModule();

}  // namespace Kestrin
