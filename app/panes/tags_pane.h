// The tags pane of a main window (window pane 7): every tag of the active view's notebook as a
// tree with its note count, ordered by count or by name as the options say. It opens the notes
// of the selected tags, renames, moves and deletes tags through the view commands, and nests a
// tag dropped on another (one undo step "View.MoveTag"; onto empty space to the top level). Its
// selection is the window's pop-up tag list that those commands read. The presenter knows no
// widget; the view drives the tree-list control in the window's dock.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/domain_events.h"
#include "api/object_deleter.h"
#include "base/fragment.h"
#include "commands/window.h"
#include "commands/window_popup_vars.h"
#include "commands/window_session.h"
#include "interop/auto_uuid.h"
#include "panes/notebooks_bar_presenter.h"
#include "sessions/core_session_accessor.h"
#include "sessions/open_core_sessions.h"
#include "startup/application_events.h"

class QAction;
class QDockWidget;
class QMenu;
class QPushButton;
class QWidget;

namespace KestrinCore {
class String;
}

namespace Kestrin {

class NodeData;
class TagNodeData;
class TreeList;
class TreeListNode;
class TreeListView;

// Repository order codes of TagsOrderNew: by count (descending, then name) or by name.
inline constexpr int kTagsOrderByName = 0;
inline constexpr int kTagsOrderByCount = 1;
// How long the incremental search waits for the next key.
inline constexpr int kTagsSearchTimeoutMs = 1000;

class TagsPaneViewEventListener : public FragmentEventListener {
 public:
  virtual void OnClosePane() = 0;
  virtual bool CanDropTags(const QStringList& tags, const KestrinCore::Uuid& targetId) = 0;
  virtual QStringList GetTagPaths(const std::vector<AutoUuid>& tagIds) = 0;
  virtual void OnShowNotes() = 0;
  virtual void OnFocusedTagChanged(const KestrinCore::Uuid& tagId) = 0;
  virtual void OnSelectionChanged(const std::vector<AutoUuid>& tagIds) = 0;
  virtual void OnRenameTag(const KestrinCore::Uuid& tagId) = 0;
  virtual void MoveTags(const QStringList& tags, const KestrinCore::Uuid& targetId) = 0;
  virtual void OnDeleteTag(const KestrinCore::Uuid& tagId) = 0;

 protected:
  ~TagsPaneViewEventListener() = default;
};

class TagsPaneView : public ResizableFragment {
 public:
  virtual void SetListener(TagsPaneViewEventListener* listener) = 0;
  // Clears the tree; the text is not shown.
  virtual void ShowEmptyMessage(const QString& text) = 0;
  virtual void Clear() = 0;
  // The tags added between BeginUpdate and EndUpdate replace the rows shown.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Under the parent's row when the parent is shown too (the null id: at the top level).
  virtual void AddTag(const KestrinCore::String& name, const KestrinCore::Uuid& tagId,
                      const KestrinCore::Uuid& parentId, int noteCount) = 0;
  virtual void SelectTag(const KestrinCore::Uuid& tagId) = 0;
  virtual bool IsCountVisible() const = 0;
  virtual void SetCountVisible(bool visible) = 0;
  virtual void ApplySkinColors() = 0;
};

struct TagsPaneControls {
  QDockWidget* dockSite = nullptr;
  // Parent of the tree; the dock's content.
  QWidget* content = nullptr;
  QMenu* tagsPopupMenu = nullptr;
  QMenu* noSelectionPopupMenu = nullptr;
  // The window's "View.NewTag" action, which the pane's "New Tag" button runs and follows; null
  // leaves the button disabled.
  QAction* newTagAction = nullptr;
  double scale = 1.0;
  // Re-arranges the window's right-hand panes when the pane shows.
  std::function<void()> arrangePanes;
};

class TagsPaneViewImpl final : public QObject, public TagsPaneView {
 public:
  explicit TagsPaneViewImpl(const TagsPaneControls& controls);
  ~TagsPaneViewImpl() override;

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  std::optional<int> GetSize() const override;
  void SetSize(int size) override;
  void SetListener(TagsPaneViewEventListener* listener) override { listener_ = listener; }
  void ShowEmptyMessage(const QString& text) override;
  void Clear() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void AddTag(const KestrinCore::String& name, const KestrinCore::Uuid& tagId,
              const KestrinCore::Uuid& parentId, int noteCount) override;
  void SelectTag(const KestrinCore::Uuid& tagId) override;
  bool IsCountVisible() const override;
  void SetCountVisible(bool visible) override;
  void ApplySkinColors() override;

  TreeList* GetTree() const { return tree_.get(); }
  TreeListView* GetTreeView() const { return treeView_; }
  const QString& GetEmptyMessage() const { return emptyMessage_; }
  TreeListNode* FindTagNode(const KestrinCore::Uuid& tagId) const;
  // The drop of dragged tags on a row (null: empty space), as the tree's drop handling does.
  bool CanDropOn(const QStringList& tags, TreeListNode* target) const;
  void DropOn(const QStringList& tags, TreeListNode* target);
  // Delete on the focused tag, as the key does.
  void DeleteFocusedTag();
  int GetCount(const TreeListNode* node) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<AutoUuid> SelectedIds() const;
  // Makes the rows of the tags added since BeginUpdate, each under its parent, in one pass.
  void BuildPendingRows();
  // The update makes the rows anew: the tree's own update starts.
  void StartRebuild();
  // A tag differs from the rows shown: those repeated so far wait to be made again with the rest.
  void LeaveRepeating();
  void ApplyRepeatedCounts();
  void FitCountColumn();
  void StartDrag();
  void ShowPopup(const QPoint& viewportPos);
  bool CanSelect(const TreeListNode* node) const;

