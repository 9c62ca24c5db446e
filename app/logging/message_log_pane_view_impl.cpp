#include "logging/message_log_pane_view_impl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTreeWidget>

namespace Kestrin {

// The pane never closes itself: closing asks the window to toggle it off.
class MessageLogPaneViewImpl::Dock : public QDockWidget {
 public:
  Dock(MessageLogPaneViewImpl& owner, QWidget* window)
      : QDockWidget(QStringLiteral("Message Log"), window), owner_(owner) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    if (owner_.listener_) owner_.listener_->OnCloseRequested();
  }

 private:
  MessageLogPaneViewImpl& owner_;
};

namespace {

QIcon LevelIcon(LogLevel level) {
  QStyle* style = QApplication::style();
  switch (level) {
    case LogLevel::Fatal:
    case LogLevel::Error:
      return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case LogLevel::Warning:
      return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case LogLevel::Information:
      return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
      return style->standardIcon(QStyle::SP_FileDialogDetailedView);
  }
}

}  // namespace

MessageLogPaneViewImpl::MessageLogPaneViewImpl(QWidget* window)
    : dock_(new Dock(*this, window)), dockAlive_(dock_), list_(new QTreeWidget(dock_)) {
  dock_->setObjectName(QStringLiteral("MessageLogDock"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Message"),
                          QStringLiteral("Timestamp"), QStringLiteral("Category"),
                          QStringLiteral("Type"), QStringLiteral("Source File"),
                          QStringLiteral("Source Line")});
  dock_->setWidget(list_);
  dock_->hide();
}

MessageLogPaneViewImpl::~MessageLogPaneViewImpl() {
  // The dock calls back into this view, so it goes with it (unless its window took it first).
  delete dockAlive_.data();
}

QDockWidget* MessageLogPaneViewImpl::GetDock() const { return dock_; }

bool MessageLogPaneViewImpl::IsVisible() const { return !dock_->isHidden(); }

void MessageLogPaneViewImpl::SetVisible(bool visible) {
  dock_->setVisible(visible);
  if (listener_ && IsVisible()) listener_->OnShown();
}

void MessageLogPaneViewImpl::Clear() { list_->clear(); }

void MessageLogPaneViewImpl::BeginUpdate() { list_->setUpdatesEnabled(false); }

void MessageLogPaneViewImpl::EndUpdate() {
  list_->resizeColumnToContents(kIdColumn);
  list_->setUpdatesEnabled(true);
}

void MessageLogPaneViewImpl::AddItem(int32_t id, const DateTime& timestamp, const QString& category,
                                     const QString& levelName, const QString& message,
                                     const QString& sourceFile, int32_t sourceLine,
                                     LogLevel level) {
  auto* item = new QTreeWidgetItem(list_);
  item->setData(kIdColumn, Qt::DisplayRole, id);
  item->setText(kMessageColumn, message);
  item->setText(kTimestampColumn,
                QLocale().toString(timestamp.ToQDateTime(), QLocale::ShortFormat));
  item->setText(kCategoryColumn, category);
  item->setText(kItemTypeColumn, levelName);
  item->setText(kSourceFileColumn, sourceFile);
  item->setData(kSourceLineColumn, Qt::DisplayRole, sourceLine);
  item->setIcon(kIdColumn, LevelIcon(level));
  lastId_ = id;
}

}  // namespace Kestrin
