#include "logging/message_log_pane.h"

#include "base/formatting.h"
#include "base/scoped_update.h"

namespace Kestrin {

MessageLogPanePresenter::MessageLogPanePresenter(MessageLogPaneView& view, MessageLogStore& store,
                                                 std::function<void()> closeRequested)
    : view_(view), store_(store), closeRequested_(std::move(closeRequested)) {
  view_.SetListener(this);
}

MessageLogPanePresenter::~MessageLogPanePresenter() { view_.SetListener(nullptr); }

void MessageLogPanePresenter::OnShown() { TransferNewRows(); }

void MessageLogPanePresenter::OnCloseRequested() {
  if (closeRequested_) closeRequested_();
}

void MessageLogPanePresenter::OnNewLogMessages() {
  if (view_.IsVisible()) TransferNewRows();
}

void MessageLogPanePresenter::FollowPaneVisibility(bool visible) {
  if (view_.IsVisible() != visible) view_.SetVisible(visible);
}

void MessageLogPanePresenter::TransferNewRows() {
  ScopedUpdate<MessageLogPaneView> update(&view_);
  MessageLogEnumeratorPtr rows =
      store_.GetMessagesFrom(static_cast<uint32_t>(view_.GetLastId()) + 1);
  while (rows->MoveNext()) {
    const MessageLogItem& row = *rows->GetCurrent();
    view_.AddItem(row.id, row.timestamp, row.category, LogLevelName(row.level), row.message,
                  row.sourceFile, row.sourceLine, row.level);
  }
}

}  // namespace Kestrin
