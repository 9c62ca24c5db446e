#include "widgets/keyboard_grab_events.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace Kestrin {
namespace {

constexpr uint8_t kSentByClient = 0x80;

// Only the focus changes a grab causes are dropped: a real focus change, one made while a grab
// is held, and every other event reach Qt.
TEST(KeyboardGrabEventsTest, DropsOnlyTheFocusChangesOfAGrab) {
  struct Case {
    uint8_t type;
    uint8_t mode;
    bool dropped;
  };
  for (const Case& c : {Case{XCB_FOCUS_IN, XCB_NOTIFY_MODE_GRAB, true},
                        Case{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB, true},
                        Case{XCB_FOCUS_IN, XCB_NOTIFY_MODE_UNGRAB, true},
                        Case{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_UNGRAB, true},
                        Case{XCB_FOCUS_IN | kSentByClient, XCB_NOTIFY_MODE_GRAB, true},
                        Case{XCB_FOCUS_IN, XCB_NOTIFY_MODE_NORMAL, false},
                        Case{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_NORMAL, false},
                        Case{XCB_FOCUS_OUT, XCB_NOTIFY_MODE_WHILE_GRABBED, false},
                        Case{XCB_KEY_PRESS, XCB_NOTIFY_MODE_GRAB, false}}) {
    xcb_focus_in_event_t event{};
    event.response_type = c.type;
    event.mode = c.mode;
    EXPECT_EQ(IsKeyboardGrabFocusChange(&event), c.dropped) << int(c.type) << " " << int(c.mode);
    KeyboardGrabEventFilter filter;
    EXPECT_EQ(filter.nativeEventFilter("xcb_generic_event_t", &event, nullptr), c.dropped);
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &event, nullptr));
  }
}

// A key of a window the program no longer has goes to the focus window; keys of its own windows
// and every other event stay as they came.
TEST(KeyboardGrabEventsTest, KeysOfAGoneWindowGoToTheFocusWindow) {
  constexpr uint32_t kMain = 0x600006, kGoneMenu = 0x600111;
  auto known = [&](uint32_t id) { return id == kMain; };
  struct Case {
    uint8_t type;
    uint32_t window;
    uint32_t focus;
    uint32_t delivered;
  };
  for (const Case& c :
       {Case{XCB_KEY_PRESS, kGoneMenu, kMain, kMain},
        Case{XCB_KEY_RELEASE, kGoneMenu, kMain, kMain},
        Case{XCB_KEY_PRESS | kSentByClient, kGoneMenu, kMain, kMain},
        Case{XCB_KEY_PRESS, kMain, kMain, kMain}, Case{XCB_KEY_PRESS, kGoneMenu, 0, kGoneMenu},
        Case{XCB_BUTTON_PRESS, kGoneMenu, kMain, kGoneMenu}}) {
    xcb_key_press_event_t event{};
    event.response_type = c.type;
    event.event = c.window;
    EXPECT_EQ(RedirectKeyOfUnknownWindow(&event, known, c.focus), c.delivered != c.window);
    EXPECT_EQ(event.event, c.delivered) << int(c.type) << " " << c.window << " " << c.focus;
  }
}

}  // namespace
}  // namespace Kestrin
