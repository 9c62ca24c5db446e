/*
 * Takes an import from the user's choice to the reloaded views. The command lets its host show the
 * module chooser, makes a new notebook or section when the choice asks for one, runs the chosen
 * module on the target view's frame, and finally clears the notebook's unit of work. The callbacks
 * in the request serve the chooser while the command waits, and one of them shares a local flag
 * with it. The notebook importer is registered as a module and does its own file choice, opening
 * and transaction, so that its result is either committed as one undo step or abandoned.
 */
#include "commands/import_command.h"

#include <algorithm>

#include <QPointer>
#include <QWidget>
#include <memory>

#include "api/core_values.h"
#include "api/import_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/unit_of_work.h"
#include "base/command_ids.h"
#include "base/file_utils.h"
#include "base/held_input_wait.h"
#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/file_dialogs.h"
#include "commands/import_modules.h"
#include "commands/main_window_role.h"
#include "commands/notebook_create.h"
#include "commands/notebook_open.h"
#include "commands/progress_indicators.h"
#include "commands/rename_dialogs.h"
#include "commands/window.h"
#include "commands/window_requests.h"
#include "commands/window_roles.h"
#include "interop/auto_uuid.h"
#include "interop/core_strings.h"
#include "sessions/core_session.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/app_update.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

constexpr int kNotebookModuleId = 1;
const std::string kImportActionInfo = CommandIds::Application::Import;
const std::string kNewSectionActionInfo = CommandIds::View::NewSection;

