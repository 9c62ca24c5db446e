// The message-log pane as a dock widget with a list of seven columns.
#pragma once

#include <QDockWidget>
#include <QPointer>

#include "logging/message_log_pane.h"

class QTreeWidget;

namespace Kestrin {

class MessageLogPaneViewImpl : public MessageLogPaneView {
 public:
  static constexpr int kIdColumn = 0;
  static constexpr int kMessageColumn = 1;
  static constexpr int kTimestampColumn = 2;
  static constexpr int kCategoryColumn = 3;
  static constexpr int kItemTypeColumn = 4;
  static constexpr int kSourceFileColumn = 5;
  static constexpr int kSourceLineColumn = 6;

  // The dock is created hidden, parented to the window.
  explicit MessageLogPaneViewImpl(QWidget* window);
  ~MessageLogPaneViewImpl() override;

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetListener(MessageLogPaneViewEventListener* listener) override { listener_ = listener; }
  int32_t GetLastId() const override { return lastId_; }
  void Clear() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void AddItem(int32_t id, const DateTime& timestamp, const QString& category,
               const QString& levelName, const QString& message, const QString& sourceFile,
               int32_t sourceLine, LogLevel level) override;

  QDockWidget* GetDock() const;
  QTreeWidget* GetList() const { return list_; }

 private:
  class Dock;

  Dock* dock_;
  QPointer<QDockWidget> dockAlive_;
  QTreeWidget* list_;
  MessageLogPaneViewEventListener* listener_ = nullptr;
  int32_t lastId_ = 0;
};

}  // namespace Kestrin
