/*
 * Collects what other folders add for the application-wide commands, creates the commands and puts
 * them into a bucket under their ids. ApplicationCommandPartsOf merges the registry's items into
 * one set of parts, and RegisterApplicationCommands hands each command the parts it needs. The
 * commands keep hardly any state: when they are asked or run, they look up the active window,
 * view, options or open notebooks afresh, and do nothing where a needed one is missing. The
 * lookups go through GetActiveMainCore, so they follow the user from window to window.
 */
#include "commands/application_commands.h"

#include <QUrl>
#include <memory>

#include "base/command_ids.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/program_registry.h"
#include "base/scoped_update.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "commands/about_dialog.h"
#include "commands/application_options.h"
#include "commands/application_theme.h"
#include "commands/import_command.h"
#include "commands/legacy_file_import.h"
#include "commands/main_window_role.h"
#include "commands/notebook_file_commands.h"
#include "commands/notebook_open.h"
#include "commands/page_setup_dialogs.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "commands/window_form.h"
#include "commands/window_roles.h"
#include "commands/window_session.h"
#include "commands/window_toolbars.h"
#include "commands/window_view_host.h"
#include "interop/auto_uuid.h"
#include "logging/logger.h"
#include "sessions/app_link_utils.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "startup/application_session.h"
#include "startup/application_updater.h"
#include "widgets/app_update.h"
#include "widgets/launcher.h"

namespace Kestrin {

bool ApplicationCommand::IsEnabled(CommandArgs*) { return true; }
bool ApplicationCommand::IsVisible(CommandArgs*) { return true; }
bool ApplicationCommand::IsChecked(CommandArgs*) { return false; }
QString ApplicationCommand::GetCaption(CommandArgs*) { return {}; }
QString ApplicationCommand::GetHint(CommandArgs*) { return {}; }
bool ApplicationCommand::DrawImage(CommandArgs*, QImage*) { return false; }
int ApplicationCommand::GetImageIndex(CommandArgs*) { return -1; }

// The window, form and view lookups below start here. Before there is a shared core the answer is
// null, and callers test the role they get from it, so a command run without a window simply ends.
MainCore* GetActiveMainCore() {
  SharedMainCore* shared = GetSharedMainCore();
  return shared == nullptr ? nullptr : shared->GetActiveMainForm();
}

QWidget* GetActiveMainWindowForm() {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainCore());
  return window == nullptr ? nullptr : window->GetForm();
}

Window* GetActiveMainWindow() {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainCore());
  return window == nullptr ? nullptr : window->GetWindow();
}

// Asks the view host for its active view first and falls back to the active view of the Window
// behind it. Null means that neither has one.
View* GetActiveMainView() {
  WindowViewHost* window = RoleOf<WindowViewHost>(GetActiveMainCore());
  if (window == nullptr) return nullptr;
  if (View* view = window->GetActiveView()) return view;
  Window* own = window->GetWindow();
  return own == nullptr ? nullptr : own->GetActiveView();
}

bool RefuseInEditorMode() {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainCore());
  WindowSession* session = window == nullptr ? nullptr : window->GetWindowSession();
  // Having no window or no session does not count as editor mode, so the caller goes on and makes
  // its own checks.
  if (session == nullptr || !session->IsEditorModeEnabled()) return false;
  // The message needs the application object, the refusal does not: the caller is told to stop
  // even when nothing can be shown.
  if (theApp != nullptr) theApp->ShowInformation(LoadResString(Reconst::ErrorEditorExpanded));
  return true;
}

