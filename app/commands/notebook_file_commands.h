// The three Application commands that create and open notebook files: NewNotebook (the name
// dialog with its templates and Browse), OpenNotebook (a path argument, else the open dialog,
// and where older topic files go) and OpenBackup. The open commands remember the folder of
// their last choice for the rest of the run. UI thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "base/command.h"
#include "commands/notebook_open.h"

namespace Kestrin {

inline constexpr int kNameDialogBrowseResult = 13;

std::unique_ptr<Command> CreateNewNotebookCommand();
// importer: what reads the older topic files among the files opened.
std::unique_ptr<Command> CreateOpenNotebookCommand(LegacyTopicImporter importer);
std::unique_ptr<Command> CreateOpenBackupCommand(LegacyTopicImporter importer);

// The older topic files among the chosen ones are asked about when a view is shown and there is
// at least one, or no view is shown and there are two or more.
bool NeedsLegacyImportQuestion(const QStringList& fileNames, bool viewShown);
// Where the older topic files go; empty when the user cancelled. Without a view, "one notebook"
// first creates the notebook the dialog names.
std::optional<LegacyImportDestination> AskLegacyImportDestination();

}  // namespace Kestrin