// A section of that title in the user's root group of the view's notebook.
bool SectionTitleTaken(View* view, const QString& title) {
  // Without a view, a session or a list every title counts as free. Titles are compared without
  // regard to case, so "work" collides with "Work".
  CoreSession* session = view != nullptr ? view->GetCoreSession() : nullptr;
  if (session == nullptr) return false;
  KestrinCore::SectionRepository* sections = session->GetEntityManager()->GetSectionRepository();
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> group(
      sections->GetSectionsOfGroup(GetUserRootSectionGroupId()));
  if (!group) return false;
  for (int32_t i = 0; i < group->GetCount(); ++i)
    if (ToUnicodeString(group->Get(i)->GetTitle()).compare(title, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Longest wait for the window to show a new import section.
constexpr int kSectionViewWaitMs = 30000;

// Posts the window's request to show the section and pumps events until the active view shows
// it. Null when the window goes, when the request was handled without showing the section, or
// after the longest wait.
View* WaitForSectionView(WindowRequests& main, const KestrinCore::Uuid& sectionId) {
  const AutoUuid id(sectionId);
  // Events are pumped below, so the form can be destroyed meanwhile; QPointer then turns null
  // instead of dangling.
  const QPointer<QWidget> form(main.GetForm());
  main.PostActivateSectionView(id.Get());
  // Posted after the request, so it arrives once the window has handled that.
  auto handled = std::make_shared<bool>(false);
  // The marker's destruction drops a call still queued for it when the wait ends early; the flag
  // is shared, so the lambda holds no reference into this frame.
  QObject marker;
  QMetaObject::invokeMethod(
      &marker, [handled] { *handled = true; }, Qt::QueuedConnection);
  // The person's keys and clicks wait for the import that asked.
  View* shown = nullptr;
  WaitHoldingInput(
      [&] {
        if (form.isNull()) return true;
        Window* window = main.GetWindow();
        View* view = window != nullptr ? window->GetActiveView() : nullptr;
        // The view is looked at before the flag, so a section shown by the time the request is
        // handled still counts as success.
        if (view != nullptr && UuidEquals(view->GetSectionId(), id.Get())) shown = view;
        return shown != nullptr || *handled;
      },
      kSectionViewWaitMs);
  return shown;
}

// The new section with its first note, shown by the active window; its view, or null.
View* CreateTargetSection(View& current, const QString& name) {
  CoreSession* session = current.GetCoreSession();
  WindowRequests* main = RoleOf<WindowRequests>(GetActiveMainCore());
  if (session == nullptr || main == nullptr) return nullptr;
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  AutoUuid sectionId;
  {
    // The block closes the transaction before the wait, so the section is committed when the
    // window is asked to show it. Only its id leaves the block.
    ScopedTransaction transaction(session);
    KestrinCore::Section* section =
        CreateNewSection(manager, GetUserRootSectionGroupId(), name, *::GetNullUuid());
    if (section == nullptr) {
      transaction.Abandon();
      return nullptr;
    }
    sectionId = section->GetId();
    if (KestrinCore::Note* note = AddTopLevelNote(manager, sectionId.Get()))
      IndexNote(*note, manager);
    transaction.CommitWithUndo(kNewSectionActionInfo, QString());
  }
  return WaitForSectionView(*main, sectionId.Get());
}

View* CreateTargetNotebook(const QString& file, bool replaceExisting) {
  MainWindowRole* main = RoleOf<MainWindowRole>(GetActiveMainCore());
  QString opened;
  {
    // The update guard ends with this block, before the active view is read. An empty result from
    // opening means no notebook, and the null view returned then stops the command.
    const ScopedAppUpdate update(main != nullptr ? main->GetForm() : nullptr);
    opened = CreateAndOpenNotebook(file, QString(), replaceExisting);
  }
  if (opened.isEmpty()) return nullptr;
  return GetActiveMainView();
}

class ImportCommand final : public ApplicationCommand {
 public:
  ImportCommand(std::vector<ImportModule> modules, PluginImportModuleLister plugins,
                std::shared_ptr<ImportCommandHost> host)
      : modules_(std::move(modules)), plugins_(std::move(plugins)), host_(std::move(host)) {}
  bool IsEnabled(CommandArgs*) override {
    if (host_ == nullptr) return false;
    View* view = GetActiveMainView();
    // With no view open the command stays available, since the chooser can make a new notebook as
    // the target.
    if (view == nullptr) return true;
    return !view->IsTemplatesSection() && !view->IsDeletedNotesSection() &&
           view->IsNotebookEditable();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    ImportCommandHost* host = host_.get();
    if (host == nullptr || RefuseInEditorMode()) return;
    MainWindowRole* main = RoleOf<MainWindowRole>(GetActiveMainCore());
    View* current = GetActiveMainView();
    const Options* options = GetOptions();
    // Filled through the notebookPath callback while the chooser runs and passed on to
    // CreateTargetNotebook afterwards; the callback holds a reference, so the request must not
    // outlive this method.
    bool replaceExisting = false;
    ImportChooserRequest request;
    request.noCurrentTarget = current == nullptr;
    request.singleSectionMode = options != nullptr && options->GetDisableMultiSections();
    request.notebooksFolder =
        options != nullptr ? options->GetResolvedFileLocation(kNotebooksLocation) : QString();
    request.notebookPath = [&replaceExisting](const QString& name) {
      return ValidateNewNotebookName(name, &replaceExisting);
    };
    request.sectionExists = [current](const QString& title) {
      return SectionTitleTaken(current, title);
    };
    request.modules = modules_;
    // Listed anew on each run. RunModule later searches this same list, so a plugin file the
    // chooser offered is found again.
    if (plugins_) request.plugins = plugins_();
    ImportChoice choice;
    if (!host->ChooseModule(main != nullptr ? main->GetForm() : nullptr, request, choice)) return;

    // The current view is the target unless something new is asked for. With no view and no new
    // notebook it stays null, and the command ends below without running a module.
    View* target = current;
    if (choice.sectionsPanel && choice.newNotebook)
      target = CreateTargetNotebook(choice.newNotebookFile, replaceExisting);
    else if (!choice.sectionsPanel && choice.newSection && current != nullptr)
      target = CreateTargetSection(*current, choice.newSectionName);
    if (target == nullptr || !host->PrepareTargetView(*target)) return;

    // Only a committed import is tracked; the clearing below follows a cancelled or failed one as
    // well.
    if (RunModule(choice, request.plugins, *target) == ImportResult::kCommitted)
      host->TrackImport(choice);
    // The views reload what the importer wrote.
    CoreSession* session = target->GetCoreSession();
    KestrinCore::EntityManager* manager =
        session != nullptr ? session->GetEntityManager() : nullptr;
    if (manager != nullptr && !manager->IsTransaction()) manager->GetUnitOfWork()->Clear();
  }

 private:
  ImportResult RunModule(const ImportChoice& choice, const std::vector<ImportModule>& plugins,
                         View& target) const {
    // An empty plugin file means a built-in module, found by id; otherwise the plugin file itself
    // is the key. The pointer refers into modules_ or the request's list, both of which outlive
    // the call.
    const ImportModule* module = nullptr;
    if (choice.pluginFile.isEmpty()) {
      module = FindImportModule(modules_, choice.moduleId);
    } else {
      const auto found = std::find_if(
          plugins.begin(), plugins.end(),
          [&](const ImportModule& plugin) { return plugin.pluginFile == choice.pluginFile; });
      if (found != plugins.end()) module = &*found;
    }
    ViewFrameCore* frame = target.GetFrameCore();
    // A module that cannot be found or run counts as cancelled, so no error is shown and nothing
    // is tracked.
    if (module == nullptr || !module->run || frame == nullptr) return ImportResult::kCancelled;
    QString path;
    if (!module->filter.isEmpty()) {
      path = SelectFileToOpen(module->filter);
      if (path.isEmpty()) return ImportResult::kCancelled;
    }
    return RunImportModule(*module, *frame, path, [](const QString& message) {
      if (theApp != nullptr) theApp->ShowError(message);
    });
  }

  std::vector<ImportModule> modules_;
  PluginImportModuleLister plugins_;
  std::shared_ptr<ImportCommandHost> host_;
};

}  // namespace

std::unique_ptr<Command> CreateImportCommand(std::vector<ImportModule> modules,
                                             PluginImportModuleLister plugins,
                                             std::shared_ptr<ImportCommandHost> host) {
  return std::make_unique<ImportCommand>(std::move(modules), std::move(plugins), std::move(host));
}

ImportResult ImportNotebookIntoView(View& target) {
  CoreSession* session = target.GetCoreSession();
  if (session == nullptr) return ImportResult::kFailed;
  MainWindowRole* main = RoleOf<MainWindowRole>(GetActiveMainCore());
  const ScreenCursorChanger hourglass(Qt::WaitCursor);
  const ScopedAppUpdate update(main != nullptr ? main->GetForm() : nullptr);
  const QString file = SelectNotebookFileToImport(LoadResString(Reconst::NotebookFileFilter));
  if (file.isEmpty()) return ImportResult::kCancelled;
  if (SamePath(file, session->GetFileName())) {
    if (theApp != nullptr)
      theApp->ShowInformation(LoadResString(Reconst::ErrorImportNotebookIntoItself));
    return ImportResult::kFailed;
  }
  FallibleEntityManagerPtr source = OpenNotebookDatabase(file);
  if (!source || !source->IsValid())
    return source && source->GetErrorCode() == kCancelledState ? ImportResult::kCancelled
                                                               : ImportResult::kFailed;
  CoreImportProgressIndicator progress;
  // Started only once the source is open, so the returns above leave no transaction behind. It is
  // declared after source and progress and is therefore destroyed before them.
  ScopedTransaction transaction(session);
  const KestrinCore::ErrorCode imported =
      session->GetEntityManager()->GetImportService()->ImportEntities(source->GetValue(),
                                                                      &progress);
  if (imported == KestrinCore::ErrorCode::Success) {
    transaction.CommitWithUndo(kImportActionInfo, QString());
    return ImportResult::kCommitted;
  }
  // Both outcomes drop what was written; a cancel ends silently, any other code is reported to the
  // user.
  transaction.Abandon();
  if (imported == kCancelledState) return ImportResult::kCancelled;
  if (theApp != nullptr) theApp->ShowError(LoadResString(Reconst::ErrorImportCouldNotBeCompleted));
  return ImportResult::kFailed;
}

void RegisterCommandImportModules(ProgramRegistry& registry) {
  // The registry gets a maker, so the caption is loaded when the maker runs and not at
  // registration. The empty filter keeps RunModule from asking for a file.
  registry.Add(ImportModuleMaker{[] {
    return ImportModule(
        kNotebookModuleId, LoadResString(Reconst::AppImportCaption), QString(),
        [](ViewFrameCore& frame, const QString&) {
          View* view = frame.GetView();
          return view != nullptr ? ImportNotebookIntoView(*view) : ImportResult::kFailed;
        },
        2);
  }});
}

}  // namespace Kestrin
