#include "widgets/system_hot_keys.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <vector>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

constexpr ShortCut kCtrlAltF12 = ShortCut::Make(0x7B, false, true, true);
constexpr ShortCut kCtrlShiftK = ShortCut::Make('K', true, true, false);

TEST(SystemHotKeysTest, KeysMapToTheirXSymbols) {
  struct Case {
    int virtualKey;
    uint32_t keysym;
  };
  for (const Case& c :
       {Case{'A', 0x61}, Case{'Z', 0x7A}, Case{'0', 0x30}, Case{0x70, 0xFFBE}, Case{0x87, 0xFFD5},
        Case{0x60, 0xFFB0}, Case{0x2E, 0xFFFF}, Case{0x20, 0x20}, Case{0xBA, 0}, Case{0, 0}})
    EXPECT_EQ(VirtualKeyToKeysym(c.virtualKey), c.keysym) << c.virtualKey;
}

TEST(SystemHotKeysTest, WithoutX11NothingIsGrabbed) {
  EnsureTestApplication();
  if (AreSystemHotKeysAvailable()) GTEST_SKIP() << "runs on X11";
  SystemHotKeys hotKeys([](int) {});
  EXPECT_FALSE(hotKeys.Register(1, kCtrlAltF12));
  EXPECT_FALSE(hotKeys.IsRegistered(1));
}

// A second client of the same X server, as another program holding keys.
class OtherClient {
 public:
  OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~OtherClient() { xcb_disconnect(connection_); }
  // True when the server grants the grab of the key with exactly these modifiers.
  bool Grab(uint8_t keycode, uint16_t modifiers) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_grab_key_checked(connection_, 1, root, modifiers, keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
  }

 private:
  xcb_connection_t* connection_;
};

// Run against a virtual X server (see CMakeLists.txt).
TEST(DISABLED_SystemHotKeysX11Test, GrabsKeysAndReportsTheirPresses) {
  EnsureTestApplication();
  ASSERT_TRUE(AreSystemHotKeysAvailable());
  std::vector<int> pressed;
  SystemHotKeys hotKeys([&](int id) { pressed.push_back(id); });
  ASSERT_TRUE(hotKeys.Register(7, kCtrlAltF12));
  const uint8_t f12 = FindKeycodeOfKeysym(0xFFC9);
  ASSERT_NE(f12, 0);
  OtherClient other;
  // Held by the program, with and without Num Lock.
  EXPECT_FALSE(other.Grab(f12, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
  EXPECT_FALSE(other.Grab(f12, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2));

  xcb_key_press_event_t press{};
  press.response_type = XCB_KEY_PRESS;
  press.detail = f12;
  press.state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2;
  EXPECT_TRUE(hotKeys.nativeEventFilter("xcb_generic_event_t", &press, nullptr));
  press.state = XCB_MOD_MASK_CONTROL;
  EXPECT_FALSE(hotKeys.nativeEventFilter("xcb_generic_event_t", &press, nullptr));
  EXPECT_EQ(pressed, std::vector<int>{7});

  // A key another program holds is refused, and nothing of it stays grabbed.
  const uint8_t k = FindKeycodeOfKeysym(0x6B);
  ASSERT_TRUE(other.Grab(k, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL));
  EXPECT_FALSE(hotKeys.Register(8, kCtrlShiftK));
  EXPECT_FALSE(hotKeys.IsRegistered(8));

  hotKeys.Unregister(7);
  EXPECT_TRUE(other.Grab(f12, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}

}  // namespace
}  // namespace Kestrin
