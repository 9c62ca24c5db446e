/*
 * Connects the export folder to the program: RegisterExport adds a host for the import command and
 * an exporter for single notes to the registry. The host shows the chooser dialog in import mode
 * and copies its state into an ImportChoice, offers a switch to the default perspective when the
 * target view is not editable, and records a usage event for an import. It has no fields, so
 * nothing is carried over from one call to the next.
 */
#include "export/export_registration.h"

#include <algorithm>
#include <array>
#include <memory>

#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/command_routing.h"
#include "commands/import_command.h"
#include "commands/import_modules.h"
#include "commands/progress_indicators.h"
#include "export/export_handler.h"
#include "export/import_export_list_dialog.h"
#include "export/plugin_export.h"
#include "export/render/note_file_exporter.h"
#include "import/plugins/plugin_host.h"
#include "sessions/node_iterator.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "views/view_utilities.h"

namespace Kestrin {
namespace {

// The built-in modules in the order the chooser lists them; other modules follow as added.
constexpr std::array<int, 11> kImportListOrder = {1, 2, 3, 4, 5, 6, 10, 8, 9, 7, 11};

// The sort key of a module id: id 10 gives 6 and id 7 gives 9. An id outside the list gives 11,
// the list's size, and so sorts behind all the listed ones.
int ListPosition(int id) {
  const auto found = std::find(kImportListOrder.begin(), kImportListOrder.end(), id);
  return static_cast<int>(found - kImportListOrder.begin());
}

// Relies on ListPosition answering the list's size for an id it does not find.
bool IsBuiltInImportModule(int id) {
  return ListPosition(id) < static_cast<int>(kImportListOrder.size());
}

class ImportCommandHostImpl final : public ImportCommandHost {
 public:
  bool ChooseModule(QWidget* owner, const ImportChooserRequest& request,
                    ImportChoice& choice) override {
    TImportExportListDialog chooser(owner);
    chooser.mode = TImportExportListDialog::kImportMode;
    chooser.noCurrentTarget = request.noCurrentTarget;
    chooser.singleSectionMode = request.singleSectionMode;
    chooser.notebooksFolder = request.notebooksFolder;
    chooser.notebookPath = request.notebookPath;
    chooser.sectionExists = request.sectionExists;
    std::vector<const ImportModule*> modules;
    // Pointers into the request, which outlives this call, so sorting moves no module records.
    for (const ImportModule& module : request.modules) modules.push_back(&module);
    // Stable, because ids outside the list share position 11 and must keep the order the request
    // gives them.
    std::stable_sort(modules.begin(), modules.end(),
                     [](const ImportModule* a, const ImportModule* b) {
                       return ListPosition(a->id) < ListPosition(b->id);
                     });
    // The installed plug-ins follow the built-in modules.
    for (const ImportModule& module : request.plugins) modules.push_back(&module);
    chooser.ClearModules();
    for (const ImportModule* module : modules) {
      ModuleListEntry entry;
      entry.caption = module->caption;
      entry.info.BuiltInModuleId = module->id;
      entry.info.FileName = module->pluginFile;
      entry.kind = module->kind;
      chooser.AddModule(entry);
    }
    // Cancel leaves choice untouched. After OK the widgets are read while the closed dialog is
    // still in scope.
    if (chooser.exec() != kModalOk) return false;
    const std::optional<ModuleListEntry> selected = chooser.GetSelectedModule();
    if (!selected) return false;
    choice.moduleId = selected->info.BuiltInModuleId;
    choice.pluginFile = selected->info.FileName;
    // The notebook and the section fields below are both filled in whichever panel was shown; this
    // flag tells which of them the user saw.
    choice.sectionsPanel = chooser.IsSectionsPanelShown();
    choice.newNotebook = chooser.NewNotebookRadio->isChecked();
    choice.newNotebookFile = chooser.GetNewNotebookFile();
    choice.newSection = chooser.NewSectionRadio->isChecked();
    choice.newSectionName = chooser.GetNewSectionName();
    return true;
  }

  // Answers false, with the view unchanged, when the user declines the switch or there is no
  // application object to ask with.
  bool PrepareTargetView(View& view) override {
    if (IsViewEditable(&view)) return true;
    if (theApp == nullptr) return false;
    const bool switchView =
        theApp->CreateOkCancelDialog()
            .SetIcon(TaskDialog::Information)
            .SetMessage(LoadResString(Reconst::ImportPerspectiveSwitchQuestion))
            .SetOkCaption(LoadResString(Reconst::SwitchToDefaultPerspectiveButtonCaption))
            .Execute();
    if (!switchView) return false;
    view.SetActivePerspective(view.GetDefaultPerspective());
    return true;
  }

  void TrackImport(const ImportChoice& choice) override {
    PluginInformation module;
    // An id outside the built-in list is reported as 0: 10 stays 10, while 12 becomes 0.
    module.BuiltInModuleId = IsBuiltInImportModule(choice.moduleId) ? choice.moduleId : 0;
    module.FileName = choice.pluginFile;
    AppAnalyticsEvent event(QStringLiteral("command"));
    AddImportAnalyticsAttributes(event, module);
    TrackAnalyticsEvent(event);
  }
};

}  // namespace

void RegisterExport(ProgramRegistry& registry) {
  ApplicationCommandParts commands;
  commands.importHost = std::make_shared<ImportCommandHostImpl>();
  registry.Add(std::move(commands));
  // The view's single-note export writes through the exporters of this folder.
  ViewCommandServices services;
  services.noteExporter = MakeNoteFileExporter();
  registry.Add(std::move(services));
}

}  // namespace Kestrin
