#include "logging/message_log_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QTreeWidget>

#include "base/exceptions.h"
#include "logging/message_log_pane_view_impl.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

MessageLogItem Row(const char* message, LogLevel level = LogLevel::Information) {
  MessageLogItem item;
  item.timestamp = DateTime(45352.5);
  item.category = QStringLiteral("Kestrin");
  item.level = level;
  item.message = QString::fromUtf8(message);
  item.sourceFile = QStringLiteral("/src/a.cpp");
  item.sourceLine = 7;
  return item;
}

QStringList Messages(const MessageLogPaneViewImpl& view) {
  QStringList messages;
  for (int i = 0; i < view.GetList()->topLevelItemCount(); ++i)
    messages.append(view.GetList()->topLevelItem(i)->text(MessageLogPaneViewImpl::kMessageColumn));
  return messages;
}

class MessageLogPaneTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  SqliteMessageLogStore store_{QStringLiteral(":memory:")};
  QMainWindow window_;
};

TEST_F(MessageLogPaneTest, AHiddenPaneShowsEveryRowWhenShown) {
  MessageLogPaneViewImpl view(&window_);
  int closeRequests = 0;
  MessageLogPanePresenter presenter(view, store_, [&] { ++closeRequests; });
  store_.Add(Row("one"));
  store_.Add(Row("two", LogLevel::Error));
  presenter.OnNewLogMessages();  // hidden: nothing is transferred
  EXPECT_EQ(view.GetList()->topLevelItemCount(), 0);

  presenter.FollowPaneVisibility(true);
  EXPECT_EQ(Messages(view), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
  EXPECT_EQ(view.GetLastId(), 2);
  const QTreeWidgetItem* second = view.GetList()->topLevelItem(1);
  EXPECT_EQ(second->text(MessageLogPaneViewImpl::kItemTypeColumn), QStringLiteral("ERROR"));
  EXPECT_EQ(second->text(MessageLogPaneViewImpl::kSourceLineColumn), QStringLiteral("7"));
  EXPECT_EQ(second->text(MessageLogPaneViewImpl::kIdColumn), QStringLiteral("2"));

  store_.Add(Row("three"));
  presenter.OnNewLogMessages();
  EXPECT_EQ(Messages(view).size(), 3);

  // Closing asks the window instead of closing the pane.
  QCloseEvent close;
  QApplication::sendEvent(view.GetDock(), &close);
  EXPECT_EQ(closeRequests, 1);
  EXPECT_TRUE(view.IsVisible());
}

TEST_F(MessageLogPaneTest, TwoWindowsFillTheirListsIndependently) {
  store_.Add(Row("a"));
  MessageLogPaneViewImpl first(&window_), second(&window_);
  MessageLogPanePresenter one(first, store_, {}), two(second, store_, {});
  one.FollowPaneVisibility(true);
  store_.Add(Row("b"));
  two.FollowPaneVisibility(true);
  one.OnNewLogMessages();
  EXPECT_EQ(Messages(first), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(Messages(second), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(MessageLogPaneTest, AnUnknownLevelStopsTheTransferWhichResumesAfterIt) {
  MessageLogPaneViewImpl view(&window_);
  MessageLogPanePresenter presenter(view, store_, {});
  store_.Add(Row("good"));
  store_.Add(Row("bad", static_cast<LogLevel>(9)));
  EXPECT_THROW(presenter.FollowPaneVisibility(true), InvalidArgumentException);
  EXPECT_EQ(Messages(view), QStringList{QStringLiteral("good")});
  EXPECT_TRUE(view.GetList()->updatesEnabled());  // the update scope ended
}

}  // namespace
}  // namespace Kestrin