bool IsOpenableUrl(const QString& text) {
  // Spaces around the address are dropped before the strict parse, so a caller that opens the text
  // has to trim it too, as OpenUrlCommand does.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  // A mail address sits in the path and has no host, so it gets a test of its own: "mailto:" with
  // nothing behind it is refused. Web addresses need a host instead. Text without a scheme gives
  // an empty scheme here and is refused as well.
  if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

QString MakeFeedbackLink() {
  QString product;
  // Without the application object the product stays empty and the link is still made. The build
  // text follows the version with no space between them, so any separator has to come from
  // VersionBuildFormat.
  if (theApp != nullptr)
    product = theApp->GetEditionName() + u' ' + theApp->GetVersionText() +
              FormatText(VersionBuildFormat.toString(), {theApp->GetBuildNumber()});
  const QString subject = FormatText(LoadResString(Reconst::FeedbackEmailSubject), {product});
  // The subject is percent-encoded because a space, "&" or "#" in it would otherwise break the
  // link or end the subject early. The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
  return QStringLiteral("mailto:") + SupportEmailAddress.toString() + QStringLiteral("?subject=") +
         QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

ApplicationCommandParts ApplicationCommandPartsOf(const ProgramRegistry& registry) {
  ApplicationCommandParts parts;
  // Items are merged part by part. If one item sets only backup and a later one only addonsDialog,
  // the result has both; an unset part leaves the earlier one in place.
  for (const ApplicationCommandParts& added : registry.Items<ApplicationCommandParts>()) {
    TakeWhereSet(parts.addonsDialog, added.addonsDialog);
    TakeWhereSet(parts.shortcutsDialog, added.shortcutsDialog);
    TakeWhereSet(parts.backup, added.backup);
    TakeWhereSet(parts.reminderWindow, added.reminderWindow);
    TakeWhereSet(parts.pluginImports, added.pluginImports);
    TakeWhereSet(parts.importHost, added.importHost);
    TakeWhereSet(parts.legacyTopicsWizard, added.legacyTopicsWizard);
    TakeWhereSet(parts.legacyTopicImporter, added.legacyTopicImporter);
  }
  // These four come from registry entries of their own and are not merged in the loop above.
  // Setting importModules, optionsPages, optionsChoosers or launcher in an ApplicationCommandParts
  // item therefore has no effect here.
  parts.importModules = ImportModulesOf(registry);
  parts.optionsPages = registry.Items<OptionsPageFactory>();
  parts.optionsChoosers = OptionsChoosersOf(registry);
  parts.launcher = &DesktopLauncherOf(registry);
  return parts;
}

namespace ApplicationCommandImplementations {
namespace {

Options* TheOptions() { return GetOptions(); }

ApplicationSession* TheApplicationSession() {
  SharedMainCore* shared = GetSharedMainCore();
  return shared == nullptr ? nullptr : shared->GetApplicationSession();
}

// No active view counts as one that can't be changed, so a command that relies on this alone is
// disabled when no notebook is shown.
bool ActiveViewCanModify() {
  View* view = GetActiveMainView();
  return view != nullptr && view->CanModify();
}

// Enabled unless a batch of changes is running.
class NotUpdatingCommand : public ApplicationCommand {
 public:
  // A subclass with a condition of its own has to combine it with this one, as AddonsDialogCommand
  // and CustomizeKeyboardCommand do. An override that leaves it out would make the command
  // available in the middle of a batch.
  bool IsEnabled(CommandArgs*) override { return !IsAppUpdating(); }
};

// Registered before its dialog or service exists; until then it does nothing.
class UnavailableCommand : public ApplicationCommand {
 public:
  bool IsEnabled(CommandArgs*) override { return false; }

 protected:
  void DoExecute(CommandArgs*) override {}
};

class AboutCommand : public NotUpdatingCommand {
 public:
  explicit AboutCommand(DesktopLauncher& launcher) : launcher_(launcher) {}

 protected:
  void DoExecute(CommandArgs*) override {
    // The dialog lives on the stack and exec() runs its own event loop, so the command returns
    // only after the dialog is closed.
    TAboutDialog dialog(GetActiveMainWindowForm(), launcher_);
    dialog.exec();
  }

 private:
  // Borrowed, so the launcher has to outlive the command, which stays in the bucket after
  // registration.
  DesktopLauncher& launcher_;
};

// One choice out of several: each subclass passes a mode, and the one equal to the stored option
// shows as checked. Choosing another needs no unchecking, since the check mark is worked out from
// the option on every call.
class ThemeCommand : public ApplicationCommand {
 public:
  explicit ThemeCommand(const char16_t* mode) : mode_(QString::fromUtf16(mode)) {}
  bool IsChecked(CommandArgs*) override {
    Options* options = TheOptions();
    return options != nullptr && options->uiThemeMode == mode_;
  }

 protected:
  void DoExecute(CommandArgs*) override {
    Options* options = TheOptions();
    // Choosing the mode already in use ends here, so the theme is not applied a second time.
    if (options == nullptr || options->uiThemeMode == mode_) return;
    // The option is set before the theme is applied, so whatever reads it during the change
    // already finds the new mode.
    options->uiThemeMode = mode_;
    ApplyUiThemeMode(mode_);
  }

 private:
  QString mode_;
};

class ActivateDarkModeCommand : public ThemeCommand {
 public:
  ActivateDarkModeCommand() : ThemeCommand(kDarkThemeMode) {}
};
class ActivateLightModeCommand : public ThemeCommand {
 public:
  ActivateLightModeCommand() : ThemeCommand(kLightThemeMode) {}
};
class ActivateSystemModeCommand : public ThemeCommand {
 public:
  ActivateSystemModeCommand() : ThemeCommand(kSystemThemeMode) {}
};

// The add-ons dialog on one of its pages, once its folder installed it.
class AddonsDialogCommand : public NotUpdatingCommand {
 public:
  AddonsDialogCommand(AddonsDialogRunner runner, int page, DesktopLauncher& launcher)
      : runner_(std::move(runner)), page_(page), launcher_(launcher) {}
  bool IsEnabled(CommandArgs* args) override {
    return runner_ != nullptr && NotUpdatingCommand::IsEnabled(args);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    // Tested here as well as in IsEnabled, because calling an empty std::function throws
    // std::bad_function_call.
    if (runner_) runner_(GetActiveMainWindowForm(), page_, launcher_);
  }

 private:
  AddonsDialogRunner runner_;
  int page_;
  DesktopLauncher& launcher_;
};

class AddonsCommand : public AddonsDialogCommand {
 public:
  AddonsCommand(AddonsDialogRunner runner, DesktopLauncher& launcher)
      : AddonsDialogCommand(std::move(runner), 0, launcher) {}
};

class AdvancedExportOptionsCommand : public ApplicationCommand {
 protected:
  void DoExecute(CommandArgs*) override {
    if (Options* options = TheOptions())
      ShowAdvancedExportOptions(GetActiveMainWindowForm(), *options);
  }
};

// The wizard of the import folder, run inside one batch of favourite changes, then the notebook
// it imported into shown in the active window.
class ImportLegacyTopicsCommand : public ApplicationCommand {
 public:
  explicit ImportLegacyTopicsCommand(LegacyTopicsWizard wizard) : wizard_(std::move(wizard)) {}
  bool IsEnabled(CommandArgs*) override { return static_cast<bool>(wizard_); }

 protected:
  void DoExecute(CommandArgs*) override {
    // Comes before anything else, so in editor mode the user gets the message and the wizard does
    // not open.
    if (RefuseInEditorMode()) return;
    Options* options = TheOptions();
    if (options == nullptr || !wizard_) return;
    // The batch lasts until this function returns. It therefore covers the activation of the
    // notebook below as well as the wizard, and ends on every way out.
    ScopedUpdate<AppFavorites> batch(&options->GetFavorites());
    WindowToolbars* window = RoleOf<WindowToolbars>(GetActiveMainCore());
    const QString notebook = wizard_(options->GetFavorites(),
                                     window != nullptr ? window->GetShortcutManager() : nullptr);
    // An empty answer means there is no notebook to show, and the active window stays as it is.
    if (!notebook.isEmpty()) ActivateNotebook(notebook);
  }

 private:
  LegacyTopicsWizard wizard_;
};

// Every open notebook's backup service, in the order of the open notebooks.
class BackupOpenNotebooksCommand : public ApplicationCommand {
 public:
  explicit BackupOpenNotebooksCommand(BackupRequester requester)
      : requester_(std::move(requester)) {}
  bool IsEnabled(CommandArgs*) override { return static_cast<bool>(requester_); }

 protected:
  void DoExecute(CommandArgs*) override {
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    if (sessions == nullptr || !requester_) return;
    // Walks the live list by index and reads the count again on each pass, so a requester should
    // not open or close notebooks while it runs.
    for (unsigned i = 0; i < sessions->GetCount(); ++i) requester_(*sessions->GetAt(i));
  }

 private:
  BackupRequester requester_;
};

class CheckForUpdatesCommand : public ApplicationCommand {
 protected:
  void DoExecute(CommandArgs*) override {
    if (theApp == nullptr) return;
    if (ApplicationUpdater* updater = theApp->GetApplicationUpdater()) updater->CheckWithUi();
  }
};

class CustomizeKeyboardCommand : public NotUpdatingCommand {
 public:
  explicit CustomizeKeyboardCommand(ShortcutsDialogRunner dialog) : dialog_(std::move(dialog)) {}
  bool IsEnabled(CommandArgs* args) override {
    return NotUpdatingCommand::IsEnabled(args) && static_cast<bool>(dialog_);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    WindowToolbars* window = RoleOf<WindowToolbars>(GetActiveMainCore());
    SharedMainCore* shared = GetSharedMainCore();
    ShortcutManager* manager = shared == nullptr ? nullptr : shared->GetShortcutManager();
    // The actions and the form belong to the active window, while the shortcut manager belongs to
    // the shared core. The dialog needs both, so it is not shown when either is missing.
    if (window == nullptr || manager == nullptr || !dialog_) return;
    // The shortcuts are saved only when the dialog reports a change; closing it without one writes
    // nothing.
    if (dialog_(window->GetForm(), window->GetActionList(), *manager))
      window->SaveCustomShortcuts();
  }

 private:
  ShortcutsDialogRunner dialog_;
};

class CustomizeStatesCommand : public NotUpdatingCommand {
 public:
  CustomizeStatesCommand(std::vector<OptionsPageFactory> pages, OptionsChoosersFactory choosers)
      : pages_(std::move(pages)), choosers_(std::move(choosers)) {}

 protected:
  void DoExecute(CommandArgs*) override {
    // A fresh local on each run, so this command starts from the same page every time.
    // OptionsCommand passes its own field instead.
    int page = kCustomizeStatesPage;
    ShowOptionsDialog(page, pages_, choosers_);
  }

 private:
  std::vector<OptionsPageFactory> pages_;
  OptionsChoosersFactory choosers_;
};

class CustomizeToolbarsCommand : public NotUpdatingCommand {
 protected:
  void DoExecute(CommandArgs*) override {
    if (WindowToolbars* window = RoleOf<WindowToolbars>(GetActiveMainCore()))
      window->CustomizeToolbars();
  }
};

class DictionariesCommand : public AddonsDialogCommand {
 public:
  DictionariesCommand(AddonsDialogRunner runner, DesktopLauncher& launcher)
      : AddonsDialogCommand(std::move(runner), 1, launcher) {}
};

class ExitCommand : public NotUpdatingCommand {
 protected:
  void DoExecute(CommandArgs*) override {
    SharedMainCore* shared = GetSharedMainCore();
    // A second exit request ends here once the program is already terminating, so the exit is not
    // begun twice.
    if (shared == nullptr || shared->IsTerminating()) return;
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    // Leaving in the middle of a notebook's close is put off: the request is posted and BeginExit
    // is not reached in this run. Without a list of open notebooks there is no close to wait for,
    // and the exit goes on at once.
    if (sessions != nullptr && sessions->IsClosingAny()) {
      // The hidden object retries once the close is over.
      shared->PostExitRequest(true);
      return;
    }
    shared->BeginExit();
  }
};

// The commands that hand an address to the desktop, through the launcher of the run.
class LaunchingCommand : public ApplicationCommand {
 public:
  explicit LaunchingCommand(DesktopLauncher& launcher) : launcher_(launcher) {}

 protected:
  DesktopLauncher& Launcher() const { return launcher_; }

 private:
  DesktopLauncher& launcher_;
};

class FeedbackCommand : public LaunchingCommand {
 public:
  using LaunchingCommand::LaunchingCommand;

 protected:
  void DoExecute(CommandArgs*) override { OpenWithShell(MakeFeedbackLink(), Launcher()); }
};

class HelpCommand : public LaunchingCommand {
 public:
  using LaunchingCommand::LaunchingCommand;

 protected:
  void DoExecute(CommandArgs*) override { OpenHelpTopic(QString(), Launcher()); }
};

class InstallWebClipperCommand : public LaunchingCommand {
 public:
  using LaunchingCommand::LaunchingCommand;

 protected:
  void DoExecute(CommandArgs*) override {
    // A fragment has to stand last in a web address, so the anchor is added after the tracked
    // address is built. Added earlier, whatever follows it would be read as part of the fragment.
    OpenWithShell(MakeTrackedWebUrl(WebSiteUrl.toString() + WebClipperPagePath.toString(),
                                    QStringLiteral("web-clipper")) +
                      WebClipperGetItAnchor.toString(),
                  Launcher());
  }
};

class NewNoteCommand : public ApplicationCommand {
 public:
  bool IsEnabled(CommandArgs*) override { return ActiveViewCanModify(); }

 protected:
  void DoExecute(CommandArgs*) override {
    SharedMainCore* shared = GetSharedMainCore();
    if (shared == nullptr) return;
    // A minimized window is shown; one that is merely behind another program is brought to the
    // front; otherwise nothing moves. This comes before the insertion, so the user sees the window
    // in which the note appears.
    if (shared->IsActiveWindowMinimized()) {
      shared->ShowActiveWindow();
    } else if (!shared->IsApplicationForeground()) {
      shared->BringActiveWindowToFront();
    }
    // The view is looked up only now, after the window has been shown or raised, so the note goes
    // to the view that is active at that moment.
    if (View* view = GetActiveMainView()) {
      CommandArgs none;
      view->Execute(CommandIds::View::InsertNote, &none);
    }
  }
};

class NewWindowCommand : public ApplicationCommand {
 protected:
  void DoExecute(CommandArgs*) override {
    WindowForm* window = RoleOf<WindowForm>(GetActiveMainCore());
    if (window == nullptr) return;
    // The file name and section are read before the window is cloned. Afterwards the clone might
    // be the active window, and the lookup would no longer describe the one the user started from.
    View* view = GetActiveMainView();
    const QString fileName = view == nullptr ? QString() : view->GetCoreSession()->GetFileName();
    // The null id shows the notebook's start section.
    const AutoUuid sectionId = view == nullptr ? AutoUuid() : AutoUuid(view->GetSectionId());
    Window* clone = window->CloneWindow();
    if (clone == nullptr) return;
    // With section B of a notebook in the active view, the clone shows the same notebook at
    // section B. Without an active view the name is empty, and the clone is activated without
    // being given a notebook.
    if (!fileName.isEmpty()) ShowNotebookInWindow(fileName, sectionId.Get(), clone);
    clone->Activate();
  }
};

class OpenCompanyWebSiteCommand : public LaunchingCommand {
 public:
  using LaunchingCommand::LaunchingCommand;

 protected:
  void DoExecute(CommandArgs*) override { OpenCompanyWebSite(Launcher()); }
};

class OpenUrlCommand : public LaunchingCommand {
 public:
  using LaunchingCommand::LaunchingCommand;

 protected:
  void DoExecute(CommandArgs* args) override {
    StringCommandArgs* text = AsStringCommandArgs(args);
    // A missing argument, one of another kind or an empty text ends the command silently; only
    // text that was given and refused is logged.
    if (text == nullptr || text->IsEmpty()) return;
    if (!IsOpenableUrl(text->GetValue())) {
      if (Logger* logger = GetLogger())
        logger->Warning(
            QStringLiteral("Refused to open an address that is no web or mail address: ") +
                text->GetValue(),
            __FILE__, __LINE__);
      return;
    }
    // Trimmed in the same way as in IsOpenableUrl, so the text that is opened is the one that was
    // checked.
    OpenWithShell(text->GetValue().trimmed(), Launcher());
  }
};

class OptionsCommand : public NotUpdatingCommand {
 public:
  OptionsCommand(std::vector<OptionsPageFactory> pages, OptionsChoosersFactory choosers)
      : pages_(std::move(pages)), choosers_(std::move(choosers)) {}

 protected:
  void DoExecute(CommandArgs*) override { ShowOptionsDialog(page_, pages_, choosers_); }

 private:
  std::vector<OptionsPageFactory> pages_;
  OptionsChoosersFactory choosers_;
  // Starts at 0 and lasts as long as the command, unlike the local page in CustomizeStatesCommand.
  int page_ = 0;
};

class PageSetupCommand : public NotUpdatingCommand {
 protected:
  void DoExecute(CommandArgs*) override {
    if (Options* options = TheOptions()) ShowPageSetup(GetActiveMainWindowForm(), *options);
  }
};

class QuickPasteCommand : public ApplicationCommand {
 public:
  bool IsEnabled(CommandArgs*) override {
    Options* options = TheOptions();
    // While sendToAppDestination is 0, DoExecute opens the notebook at the stored location itself,
    // so the command is available even without a view that can be changed. With other values it
    // needs one.
    return ActiveViewCanModify() || (options != nullptr && options->sendToAppDestination == 0);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    Options* options = TheOptions();
    if (options != nullptr && options->sendToAppDestination == 0) {
      const QString location = options->sendToAppFileLocation;
      // The location is an app link, so the notification shows only the file name taken from it.
      // Posting goes through the shared core; without one the failure is not reported.
      if (!OpenAppLinkNotebook(location))
        if (SharedMainCore* shared = GetSharedMainCore())
          shared->PostNotification(LoadResString(Reconst::ClipFailedNotificationTitle),
                                   FormatText(LoadResString(Reconst::ClipFailedNotificationText),
                                              {GetAppLinkFileName(location)}),
                                   kErrorNotification);
    }
    RunQuickPaste();
  }

 private:
  static constexpr int kErrorNotification = 2;
  // Takes the view from the active view frame and, unlike GetActiveMainView, does not fall back to
  // the Window. Without a frame or a view in it, nothing is run.
  static void RunQuickPaste() {
    WindowViewHost* window = RoleOf<WindowViewHost>(GetActiveMainCore());
    if (window == nullptr || window->GetActiveViewFrame() == nullptr) return;
    if (View* view = window->GetActiveViewFrame()->GetView()) {
      CommandArgs none;
      view->Execute(CommandIds::View::QuickInternal, &none);
    }
  }
};

class RemindersCommand : public NotUpdatingCommand {
 public:
  explicit RemindersCommand(ReminderWindowRequest request) : request_(std::move(request)) {}

 protected:
  void DoExecute(CommandArgs*) override {
    if (request_) request_();
  }

 private:
  ReminderWindowRequest request_;
};

class RestoreFromTrayCommand : public ApplicationCommand {
 public:
  // Worked out on each call with the same test as DoExecute, so the caption names what the next
  // run will do: "&Show" for a minimized window, "&Hide" otherwise. The "&" marks the access key
  // in Qt menus.
  QString GetCaption(CommandArgs*) override {
    SharedMainCore* shared = GetSharedMainCore();
    return shared != nullptr && shared->IsActiveWindowMinimized() ? QStringLiteral("&Show")
                                                                  : QStringLiteral("&Hide");
  }

 protected:
  void DoExecute(CommandArgs*) override {
    SharedMainCore* shared = GetSharedMainCore();
    if (shared == nullptr) return;
    if (shared->IsActiveWindowMinimized()) {
      shared->ShowActiveWindow();
    } else {
      shared->MinimizeActiveWindow();
    }
  }
};

// Works like ThemeCommand for the order of the tags: each subclass passes one value, and the one
// equal to the stored option is checked.
class TagsOrderCommand : public ApplicationCommand {
 public:
  explicit TagsOrderCommand(int order) : order_(order) {}
  bool IsChecked(CommandArgs*) override {
    Options* options = TheOptions();
    return options != nullptr && options->GetTagsOrder() == order_;
  }

 protected:
  void DoExecute(CommandArgs*) override {
    if (Options* options = TheOptions()) options->SetTagsOrder(order_);
  }

 private:
  int order_;
};

class SetTagsPaneOrderAlphaCommand : public TagsOrderCommand {
 public:
  SetTagsPaneOrderAlphaCommand() : TagsOrderCommand(0) {}
};
class SetTagsPaneOrderCountCommand : public TagsOrderCommand {
 public:
  SetTagsPaneOrderCountCommand() : TagsOrderCommand(1) {}
};

class ToggleAutoPasteCommand : public ApplicationCommand {
 public:
  bool IsEnabled(CommandArgs*) override { return ActiveViewCanModify(); }
  // The state is read from the application session and not from the options. The check mark does
  // not depend on the active view, so the command can be checked and disabled at the same time.
  bool IsChecked(CommandArgs*) override {
    ApplicationSession* session = TheApplicationSession();
    return session != nullptr && session->IsAutoPasteEnabled();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    if (ApplicationSession* session = TheApplicationSession())
      session->SetAutoPasteEnabled(!session->IsAutoPasteEnabled());
  }
};

// A boolean setting through its getter and setter, which raises the options event on a change.
template <bool (Options::*Get)() const, void (Options::*Set)(bool)>
class ToggleOptionCommand : public ApplicationCommand {
 public:
  bool IsChecked(CommandArgs*) override {
    Options* options = TheOptions();
    return options != nullptr && (options->*Get)();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    // Getter and setter are template arguments, so each alias below is a type of its own that
    // stores nothing. For ToggleCheckSpellingCommand, GetLiveSpelling answering true leads to
    // SetLiveSpelling(false). Going through the setter matters, since writing the value directly
    // would skip the event.
    if (Options* options = TheOptions()) (options->*Set)(!(options->*Get)());
  }
};

using ToggleCheckSpellingCommand =
    ToggleOptionCommand<&Options::GetLiveSpelling, &Options::SetLiveSpelling>;
using ToggleGroupAttributesCommand = ToggleOptionCommand<&Options::GetGroupAttributesByCategory,
                                                         &Options::SetGroupAttributesByCategory>;
using ToggleSearchDetailsCommand =
    ToggleOptionCommand<&Options::GetShowSearchDetails, &Options::SetShowSearchDetails>;
using ToggleTagsPaneCountCommand =
    ToggleOptionCommand<&Options::GetShowTagsCount, &Options::SetShowTagsCount>;

class WelcomeCommand : public NotUpdatingCommand {
 protected:
  void DoExecute(CommandArgs*) override { ShowWelcomeDialog(); }
};

}  // namespace
}  // namespace ApplicationCommandImplementations

// Commands with an unset part are registered too, so their ids exist in the bucket whatever the
// registry holds. They take copies of the functions and page lists, so parts may be a temporary,
// as the default argument is. Only the launcher is kept by reference.
void RegisterApplicationCommands(CommandBucket& bucket, const ApplicationCommandParts& parts) {
  namespace Ids = CommandIds::Application;
  using namespace ApplicationCommandImplementations;
  // Passes ownership of the command on to the bucket, which is why each command is made on the
  // spot and not kept here.
  auto add = [&bucket](const std::string& id, std::unique_ptr<Command> command) {
    bucket.Add(id, std::move(command));
  };
  // Must not be null, as it is dereferenced without a test. The default parts point to the system
  // launcher, so only a caller that sets the field itself has to take care.
  DesktopLauncher& launcher = *parts.launcher;
  add(Ids::About, std::make_unique<AboutCommand>(launcher));
  add(Ids::ActivateDarkMode, std::make_unique<ActivateDarkModeCommand>());
  add(Ids::ActivateLightMode, std::make_unique<ActivateLightModeCommand>());
  add(Ids::ActivateSystemMode, std::make_unique<ActivateSystemModeCommand>());
  add(Ids::Addons, std::make_unique<AddonsCommand>(parts.addonsDialog, launcher));
  add(Ids::AdvancedExportOptions, std::make_unique<AdvancedExportOptionsCommand>());
  add(Ids::BackupOpenNotebooks, std::make_unique<BackupOpenNotebooksCommand>(parts.backup));
  add(Ids::CheckForUpdates, std::make_unique<CheckForUpdatesCommand>());
  add(Ids::CustomizeKeyboard, std::make_unique<CustomizeKeyboardCommand>(parts.shortcutsDialog));
  // Receives the same pages and choosers as the Options command below, so both open the dialog
  // with the same content and differ in the page they ask for.
  add(Ids::CustomizeStates,
      std::make_unique<CustomizeStatesCommand>(parts.optionsPages, parts.optionsChoosers));
  add(Ids::CustomizeToolbars, std::make_unique<CustomizeToolbarsCommand>());
  // Shares the add-ons runner with the Addons command above. An unset runner therefore disables
  // both.
  add(Ids::Dictionaries, std::make_unique<DictionariesCommand>(parts.addonsDialog, launcher));
  add(Ids::Exit, std::make_unique<ExitCommand>());
  add(Ids::Feedback, std::make_unique<FeedbackCommand>(launcher));
  add(Ids::Help, std::make_unique<HelpCommand>(launcher));
  // The import, new notebook, open notebook and open backup commands come from factory functions
  // of other folders' headers and not from the classes above.
  add(Ids::Import, CreateImportCommand(parts.importModules, parts.pluginImports, parts.importHost));
  add(Ids::ImportLegacyTopics,
      std::make_unique<ImportLegacyTopicsCommand>(parts.legacyTopicsWizard));
  add(Ids::InstallWebClipper, std::make_unique<InstallWebClipperCommand>(launcher));
  add(Ids::NewNote, std::make_unique<NewNoteCommand>());
  add(Ids::NewNotebook, CreateNewNotebookCommand());
  add(Ids::NewWindow, std::make_unique<NewWindowCommand>());
  // This command and OpenNotebook get the same importer, so older topic files are read alike
  // through either.
  add(Ids::OpenBackup, CreateOpenBackupCommand(parts.legacyTopicImporter));
  add(Ids::OpenNotebook, CreateOpenNotebookCommand(parts.legacyTopicImporter));
  add(Ids::OpenCompanyWebSite, std::make_unique<OpenCompanyWebSiteCommand>(launcher));
  add(Ids::OpenUrl, std::make_unique<OpenUrlCommand>(launcher));
  add(Ids::Options, std::make_unique<OptionsCommand>(parts.optionsPages, parts.optionsChoosers));
  add(Ids::PageSetup, std::make_unique<PageSetupCommand>());
  add(Ids::QuickPaste, std::make_unique<QuickPasteCommand>());
  add(Ids::Reminders, std::make_unique<RemindersCommand>(parts.reminderWindow));
  add(Ids::RestoreFromTray, std::make_unique<RestoreFromTrayCommand>());
  add(Ids::SetTagsPaneOrderAlpha, std::make_unique<SetTagsPaneOrderAlphaCommand>());
  add(Ids::SetTagsPaneOrderCount, std::make_unique<SetTagsPaneOrderCountCommand>());
  add(Ids::ToggleAutoPaste, std::make_unique<ToggleAutoPasteCommand>());
  add(Ids::ToggleCheckSpelling, std::make_unique<ToggleCheckSpellingCommand>());
  add(Ids::ToggleGroupAttributes, std::make_unique<ToggleGroupAttributesCommand>());
  add(Ids::ToggleSearchDetails, std::make_unique<ToggleSearchDetailsCommand>());
  add(Ids::ToggleTagsPaneCount, std::make_unique<ToggleTagsPaneCountCommand>());
  add(Ids::Welcome, std::make_unique<WelcomeCommand>());
}

}  // namespace Kestrin
