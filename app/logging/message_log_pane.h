// The message-log pane of a main window: the presenter appends the rows of the in-memory message
// log that its view does not show yet. It transfers when the pane is shown and, while it is
// visible, whenever new messages are reported; rows are never removed or changed.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "base/fragment.h"
#include "base/log_level.h"
#include "logging/message_log_store.h"
#include "platform/date_time.h"

namespace Kestrin {

class MessageLogPaneViewEventListener : public FragmentEventListener {
 public:
  // The user asked to close the pane.
  virtual void OnCloseRequested() = 0;

 protected:
  ~MessageLogPaneViewEventListener() = default;
};

class MessageLogPaneView : public Fragment {
 public:
  virtual void SetListener(MessageLogPaneViewEventListener* listener) = 0;
  // The id of the last row added; 0 for a new view.
  virtual int32_t GetLastId() const = 0;
  // Removes the rows; the last id stays.
  virtual void Clear() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void AddItem(int32_t id, const DateTime& timestamp, const QString& category,
                       const QString& levelName, const QString& message, const QString& sourceFile,
                       int32_t sourceLine, LogLevel level) = 0;
};

class MessageLogPanePresenter : public MessageLogPaneViewEventListener {
 public:
  // The view and store are borrowed; closeRequested runs the window's command that toggles the
  // pane, whose new visibility comes back through FollowPaneVisibility.
  MessageLogPanePresenter(MessageLogPaneView& view, MessageLogStore& store,
                          std::function<void()> closeRequested);
  ~MessageLogPanePresenter();
  MessageLogPanePresenter(const MessageLogPanePresenter&) = delete;
  MessageLogPanePresenter& operator=(const MessageLogPanePresenter&) = delete;

  void OnShown() override;
  void OnCloseRequested() override;
  // The application's report that the message log has new rows.
  void OnNewLogMessages();
  // Shows or hides the view as the window's session says; showing transfers.
  void FollowPaneVisibility(bool visible);

 private:
  void TransferNewRows();

  MessageLogPaneView& view_;
  MessageLogStore& store_;
  std::function<void()> closeRequested_;
};

}  // namespace Kestrin
