// The revisions pane ("Notebook Revisions", window pane 5): the notebook's undoable revisions,
// newest first, ending with "Initial State". One click on an applied revision undoes every later
// one; one on an undone revision redoes up to it. While the notebook needs a refresh the pane
// offers only "Refresh To Enable Pane" and lists everything disabled; a read-only notebook, or a
// window without a view, lists everything disabled as well. UI thread only.
#pragma once

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "api/revision.h"
#include "base/fragment.h"
#include "base/shared_types.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "platform/tree_list.h"
#include "sessions/core_session_accessor.h"
#include "sessions/open_core_sessions.h"
#include "startup/application_events.h"

class QDockWidget;

namespace Kestrin {

// Row kinds.
enum class RevisionRowKind { kInitialState, kApplied, kUndone, kRefresh, kDisabled };

inline constexpr qint64 kRefreshRowNumber = -1;
inline constexpr qint64 kInitialStateRowNumber = 0;

// "Today, 14:05", "Yesterday, 14:05", "3 Mar 14:05" this year, "3 Mar 2021 14:05" before; empty
// for no date. now is the local time to compare with.
QString FormatRevisionDate(const std::optional<QDateTime>& value, const QDateTime& now,
                           const QLocale& locale = QLocale());

class RevisionsPaneViewEventListener : public ResizableFragmentEventListener {
 public:
  virtual void OnRefreshRequested() = 0;
  virtual void OnRevisionClicked(qint64 number) = 0;

 protected:
  ~RevisionsPaneViewEventListener() = default;
};

class RevisionsPaneView : public ResizableFragment {
 public:
  virtual void SetListener(RevisionsPaneViewEventListener* listener) = 0;
  virtual void Clear() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void AddRevision(qint64 number, const QString& action, const QString& meta,
                           const std::optional<QDateTime>& date, RevisionRowKind kind,
                           const QString& hint) = 0;
  virtual void UpdateColors() = 0;
};

// One row as the view holds it.
struct RevisionRow final : TreeListNodeData {
  qint64 number = 0;
  QString action;
  QString meta;
  std::optional<QDateTime> date;
  RevisionRowKind kind = RevisionRowKind::kInitialState;
  QString hint;
};

// Over the window's dock: the list (action text, the preview line of date and user, and the
// button column) above "&Clear Revisions..".
class RevisionsPaneViewImpl final : public QObject, public RevisionsPaneView {
 public:
  // clearRevisions runs the clear button's command.
  RevisionsPaneViewImpl(QDockWidget* dock, double scale, std::function<void()> relayout,
                        std::function<void()> clearRevisions, std::function<QDateTime()> now = {});

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  std::optional<int> GetSize() const override;
  void SetSize(int size) override;
  void SetListener(RevisionsPaneViewEventListener* listener) override { listener_ = listener; }
  void Clear() override;
  void BeginUpdate() override { tree_.BeginUpdate(); }
  // The row chosen before the list was filled anew is chosen again, so Enter goes on from it.
  void EndUpdate() override;
  void AddRevision(qint64 number, const QString& action, const QString& meta,
                   const std::optional<QDateTime>& date, RevisionRowKind kind,
                   const QString& hint) override;
  void UpdateColors() override;

  TreeList& GetTreeList() { return tree_; }
  TreeListView* GetListView() const { return list_; }
  QPushButton* GetClearButton() const { return clearButton_; }
  static const RevisionRow* RowOf(const TreeListNode* node);
  // A click on the row's column: 0 the action, 1 the preview line, 2 the button.
  void ClickRow(TreeListNode* node, int column);
  // A double-click on the row or Enter on it: the notebook goes to that revision.
  void ActivateRow(TreeListNode* node);
  // What a point of the list's viewport is over: the column, or the preview line under the
  // row's first; -1 off the rows.
  int ColumnAt(const QPoint& point, TreeListNode*& node) const;

  static constexpr int kActionColumn = 0;
  static constexpr int kPreviewColumn = 1;
  static constexpr int kButtonColumn = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QFont PreviewFont() const;
  // Runs a step of the user's; a failure is logged and told.
  static void Guarded(const std::function<void()>& step);

  QPointer<QDockWidget> dock_;
  double scale_;
  std::function<void()> relayout_;
  std::function<QDateTime()> now_;
  TreeList tree_;
  TreeListView* list_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  RevisionsPaneViewEventListener* listener_ = nullptr;
  std::optional<qint64> chosenNumber_;
};

// Posts the notebook's data-changed message (2074) with the session id.
using DataChangedPoster = std::function<void(SessionId id)>;

class RevisionsPanePresenter final : public RevisionsPaneViewEventListener,
                                     public KestrinCore::RevisionServiceEventListener,
                                     public OpenCoreSessionsEventListener,
                                     public WindowEventListener,
                                     public WindowSessionEventListener,
                                     public ApplicationEventListener {
 public:
  // application may be null. Everything is borrowed.
  RevisionsPanePresenter(RevisionsPaneView& view, OpenCoreSessions& sessions, Window& window,
                         ApplicationEventDispatcherImpl* application, ProgressFactory progress,
                         DataChangedPoster postDataChanged);
  ~RevisionsPanePresenter() override;
  RevisionsPanePresenter(const RevisionsPanePresenter&) = delete;
  RevisionsPanePresenter& operator=(const RevisionsPanePresenter&) = delete;

  void Refresh();

  // RevisionsPaneViewEventListener.
  void OnShown() override { Refresh(); }
  void OnRefreshRequested() override;
  // CommitException when the commit fails: nothing is posted then.
  void OnRevisionClicked(qint64 number) override;
  // RevisionServiceEventListener.
  void OnRevisionsChanged(int32_t) override { Refresh(); }
  void OnRevisionRedone(const KestrinCore::Uuid&) override {}
  void OnRevisionUndone(const KestrinCore::Uuid&) override {}
  // OpenCoreSessionsEventListener.
  void OnCoreSessionRefreshed(CoreSession* session) override;
  void OnCoreSessionClosing(CoreSession* session) override;
  // WindowEventListener.
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  // WindowSessionEventListener.
  void OnWindowSessionChanged(WindowSession& session) override { SyncWithWindowSession(session); }
  // ApplicationEventListener.
  void OnThemeChanged(const ApplicationThemeChangedEventArgs&) override { view_.UpdateColors(); }

 private:
  void AttachSession(CoreSession* session);
  void SyncWithWindowSession(WindowSession& session);

  CoreSessionAccessor accessor_;
  RevisionsPaneView& view_;
  OpenCoreSessions& sessions_;
  Window& window_;
  ApplicationEventDispatcherImpl* application_;
  ProgressFactory progress_;
  DataChangedPoster postDataChanged_;
  SessionId sessionId_ = 0;
};

}  // namespace Kestrin
