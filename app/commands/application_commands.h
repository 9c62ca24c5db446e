// The Application family: the commands that act on the program as a whole (its dialogs, the
// theme, notebook files, the program's life, a few global settings shown as toggles). They live
// in the hidden application object's bucket, so the routing finds them before any window or
// view. Commands whose dialog or service the program does not have yet report themselves
// disabled. UI thread only.
#pragma once

class QAction;
class QWidget;

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base/command.h"
#include "base/command_bucket.h"
#include "base/program_registry.h"
#include "commands/import_modules.h"
#include "commands/notebook_open.h"
#include "options/options_choosers.h"
#include "options/options_page.h"
#include "platform/desktop_launcher.h"

class QWidget;

namespace Kestrin {

class AppFavorites;
class CoreSession;
class ImportCommandHost;
class MainCore;
class ShortcutManager;
class View;
class Window;

// The defaults every Application command starts from: enabled, visible, not checked, no texts,
// no picture, image index -1.
class ApplicationCommand : public Command {
 public:
  bool IsEnabled(CommandArgs* args) override;
  bool IsVisible(CommandArgs* args) override;
  bool IsChecked(CommandArgs* args) override;
  QString GetCaption(CommandArgs* args) override;
  QString GetHint(CommandArgs* args) override;
  bool DrawImage(CommandArgs* args, QImage* target) override;
  int GetImageIndex(CommandArgs* args) override;
};

// The add-ons dialog on a page (0 plug-ins, 1 spelling dictionaries), owned by the given form;
// the folder that holds the dialog adds it; its links open through the launcher. Without one
// "Application.Addons" and "Application.Dictionaries" stay disabled.
using AddonsDialogRunner = std::function<void(QWidget* owner, int page, DesktopLauncher& launcher)>;

// The keyboard shortcuts dialog over a window's actions and the application's shortcut manager;
// true when a key was assigned or reset. Added by the dialogs' folder; without one
// "Application.CustomizeKeyboard" is disabled.
using ShortcutsDialogRunner =
    std::function<bool(QWidget* owner, const QList<QAction*>& actions, ShortcutManager& manager)>;

// Asks the open notebook's backup service for a backup unless a recent one exists. Added by the
// background services; without it "Application.BackupOpenNotebooks" is disabled.
using BackupRequester = std::function<void(CoreSession& notebook)>;

// Shows the reminder window, refilled first when it was hidden ("Application.Reminders"); added
// by the background services. Without one the command does nothing.
using ReminderWindowRequest = std::function<void()>;

// The wizard that imports many older topics, over the favourites and the active window's
// shortcuts (null when there is none); answers the notebook to show afterwards, or an empty
// text. The import folder adds it; without one "Application.ImportLegacyTopics" is disabled.
using LegacyTopicsWizard =
    std::function<QString(AppFavorites& favorites, ShortcutManager* shortcuts)>;

// What the folders above add to the registry for the Application commands; the commands take
// the parts of every item, a later item's part in place of an earlier one's.
struct ApplicationCommandParts {
  AddonsDialogRunner addonsDialog;
  ShortcutsDialogRunner shortcutsDialog;
  BackupRequester backup;
  ReminderWindowRequest reminderWindow;
  // The options dialog's pages: the registry's OptionsPageFactory items, in their order.
  std::vector<OptionsPageFactory> optionsPages;
  // Its choosers: those of the registry's OptionsChoosersParts.
  OptionsChoosersFactory optionsChoosers;
  // "Application.Import"'s built-in modules: those the registry's ImportModuleMaker items make.
  std::vector<ImportModule> importModules;
  // "Application.Import"'s installed plug-ins.
  PluginImportModuleLister pluginImports;
  // "Application.Import"'s chooser and questions; without one the command is disabled.
  std::shared_ptr<ImportCommandHost> importHost;
  LegacyTopicsWizard legacyTopicsWizard;
  // What reads older topic files opened through "Application.OpenNotebook" and
  // "Application.OpenBackup".
  LegacyTopicImporter legacyTopicImporter;
  // What the commands hand addresses to (borrowed): the registry's launcher.
  DesktopLauncher* launcher = &SystemDesktopLauncher();
};
ApplicationCommandParts ApplicationCommandPartsOf(const ProgramRegistry& registry);

// All 38 in their registration order; the bucket owns them.
void RegisterApplicationCommands(CommandBucket& bucket, const ApplicationCommandParts& parts = {});

// The active main window, its Window and its active view; null where there is none.
MainCore* GetActiveMainCore();
// The active main window's form, which owns the dialogs the commands show; null where there is
// none.
QWidget* GetActiveMainWindowForm();
Window* GetActiveMainWindow();
View* GetActiveMainView();
// Shows the message and answers true while the active main window is in editor mode.
bool RefuseInEditorMode();

// Only http, https and mailto addresses go to the desktop; anything else is refused and logged.
bool IsOpenableUrl(const QString& text);
// "mailto:<support>?subject=<"%s Feedback" with edition, version and build, encoded>".
QString MakeFeedbackLink();

}  // namespace Kestrin
