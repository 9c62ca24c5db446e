// The note structure pane ("Note Structure", window pane 4): the headings of the note the active
// view shows, nested by level. The editor page reports them ("/update-headings", and the heading
// at the caret with "/update-active-heading"); the window hands the reports here. A click on a
// heading scrolls the editor to it. The page's report is outside input: an entry whose tag has
// no level digit is skipped, texts are shown as plain text. UI thread only.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/command_args.h"
#include "base/fragment.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "platform/tree_list.h"
#include "sessions/view.h"
#include "startup/application_events.h"

class QDockWidget;

namespace Kestrin {

struct NoteHeading {
  QString text;
  QString path;
  int level = 1;
  bool operator==(const NoteHeading&) const = default;
};
using NoteHeadings = std::vector<NoteHeading>;

// The page's heading list: a JSON array of objects with "tx" (text), "tg" (tag, whose last
// character is the level digit) and "xp" (path); a missing key is the empty text. An entry
// without a level digit is skipped. Empty when the text is not a JSON array.
std::optional<NoteHeadings> ParseNoteHeadings(const QString& text);

class NoteStructurePaneViewEventListener : public ResizableFragmentEventListener {
 public:
  virtual void OnHeadingClicked(const QString& path) = 0;

 protected:
  ~NoteStructurePaneViewEventListener() = default;
};

class NoteStructurePaneView : public ResizableFragment {
 public:
  virtual void SetListener(NoteStructurePaneViewEventListener* listener) = 0;
  virtual void Clear() = 0;
  virtual void BeginUpdate() = 0;
  // Expands every row, then ends the update.
  virtual void EndUpdate() = 0;
  // Appended in document order, nested under the last heading of a smaller level.
  virtual void AddHeading(const QString& text, int level, const QString& path) = 0;
  virtual bool IsInfoVisible() const = 0;
  virtual void SetInfoVisible(bool visible) = 0;
  // An empty path clears the selection; else the first row of the path (ignoring case) is
  // selected and shown; without one nothing changes.
  virtual void SelectHeading(const QString& path) = 0;
  virtual void UpdateColors() = 0;
};

// Over the window's dock: the tree list and the information panel "No headings found.".
class NoteStructurePaneViewImpl final : public QObject, public NoteStructurePaneView {
 public:
  NoteStructurePaneViewImpl(QDockWidget* dock, double scale, std::function<void()> relayout);
  ~NoteStructurePaneViewImpl() override;

  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  std::optional<int> GetSize() const override;
  void SetSize(int size) override;
  void SetListener(NoteStructurePaneViewEventListener* listener) override { listener_ = listener; }
  void Clear() override { tree_.Clear(); }
  void BeginUpdate() override { tree_.BeginUpdate(); }
  void EndUpdate() override;
  void AddHeading(const QString& text, int level, const QString& path) override;
  bool IsInfoVisible() const override;
  void SetInfoVisible(bool visible) override;
  void SelectHeading(const QString& path) override;
  void UpdateColors() override;

  // The rows, indented by a blank a level, and the selected row's text.
  QStringList GetRowTexts() const;
  QString GetSelectedText() const;
  TreeList& GetTreeList() { return tree_; }
  TreeListView* GetListView() const { return list_; }
  // Reports the row as a click on it would.
  void ClickRow(TreeListNode* node);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QDockWidget> dock_;
  double scale_;
  std::function<void()> relayout_;
  TreeList tree_;
  TreeListView* list_ = nullptr;
  QLabel* info_ = nullptr;
  NoteStructurePaneViewEventListener* listener_ = nullptr;
};

// Runs a command of the program (ExecuteCommand in the program).
using CommandFunction = std::function<void(const std::string& id, CommandArgs* args)>;

class NoteStructurePanePresenter final : public NoteStructurePaneViewEventListener,
                                         public ViewEventListener,
                                         public WindowEventListener,
                                         public WindowSessionEventListener,
                                         public ApplicationEventListener {
 public:
  // application may be null. Everything is borrowed.
  NoteStructurePanePresenter(NoteStructurePaneView& view, Window& window,
                             ApplicationEventDispatcherImpl* application, CommandFunction execute);
  ~NoteStructurePanePresenter() override;
  NoteStructurePanePresenter(const NoteStructurePanePresenter&) = delete;
  NoteStructurePanePresenter& operator=(const NoteStructurePanePresenter&) = delete;

  // A heading report of the view with that id; a report of another view is dropped.
  void UpdateHeadings(int viewId, const NoteHeadings& headings, const QString& activePath);
  void SetActiveHeading(const QString& path) { view_.SelectHeading(path); }
  void AttachView(View* view);

  // NoteStructurePaneViewEventListener.
  void OnShown() override;
  void OnHeadingClicked(const QString& path) override;
  // ViewEventListener.
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnViewRemoving(ViewEventArgs& args) override;
  // WindowEventListener.
  void OnActiveViewChanged(ActiveViewChangedArgs& args) override;
  // WindowSessionEventListener.
  void OnWindowSessionChanged(WindowSession& session) override { SyncWithWindowSession(session); }
  // ApplicationEventListener.
  void OnThemeChanged(const ApplicationThemeChangedEventArgs&) override { view_.UpdateColors(); }

 private:
  void RefreshHeadings(View* view);
  void SyncWithWindowSession(WindowSession& session);
  bool HasFocusedNote(View* view) const;

  NoteStructurePaneView& view_;
  Window& window_;
  ApplicationEventDispatcherImpl* application_;
  CommandFunction execute_;
  View* attachedView_ = nullptr;
};

}  // namespace Kestrin
