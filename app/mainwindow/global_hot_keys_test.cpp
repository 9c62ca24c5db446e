/*
 * Checks the hot keys at three depths: the registration order against a recording registrar, the
 * effect of each kind of press through a shared main with counting commands, and the real grabs on
 * an X server. The recording tests read the ids handed over, while the X server tests ask a second
 * client whether it can still take a key. Tests of the last kind carry the DISABLED_ prefix, so
 * googletest runs them only on request. The exit flag is global, so tests that depend on it reset
 * it before and after.
 */
#include "mainwindow/global_hot_keys.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <vector>

#include "base/test_commands.h"
#include "commands/application_options.h"
#include "commands/command_routing.h"
#include "commands/main_core.h"
#include "commands/main_form_collection.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/shared_main.h"
#include "options/options_page.h"
#include "platform/test_application.h"
#include "settings/options.h"
#include "widgets/system_hot_keys.h"

namespace Kestrin {
namespace {

// Grants everything and keeps two views: grabs is the log of registrations in call order, which
// Unregister leaves alone, and held is the set of ids registered at the moment.
class RecordingRegistrar : public HotKeyRegistrar {
 public:
  struct Grab {
    int id;
    ShortCut key;
    bool withSuper;
    bool operator==(const Grab&) const = default;
  };
  bool Register(int id, ShortCut key, bool withSuper) override {
    grabs.push_back({id, key, withSuper});
    held.insert(id);
    return true;
  }
  void Unregister(int id) override { held.erase(id); }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const Grab& grab : grabs) ids.push_back(grab.id);
    return ids;
  }
  std::vector<Grab> grabs;
  std::set<int> held;
};

constexpr ShortCut kCtrlAltV = ShortCut::Make('V', false, true, true);

TEST(GlobalHotKeysTest, TheFixedKeysComeInOrderAndUserKeysOnlyWhenSet) {
  Options options;
  RecordingRegistrar registrar;
  GlobalHotKeys hotKeys(registrar);
  hotKeys.Register(options);
  // With no user key set, 110, 113, 111 and 112 drop out of kHotKeyOrder and the six fixed ids
  // keep their relative order.
  EXPECT_EQ(registrar.Ids(), (std::vector<int>{100, 103, 105, 101, 102, 104}));
  const ShortCut superCtrlM = ShortCut::Make('M', false, true, false);
  EXPECT_EQ(registrar.grabs.front(), (RecordingRegistrar::Grab{100, superCtrlM, true}));

  // The log only grows, so it is emptied to leave just the registrations that Reregister makes.
  registrar.grabs.clear();
  options.quickPasteUserShortcut = kCtrlAltV;
  options.activateAppUserShortcut = ShortCut::Make('K', true, true, false);
  hotKeys.Reregister(options);
  // Each user key takes its own place in the order: 110 follows the fixed activating keys 100 and
  // 103, and 112 comes last.
  EXPECT_EQ(registrar.Ids(), (std::vector<int>{100, 103, 110, 105, 101, 102, 104, 112}));
  EXPECT_EQ(registrar.grabs.back(), (RecordingRegistrar::Grab{112, kCtrlAltV, false}));

  // After any sequence of changes an unregister leaves nothing.
  options.quickPasteUserShortcut = ShortCut();
  hotKeys.Reregister(options);
  options.newNoteUserShortcut = kCtrlAltV;
  hotKeys.Reregister(options);
  // Shows that something was held, so that the empty set after Unregister proves a release.
  EXPECT_FALSE(registrar.held.empty());
  hotKeys.Unregister();
  EXPECT_TRUE(registrar.held.empty());
}

class HotKeyWindow : public QWidget, public MainCore {
 public:
  QWidget* GetForm() override { return this; }
};

struct WithHotKeyApplication {
  WithHotKeyApplication() { EnsureTestApplication(); }
};

// The private base is built before any member, so the application exists by the time window_, a
// QWidget, is constructed.
class HotKeyHandlingTest : public ::testing::Test, private WithHotKeyApplication {
 protected:
  HotKeyHandlingTest() {
    ResetApplicationTerminatingForTest();
    shared_ = std::make_unique<TSharedMain>(TSharedMain::Parts{{}, {}, &registrar_, {}});
    for (const char* id :
         {"Application.ToggleAutoPaste", "Application.QuickPaste", "Application.NewNote"}) {
      auto command = std::make_unique<TestCommand>();
      // The raw pointer is noted before ownership moves to the bucket. It serves to read the run
      // counts while shared_ lives.
      commands_[id] = command.get();
      shared_->GetApplicationBucket()->Add(id, std::move(command));
    }
    shared_->GetMainForms().Add(&window_);
  }
  // The window leaves the collection before the shared main goes. Both window_ and registrar_ are
  // declared before shared_ and outlive it. The flag is reset last, since a set one would make
  // HandleHotKey return at once in a later test.
  ~HotKeyHandlingTest() override {
    shared_->GetMainForms().Remove(&window_);
    shared_.reset();
    ResetApplicationTerminatingForTest();
  }

  RecordingRegistrar registrar_;
  HotKeyWindow window_;
  std::unique_ptr<TSharedMain> shared_;
  std::map<std::string, TestCommand*> commands_;
};

