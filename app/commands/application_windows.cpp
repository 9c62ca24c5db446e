/*
 * Finds the open main windows and hands the settings out to them. Lookups by id and loops over the
 * windows start from a fresh list, while the enumerator keeps a copy of its own. Settings flow
 * from the program to the window: theme, statistics, autostart entry and list font first, then the
 * top-most state, then each window's toolbar options, state menu, search scope and status bar.
 * Without options these steps end early.
 */
#include "commands/application_windows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>

#include "api/section.h"
#include "base/app_analytics.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/fixed_names.h"
#include "base/program_registry.h"
#include "commands/application_commands.h"
#include "commands/application_theme.h"
#include "commands/main_window_role.h"
#include "commands/shared_main_core.h"
#include "commands/window_roles.h"
#include "commands/window_toolbars.h"
#include "interop/auto_uuid.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/shared_resources.h"
#include "widgets/system_utils.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

constexpr int kStateIconCount = 24;
constexpr int kMoreStatesState = 148;
// One key for each user state: nine digits and fifteen letters make the 24 of kStateIconCount. The
// menu loop indexes this text up to that count, so the two must change together.
constexpr char16_t kStateAccelerators[] = u"123456789ABCDEFGHIJKLMNO";

// Entries whose Get answers null are dropped and a missing collection gives an empty list, so
// callers use the pointers without a check.
std::vector<MainCore*> LiveWindows() {
  std::vector<MainCore*> windows;
  MainFormCollection* collection = GetMainFormCollection();
  if (collection == nullptr) return windows;
  for (const MainFormEntry& entry : collection->GetAll())
    if (MainCore* window = entry.Get()) windows.push_back(window);
  return windows;
}

// One position, the size of the list, stands for both before the first window and past the last.
// With two windows it runs 2, 0, 1, 2, 0, so the third MoveNext answers false and the fourth
// returns to the first window. GetCurrent asks the entry afresh, so it can be null even after
// MoveNext answered true.
class MainCoreEnumerator final : public KestrinCore::Enumerator<MainCore*> {
 public:
  explicit MainCoreEnumerator(std::vector<MainFormEntry> windows)
      : windows_(std::move(windows)), position_(windows_.size()) {}
  void Destroy() override { delete this; }
  bool MoveNext() override {
    if (position_ >= windows_.size()) {
      // Size and position are both 0 here; without this test the wrap to 0 would report a window
      // that does not exist.
      if (windows_.empty()) return false;
      position_ = 0;
      return true;
    }
    ++position_;
    return position_ < windows_.size();
  }
  MainCore* GetCurrent() override {
    return position_ < windows_.size() ? windows_[position_].Get() : nullptr;
  }

 private:
  std::vector<MainFormEntry> windows_;
  size_t position_;
};

}  // namespace

std::vector<Window*> GetAllWindows() {
  std::vector<Window*> result;
  for (MainCore* window : LiveWindows())
    if (Window* own = RoleOf<MainWindowRole>(window)->GetWindow()) result.push_back(own);
  return result;
}

Window* FindWindowById(int windowId) {
  for (Window* window : GetAllWindows())
    if (window->GetId() == windowId) return window;
  return nullptr;
}

bool ActivateWindowById(int windowId) {
  Window* window = FindWindowById(windowId);
  if (window == nullptr) return false;
  if (window->IsMinimized()) window->Show();
  window->BringToFront();
  return true;
}

bool WindowHasView(int windowId, int viewId) {
  Window* window = FindWindowById(windowId);
  return window != nullptr && window->FindView(viewId) != nullptr;
}

bool IsWindowOpen(int windowId) { return FindWindowById(windowId) != nullptr; }

KestrinCore::Enumerator<MainCore*>* EnumerateMainForms() {
  MainFormCollection* collection = GetMainFormCollection();
  return new MainCoreEnumerator(collection == nullptr ? std::vector<MainFormEntry>()
                                                      : collection->GetAll());
}

QWidget* FindReminderWindow(const ProgramRegistry& registry) {
  std::function<QWidget*()> window;
  for (const ReminderWindowLookup& added : registry.Items<ReminderWindowLookup>())
    TakeWhereSet(window, added.window);
  return window ? window() : nullptr;
}

void SetAllWindowsTopMost(bool topMost) {
  const std::vector<MainCore*> windows = LiveWindows();
  for (auto window = windows.rbegin(); window != windows.rend(); ++window)
    SetFormTopMost(RoleOf<MainWindowRole>(*window)->GetForm(), topMost);
  // Without the shared core the main windows are still switched, but no reminder window is and
  // nothing is brought to the front.
  SharedMainCore* shared = GetSharedMainCore();
  if (shared == nullptr) return;
  if (QWidget* reminders = shared->GetReminderWindow()) SetFormTopMost(reminders, topMost);
  shared->BringActiveWindowToFront();
}

