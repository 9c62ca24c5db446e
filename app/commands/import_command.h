// "Application.Import": the module chooser in import mode, the destination (the current section
// or notebook, a new section, a new notebook), the module run with its result code, the usage
// event of a successful import and the unit-of-work reset after every run. The chooser, the
// perspective question and the usage event's module name live above this folder and reach the
// command through the host its maker is handed.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "base/command.h"
#include "base/program_registry.h"
#include "commands/import_modules.h"

class QWidget;

namespace Kestrin {

class View;

struct ImportChooserRequest {
  // No view is open: a new notebook is the only destination.
  bool noCurrentTarget = false;
  bool singleSectionMode = false;
  QString notebooksFolder;
  // A typed notebook name as the new notebook's file; empty refuses it (after a message).
  std::function<QString(const QString& name)> notebookPath;
  std::function<bool(const QString& sectionTitle)> sectionExists;
  // The built-in modules.
  std::vector<ImportModule> modules;
  // The installed import plug-ins as this run of the command found them; the chooser lists them
  // after the built-in modules.
  std::vector<ImportModule> plugins;
};

struct ImportChoice {
  int moduleId = 0;
  // The plug-in's library; empty for a built-in module.
  QString pluginFile;
  // The chooser showed the notebook destinations.
  bool sectionsPanel = false;
  bool newNotebook = false;
  QString newNotebookFile;
  bool newSection = false;
  QString newSectionName;
};

class ImportCommandHost {
 public:
  virtual ~ImportCommandHost() = default;
  // Fills the choice; false when the user cancelled.
  virtual bool ChooseModule(QWidget* owner, const ImportChooserRequest& request,
                            ImportChoice& choice) = 0;
  // False when the view's perspective takes no import and the user declined to switch to the
  // default one.
  virtual bool PrepareTargetView(View& view) = 0;
  // The usage event of an import that succeeded.
  virtual void TrackImport(const ImportChoice& choice) = 0;
};

// Without a host the command is disabled.
std::unique_ptr<Command> CreateImportCommand(std::vector<ImportModule> modules,
                                             PluginImportModuleLister plugins,
                                             std::shared_ptr<ImportCommandHost> host);

// Module 1: another notebook's content through the library's import service into the view's
// notebook; a failure is reported.
ImportResult ImportNotebookIntoView(View& target);

// The import modules this folder brings: the notebook import.
void RegisterCommandImportModules(ProgramRegistry& registry);

}  // namespace Kestrin