  TagsPaneControls controls_;
  std::unique_ptr<TreeList> tree_;
  TreeListView* treeView_ = nullptr;
  QPushButton* newTagButton_ = nullptr;
  TagsPaneViewEventListener* listener_ = nullptr;
  // The rows by tag id, so that nesting ten thousand tags is no scan per tag; while an update
  // runs, the index of the tag waiting in pending_. An id is found by its hash code and value:
  // turning every id into text cost more than making the rows. The key's id is the one its
  // row's data holds.
  struct IdKey {
    const KestrinCore::Uuid* id = nullptr;
    uint32_t hash = 0;
  };
  struct IdKeyHash {
    size_t operator()(const IdKey& key) const { return key.hash; }
  };
  struct IdKeyEqual {
    bool operator()(const IdKey& a, const IdKey& b) const;
  };
  struct TagRow {
    TreeListNode* node = nullptr;
    size_t pending = 0;
  };
  std::unordered_map<IdKey, TagRow, IdKeyHash, IdKeyEqual> rows_;
  void AddRow(const IdKey& key, const TagRow& row);
  // Between BeginUpdate and EndUpdate the tags wait here and become rows at the end.
  struct PendingTag {
    QString name;
    std::unique_ptr<TagNodeData> data;
    // Null for a top-level tag.
    KestrinCore::DestroyingPtr<KestrinCore::Uuid> parentId;
    uint32_t parentHash = 0;
  };
  std::vector<PendingTag> pending_;
  void QueueTag(PendingTag tag);
  // Every row in the order its tag was added, with the parent id it came with. An update
  // bringing the same tags in the same order with the same names and parents builds the same
  // tree: it only changes counts in place, so an autosave neither rebuilds ten thousand rows
  // nor loses the rows' expansion, selection and scrolling.
  struct ShownTag {
    TreeListNode* node = nullptr;
    TagNodeData* data = nullptr;
    KestrinCore::DestroyingPtr<KestrinCore::Uuid> parentId;
  };
  std::vector<ShownTag> shown_;
  // While an update repeats shown_: how many tags it repeated so far and their new counts.
  bool repeating_ = false;
  size_t repeated_ = 0;
  std::vector<int> repeatedCounts_;
  bool treeUpdating_ = false;
  QString emptyMessage_;
  QPoint pressPos_;
  bool pressed_ = false;
  bool updating_ = false;
  bool hasNested_ = false;
  TreeListNode* dropTarget_ = nullptr;
  bool dropAccepted_ = false;
};

class TagsPanePresenter final : public TagsPaneViewEventListener,
                                public KestrinCore::DomainEventListener,
                                public OpenCoreSessionsEventListener,
                                public WindowEventListener,
                                public WindowSessionEventListener,
                                public ApplicationEventListener {
 public:
  // Nothing is owned; the window session and the application events may be null.
  TagsPanePresenter(TagsPaneView* view, OpenCoreSessions* sessions, Window* window,
                    WindowPopupVars* popupVars, WindowSession* windowSession,
                    ApplicationEventDispatcherImpl* application, CommandExecutor executor);
  ~TagsPanePresenter() override;
  TagsPanePresenter(const TagsPanePresenter&) = delete;
  TagsPanePresenter& operator=(const TagsPanePresenter&) = delete;

  void RefreshTags();
  // The tag becomes the pane's focused and selected one.
  void SetCurrentTagId(const KestrinCore::Uuid& tagId);
  // Follows the notebook of that session (the active view's); 0 or an unknown id follows none.
  void AttachSession(SessionId id);
  // How often the pane was refreshed; the benchmark counts what an autosave causes.
  long long GetRefreshCount() const { return refreshes_; }

  // The view.
  void OnShown() override { RefreshTags(); }
  void OnClosePane() override;
  bool CanDropTags(const QStringList& tags, const KestrinCore::Uuid& targetId) override;
  QStringList GetTagPaths(const std::vector<AutoUuid>& tagIds) override;
  void OnShowNotes() override;
  void OnFocusedTagChanged(const KestrinCore::Uuid& tagId) override;
  void OnSelectionChanged(const std::vector<AutoUuid>& tagIds) override;
  void OnRenameTag(const KestrinCore::Uuid& tagId) override;
  void MoveTags(const QStringList& tags, const KestrinCore::Uuid& targetId) override;
  void OnDeleteTag(const KestrinCore::Uuid& tagId) override;

  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnCoreSessionRefreshed(CoreSession* session) override;
  void OnCoreSessionClosing(CoreSession* session) override;
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  void DetachSession();
  void Run(const std::string& id, CommandArgs* args = nullptr);

  CoreSessionAccessor accessor_;
  TagsPaneView* view_;
  OpenCoreSessions* sessions_;
  Window* window_;
  WindowPopupVars* popupVars_;
  WindowSession* windowSession_;
  ApplicationEventDispatcherImpl* application_;
  CommandExecutor executor_;
  SessionId currentSessionId_ = 0;
  AutoUuid focusedTagId_;
  long long refreshes_ = 0;
  // A commit brings one note change per note it touched: after a refresh, further note changes
  // until the event loop turns are answered by one refresh then.
  QTimer turnEnd_;
  bool refreshedThisTurn_ = false;
  bool refreshOwed_ = false;
};

// The pane of a main window, as the panes' registration adds it to the windows' parts; null
// without open sessions.
class MainWindowPane;
class TMain;
std::unique_ptr<MainWindowPane> MakeTagsPane(TMain& window, QDockWidget& dock);

}  // namespace Kestrin