void ApplyOptionsToAllWindows() {
  ApplyApplicationOptions();
  Options* options = GetOptions();
  if (options == nullptr) return;
  SetAllWindowsTopMost(options->alwaysOnTop);
  for (MainCore* window : LiveWindows()) ApplyOptionsToWindow(*RoleOf<WindowToolbars>(window));
}

void ApplyApplicationOptions() {
  Options* options = GetOptions();
  if (options == nullptr) return;
  ApplyUiThemeMode(options->uiThemeMode);
  if (theApp != nullptr)
    if (AppAnalyticsClient* client = theApp->GetAnalyticsClient())
      TrackAnalyticsEnabledChange(*client, options->sendUsageStats);
  // Runs on every call, not just on a change: the entry is requested again while the option is on
  // and deleted while it is off.
  if (options->runOnStartup) {
    CreateStartupShortcut(QCoreApplication::applicationFilePath(),
                          QStringList{QString::fromUtf16(kStartMinimizedArgument)},
                          StartupShortcutName.toString());
  } else {
    DeleteStartupShortcut(StartupShortcutName.toString());
  }
  // ApplyUiThemeMode returns early when the skin stays the same, so a change of list font or pane
  // colour alone has to reach the shared styles here.
  if (SharedResources != nullptr)
    ApplyNoteListFont(*SharedResources, options->GetTreePaneFormatting(), options->treePaneColor);
}

void ApplyOptionsToWindow(WindowToolbars& window) {
  Options* options = GetOptions();
  if (options == nullptr) return;
  window.ApplyWindowOptions();
  BuildStateIconsMenu(window);
  Window* own = window.GetWindow();
  if (own == nullptr) return;
  IntegerCommandArgs scope(options->GetSearchArea());
  own->Execute(CommandIds::Window::SetSearchScope, &scope);
  // A status bar the user showed stays when the option is off.
  if (options->GetShowStatusBar()) {
    // The command toggles, so it runs only when the bar is not shown; without asking first it
    // would hide a visible one.
    CommandArgs none;
    if (!own->GetState(CommandIds::Window::ToggleStatusBar, &none).IsChecked())
      own->Execute(CommandIds::Window::ToggleStatusBar, &none);
  }
}

void BuildStateIconsMenu(WindowToolbars& window) {
  Options* options = GetOptions();
  if (options == nullptr) return;
  for (int i = 0; i < kStateIconCount; ++i) {
    const QString name = i < options->stateNames.size() ? options->stateNames[i] : QString();
    // Stays false when the list is too short or the text does not parse, and the state is then 0.
    // Blanks around a number are trimmed, so " 7 " still gives 7.
    bool isNumber = false;
    const int state =
        i < options->stateIndices.size() ? options->stateIndices[i].trimmed().toInt(&isNumber) : 0;
    // Action names count from 1 while the lists count from 0: index 9 becomes StateUser10 and has
    // the key A.
    window.SetStateIconAction(QStringLiteral("StateUser%1").arg(i + 1),
                              u'&' + QString(QChar(kStateAccelerators[i])) + u' ' + name,
                              isNumber ? state : 0);
  }
  window.SetStateIconAction(QStringLiteral("StateNone"), QString(), 0);
  window.SetStateIconAction(QStringLiteral("StateMore"), QString(), kMoreStatesState);
}

void FillWindowViewsComboBox(QComboBox& box) {
  // Cleared before the checks, so that without an active view the box ends up empty.
  box.clear();
  Window* window = GetActiveMainWindow();
  View* active = window == nullptr ? nullptr : window->GetActiveView();
  if (active == nullptr) return;
  for (View* view : window->GetViewsOfActiveNotebook()) {
    const KestrinCore::Uuid& section = view->GetSectionId();
    if (UuidEquals(section, GetTemplatesSectionId()) ||
        UuidEquals(section, GetDeletedNotesSectionId()) || view->IsInDeletedItemsSectionGroup())
      continue;
    box.addItem(view->ComposeCaption(true), view->GetId());
    box.setItemData(box.count() - 1, section.IsNull() ? View::kNoColorCode : view->GetColorCode(),
                    kColorCodeRole);
    if (view == active) box.setCurrentIndex(box.count() - 1);
  }
}

}  // namespace Kestrin
