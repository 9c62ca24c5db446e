// The import of one older topic file into the section a view shows, as the import command runs
// it: one transaction, committed as one undo step when the topic was read completely and
// abandoned otherwise.
#pragma once

#include <QString>

#include "commands/import_modules.h"
#include "sessions/frame_role.h"

namespace Kestrin {

class LegacyImportUi;

// kCancelled also for a topic that could not be read, its message already shown; kFailed for an
// error shown with its text. The messages and the password question go to ui.
ImportResult ImportLegacyTopicFile(FrameRole& context, const QString& path, LegacyImportUi& ui);
// The import command's module for older topic files, asking through ui (borrowed for the
// module's life).
ImportModule LegacyTopicImportModule(LegacyImportUi& ui);
// Adds the older topic files to the import command's modules.
void RegisterLegacyImportModule(ProgramRegistry& registry);

}  // namespace Kestrin
