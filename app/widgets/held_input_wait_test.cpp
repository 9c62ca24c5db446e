// The wait of base/held_input_wait.h with real window-system input: a key sent to a window by
// another client of the X server, as a typed key arrives.
#include "base/held_input_wait.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "platform/test_application.h"
#include "widgets/system_hot_keys.h"

namespace Kestrin {
namespace {

// Upper bound for the waits here, so a key or focus change that never comes fails an expectation
// instead of hanging the run.
constexpr int kLongestWaitMs = 5000;
constexpr uint32_t kKeysymA = 0x61;

// Returns nothing about which condition ended the loop, so callers check the awaited state again
// afterwards. Each pass handles events for at most 10 ms before done and the deadline are looked
// at again.
void ProcessEventsUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(kLongestWaitMs);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sends a press and a release over a second connection, so they reach the program through the X
// server like another client's events. The X server marks events sent this way in the top bit of
// their type.
void SendKey(xcb_window_t window, uint8_t keycode) {
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  for (uint8_t type : {uint8_t{XCB_KEY_PRESS}, uint8_t{XCB_KEY_RELEASE}}) {
    xcb_key_press_event_t key{};
    key.response_type = type;
    key.detail = keycode;
    key.root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    key.event = window;
    key.same_screen = 1;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, here the program under test.
    xcb_send_event(other, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
  }
  xcb_flush(other);
  // The reply to this request proves that the server has handled the events sent before it; the
  // focus it reports is not used. Without the round trip the connection could close first.
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  xcb_disconnect(other);
}

// Run against a virtual X server (see CMakeLists.txt).
TEST(DISABLED_HeldInputWaitX11Test, AKeyTypedDuringTheWaitArrivesAfterIt) {
  EnsureTestApplication();
  // SendKey needs a real X window id, which winId() gives only on the xcb platform.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QLineEdit edit;
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  ProcessEventsUntil([&] { return edit.hasFocus(); });
  ASSERT_TRUE(edit.hasFocus());
  const uint8_t a = FindKeycodeOfKeysym(kKeysymA);
  // No X key has the code 0, so 0 means that the keyboard layout offers no key for the keysym.
  ASSERT_NE(a, 0);

  bool done = false;
  // The timer has to fire inside the wait: a wait that held back timers along with input would run
  // into its 5000 ms limit and return false.
  QTimer::singleShot(300, [&] { done = true; });
  SendKey(static_cast<xcb_window_t>(edit.winId()), a);
  EXPECT_TRUE(WaitHoldingInput([&] { return done; }, kLongestWaitMs));
  // The key was sent before the wait began, and the 300 ms gave it time to arrive, so an empty
  // edit shows that it was held. The loop below then lets it through.
  EXPECT_EQ(edit.text(), QString());

  ProcessEventsUntil([&] { return !edit.text().isEmpty(); });
  EXPECT_EQ(edit.text(), QStringLiteral("a"));
}

}  // namespace
}  // namespace Kestrin
