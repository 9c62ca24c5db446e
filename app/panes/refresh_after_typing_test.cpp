/*
 * Drives the one-shot refresh with real key, mouse and focus events on two line edits in one
 * window, and reads the outcome from a shared log. The refresh writes "refresh;" to that log and,
 * in the second test, the other pane writes "key;", so the text shows which came first. One test
 * lets a short rest run out; the other uses a long rest, so that the input itself has to trigger
 * the refresh.
 */
#include "panes/refresh_after_typing.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include "platform/test_application.h"

namespace Kestrin {
namespace {

using namespace std::chrono_literals;

// A window with the control the keys go to and another pane; every key and click is recorded
// with whether the refresh had run when it arrived.
class RefreshAfterTypingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }

  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(list_);
    layout->addWidget(pane_);
    window_.show();
    QApplication::setActiveWindow(&window_);
    list_->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), list_);
  }

  // The default of ten seconds keeps the timer out of the way: a refresh seen right after an input
  // was run by that input.
  RefreshAfterTyping* Start(std::chrono::milliseconds rest = 10s) {
    return RefreshAfterTyping::Start(
        &window_, [this] { log_ += "refresh;"; }, rest);
  }

  QWidget window_;
  // The layout hands both edits to the window as children, so the window deletes them.
  QLineEdit* list_ = new QLineEdit;
  QLineEdit* pane_ = new QLineEdit;
  std::string log_;
};

TEST_F(RefreshAfterTypingTest, KeysInTheFocusedControlGoFirstAndTheRefreshFollowsOnce) {
  Start(50ms);
  QTest::keyClick(list_, Qt::Key_A);
  // A control the keys opened counts as the same place.
  pane_->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(pane_, Qt::Key_B);
  EXPECT_EQ(list_->text(), "a");
  EXPECT_EQ(pane_->text(), "b");
  EXPECT_EQ(log_, "");
  EXPECT_TRUE(QTest::qWaitFor([this] { return !log_.empty(); }, 2000));
  // The refresh has removed its event filter by now, so this key must not bring a second one.
  QTest::keyClick(pane_, Qt::Key_C);
  QTest::qWait(100);
  EXPECT_EQ(log_, "refresh;");
}

TEST_F(RefreshAfterTypingTest, InputElsewhereRunsTheRefreshBeforeItIsHandled) {
  struct Case {
    const char* name;
    void (*act)(QLineEdit* list, QLineEdit* pane);
  };
  const Case cases[] = {
      {"a click", [](QLineEdit*, QLineEdit* pane) { QTest::mouseClick(pane, Qt::LeftButton); }},
      {"a key after Tab",
       [](QLineEdit*, QLineEdit* pane) {
         pane->setFocus(Qt::TabFocusReason);
         QTest::keyClick(pane, Qt::Key_X);
       }},
      {"a click in the focused control",
       [](QLineEdit* list, QLineEdit*) { QTest::mouseClick(list, Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // Focus has to be back on the list before Start, which remembers the focused control as the
    // one being typed in.
    list_->setFocus(Qt::OtherFocusReason);
    QPointer<RefreshAfterTyping> pending = Start();
    QObject::connect(pane_, &QLineEdit::textEdited, pane_, [this] { log_ += "key;"; });
    c.act(list_, pane_);
    QObject::disconnect(pane_, &QLineEdit::textEdited, pane_, nullptr);
    // "refresh;" is eight characters long; the Tab case logs "refresh;key;", which proves the
    // order.
    EXPECT_EQ(log_.substr(0, 8), "refresh;");
    // Run ends with deleteLater, and no event loop runs here to carry it out.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pending.isNull());
  }
}

}  // namespace
}  // namespace Kestrin