TEST_F(HotKeyHandlingTest, ActivatingKeysWorkOverAModalDialogAndTheOthersWaitForIt) {
  HandleHotKey(kQuickPasteUserHotKey);
  HandleHotKey(kAutoPasteHotKey);
  EXPECT_EQ(commands_["Application.QuickPaste"]->runs, 1);
  EXPECT_EQ(commands_["Application.ToggleAutoPaste"]->runs, 1);

  // Minimised and hidden, so the activating key has both states to undo.
  window_.showMinimized();
  window_.hide();
  {
    // The inner block ends the dialog's life, so the last press below finds no modal dialog.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    HandleHotKey(kNewNoteHotKey);
    EXPECT_EQ(commands_["Application.NewNote"]->runs, 0);
    HandleHotKey(kActivateHotKey);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_FALSE(window_.isMinimized());
  }
  HandleHotKey(kNewNoteUserHotKey);
  // One run, from the second press alone: the one made under the dialog was not caught up on.
  EXPECT_EQ(commands_["Application.NewNote"]->runs, 1);
}

// A second client of the X server, as another program trying the same keys.
bool OtherClientCanGrab(uint8_t keycode, uint16_t modifiers) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // The X server answers a grab with an error when another client already holds the same key and
  // modifiers, so no error means the key was free.
  xcb_generic_error_t* error =
      xcb_request_check(connection, xcb_grab_key_checked(connection, 1, root, modifiers, keycode,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  std::free(error);
  // Closing the connection also ends a grab that succeeded, so a probe does not block the next
  // one.
  xcb_disconnect(connection);
  return error == nullptr;
}

// Run against a virtual X server (see CMakeLists.txt).
TEST(DISABLED_GlobalHotKeysX11Test, TheSixFixedKeysAndAUserKeyAreGrabbedAndPressesRunCommands) {
  EnsureTestApplication();
  ASSERT_TRUE(AreSystemHotKeysAvailable());
  std::vector<int> pressed;
  SystemHotKeys system([&pressed](int id) { pressed.push_back(id); });
  std::unique_ptr<HotKeyRegistrar> registrar = MakeSystemHotKeyRegistrar(system);
  GlobalHotKeys hotKeys(*registrar);
  Options options;
  hotKeys.Register(options);
  // Ids from 110 up belong to user keys, none of which is set yet: 105 must be registered, 110
  // must not.
  for (int id : kHotKeyOrder) EXPECT_EQ(system.IsRegistered(id), id < 110) << id;
  const uint16_t superCtrl = XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL;
  for (uint32_t letter : {'m', 'i', 't', 'a', 'q', 'u'})
    EXPECT_FALSE(OtherClientCanGrab(FindKeycodeOfKeysym(letter), superCtrl)) << char(letter);
  // Without Super the key stays free.
  EXPECT_TRUE(OtherClientCanGrab(FindKeycodeOfKeysym('m'), XCB_MOD_MASK_CONTROL));

  options.quickPasteUserShortcut = kCtrlAltV;
  hotKeys.Reregister(options);
  const uint8_t v = FindKeycodeOfKeysym('v');
  EXPECT_FALSE(OtherClientCanGrab(v, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
  // The press is built by hand and given straight to the filter, so no key event has to pass
  // through the server. Its state must carry the same modifiers as the grab, Ctrl and Mod1 for
  // Alt.
  xcb_key_press_event_t press{};
  press.response_type = XCB_KEY_PRESS;
  press.detail = v;
  press.state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
  EXPECT_TRUE(system.nativeEventFilter("xcb_generic_event_t", &press, nullptr));
  EXPECT_EQ(pressed, std::vector<int>{kQuickPasteUserHotKey});

  hotKeys.Unregister();
  for (int id : kHotKeyOrder) EXPECT_FALSE(system.IsRegistered(id)) << id;
  // Both kinds are probed after the release, a user key without Super and a fixed key with it.
  EXPECT_TRUE(OtherClientCanGrab(v, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
  EXPECT_TRUE(OtherClientCanGrab(FindKeycodeOfKeysym('t'), superCtrl));
}

// The options dialog lets go of the keys while it is open and takes them again however it ends.
TEST(DISABLED_GlobalHotKeysX11Test, TheOptionsDialogFreesTheKeysWhileItIsOpen) {
  EnsureTestApplication();
  ASSERT_TRUE(AreSystemHotKeysAvailable());
  ResetApplicationTerminatingForTest();
  CreateOptions();
  {
    TSharedMain shared;
    const uint8_t m = FindKeycodeOfKeysym('m');
    const uint16_t superCtrl = XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL;
    // The shared main has taken the keys by itself, without a Register call in the test.
    ASSERT_FALSE(OtherClientCanGrab(m, superCtrl));
    bool freeWhileOpen = false;
    QTimer poll;
    // ShowOptionsDialog returns only after the dialog has closed, so the probe runs from a timer
    // inside the dialog's event loop. Ticks that find no modal dialog yet just wait for the next
    // one.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      poll.stop();
      freeWhileOpen = OtherClientCanGrab(m, superCtrl);
      dialog->reject();
    });
    poll.start(1);
    int page = 0;
    ShowOptionsDialog(page, {});
    EXPECT_TRUE(freeWhileOpen);
    EXPECT_FALSE(OtherClientCanGrab(m, superCtrl));

    // A page factory that throws makes the call leave by an exception, and the keys must be held
    // again on that path too.
    const std::vector<OptionsPageFactory> failing = {
        OptionsPageFactory{[](OptionsPageContext&) -> std::unique_ptr<OptionsPage> {
          throw std::runtime_error("no page");
        }}};
    EXPECT_THROW(ShowOptionsDialog(page, failing), std::runtime_error);
    EXPECT_FALSE(OtherClientCanGrab(m, superCtrl));
  }
  // The block above has already destroyed the shared main, so the options outlive it.
  DestroyOptions();
  ResetApplicationTerminatingForTest();
}

}  // namespace
}  // namespace Kestrin
