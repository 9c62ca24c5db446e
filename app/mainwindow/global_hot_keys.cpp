/*
 * Registers hot keys under integer ids and acts on an id when its key is pressed. The id is the
 * only link between the two directions, so a new key needs its place in Register, in kHotKeyOrder
 * and in the switch of HandleHotKey. Results of registering are dropped here, so a refused key
 * leaves the others untouched.
 */
#include "mainwindow/global_hot_keys.h"

#include "base/command_ids.h"
#include "base/command_routing.h"
#include "base/modal_level.h"
#include "mainwindow/application_exit.h"
#include "settings/options.h"
#include "widgets/system_hot_keys.h"

namespace Kestrin {
namespace {

// The value holds only Ctrl and the letter. Super travels beside it as the withSuper argument, so
// callers pass true there.
constexpr ShortCut SuperCtrl(char letter) {
  return ShortCut::Make(static_cast<uint8_t>(letter), false, true, false);
}

class SystemHotKeyRegistrar : public HotKeyRegistrar {
 public:
  explicit SystemHotKeyRegistrar(SystemHotKeys& hotKeys) : hotKeys_(hotKeys) {}
  bool Register(int id, ShortCut shortcut, bool withSuper) override {
    return hotKeys_.Register(id, shortcut, withSuper);
  }
  void Unregister(int id) override { hotKeys_.Unregister(id); }

 private:
  SystemHotKeys& hotKeys_;
};

}  // namespace

std::unique_ptr<HotKeyRegistrar> MakeSystemHotKeyRegistrar(SystemHotKeys& hotKeys) {
  return std::make_unique<SystemHotKeyRegistrar>(hotKeys);
}

void GlobalHotKeys::Register(const Options& options) {
  auto user = [this](int id, ShortCut key) {
    // A user key that is none is skipped, so its id stays unregistered.
    if (!key.IsNone()) registrar_.Register(id, key, false);
  };
  registrar_.Register(kActivateHotKey, SuperCtrl('M'), true);
  registrar_.Register(kActivateAltHotKey, SuperCtrl('I'), true);
  user(kActivateUserHotKey, options.activateAppUserShortcut);
  registrar_.Register(kNewNoteHotKey, SuperCtrl('T'), true);
  user(kNewNoteUserHotKey, options.newNoteUserShortcut);
  registrar_.Register(kAutoPasteHotKey, SuperCtrl('A'), true);
  user(kAutoPasteUserHotKey, options.autoPasteUserShortcut);
  registrar_.Register(kQuickPasteHotKey, SuperCtrl('Q'), true);
  registrar_.Register(kQuickPasteAltHotKey, SuperCtrl('U'), true);
  user(kQuickPasteUserHotKey, options.quickPasteUserShortcut);
}

void GlobalHotKeys::Unregister() {
  for (int id : kHotKeyOrder) registrar_.Unregister(id);
}

void GlobalHotKeys::Reregister(const Options& options) {
  // The old grabs go first: Register skips none keys, so a key the user has just cleared would
  // otherwise stay held.
  Unregister();
  Register(options);
}

void HandleHotKey(int id) {
  if (IsApplicationTerminating()) return;
  const std::string* command = nullptr;
  switch (id) {
    case kActivateHotKey:
    case kActivateAltHotKey:
    case kActivateUserHotKey:
      ShowActiveMainWindow();
      return;
    case kAutoPasteHotKey:
    case kAutoPasteUserHotKey:
      command = &CommandIds::Application::ToggleAutoPaste;
      break;
    case kQuickPasteHotKey:
    case kQuickPasteAltHotKey:
    case kQuickPasteUserHotKey:
      command = &CommandIds::Application::QuickPaste;
      break;
    case kNewNoteHotKey:
    case kNewNoteUserHotKey:
      command = &CommandIds::Application::NewNote;
      break;
    default:
      return;
  }
  // The activating ids have returned by now, so only commands stop here. The press is dropped, not
  // kept for when the dialog closes.
  if (GetModalLevel() > 0) return;
  ExecuteAndTrackCommand(*command, nullptr);
}

}  // namespace Kestrin
