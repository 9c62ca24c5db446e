// What a view frame shows of itself to the code that drives it: the two halves for the body
// presenter, the default attachment pane, the web preview's reports, and the records of the
// events the frame raises. The body presenter hides the note list in editor mode, places it left
// of or above the editor as the section says, and carries an active perspective's grouping into
// its group session. UI thread only.
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

#include "api/domain_events.h"
#include "base/event_dispatcher.h"
#include "base/web_browser.h"
#include "commands/window_session.h"
#include "interop/auto_uuid.h"
#include "sessions/core_session_accessor.h"
#include "sessions/note_list.h"
#include "sessions/view.h"
#include "sessions/view_event_args.h"

namespace KestrinCore {
class EntityManager;
}

namespace Kestrin {

// Placement of the note list: 1 above the editor, anything else to its left.
inline constexpr int kNoteListOnTop = 1;
inline constexpr int kNoteListOnLeft = 0;

class ViewFrameBodyView {
 public:
  virtual ~ViewFrameBodyView() = default;
  virtual bool IsNoteListVisible() = 0;
  virtual void SetNoteListVisible(bool visible) = 0;
  virtual int GetLayout() = 0;
  virtual void SetLayout(int layout) = 0;
};

struct DefaultAttachmentPaneDisplayData {
  bool nameRightOfPicture = false;
  QString pictureHint;
  QString documentName;
  bool documentNameVisible = false;
  QString documentNameHint;
  QString linkCaption;
  bool linkLabelVisible = false;
  bool editLabelVisible = false;
  bool attachFileLabelVisible = false;
  bool linkFileLabelVisible = false;
  bool saveCopyLabelVisible = false;
  bool deleteLabelVisible = false;
  // The document opens outside the program (its caption carries the external mark).
  bool opensExternally = false;
};

class NoteDefaultAttachmentPaneView {
 public:
  virtual ~NoteDefaultAttachmentPaneView() = default;
  virtual void ShowPane() = 0;
  virtual void HidePane() = 0;
  virtual void ApplyTheme() = 0;
  virtual void ShowAttachmentMenu(const QString& fileName) = 0;
  virtual void ShowBrowserMenu() = 0;
  virtual void SetContent(const DefaultAttachmentPaneDisplayData& data, const QPixmap& picture) = 0;
};

// The frame raises the records of sessions/view_event_args.h; this is the older name of one.
using NoteListNoteCountChangedArgsImpl = NoteListNoteCountChangedArgs;

// Raised to the workspace listeners once a note's text from the editor was stored.
class NoteEditorUpdateEventArgs : public EventArgs {
 public:
  virtual View* GetView() const = 0;
  virtual const KestrinCore::Uuid& GetNoteId() const = 0;
  virtual const std::vector<AutoUuid>& GetCloneIds() const = 0;
};

class NoteEditorUpdateEventArgsImpl final : public NoteEditorUpdateEventArgs {
 public:
  NoteEditorUpdateEventArgsImpl(View* view, const KestrinCore::Uuid& noteId,
                                std::vector<AutoUuid> cloneIds)
      : view_(view), noteId_(noteId), cloneIds_(std::move(cloneIds)) {}
  View* GetView() const override { return view_; }
  const KestrinCore::Uuid& GetNoteId() const override { return noteId_.Get(); }
  const std::vector<AutoUuid>& GetCloneIds() const override { return cloneIds_; }

 private:
  View* view_;
  AutoUuid noteId_;
  std::vector<AutoUuid> cloneIds_;
};

class ViewFrameBodyPresenter final : public ViewEventListener,
                                     public WindowSessionEventListener,
                                     public KestrinCore::DomainEventListener {
 public:
  // Nothing is owned; the window session may be null.
  ViewFrameBodyPresenter(ViewFrameBodyView* body, CoreSession* session, View* view,
                         WindowSession* windowSession);
  ~ViewFrameBodyPresenter() override;
  ViewFrameBodyPresenter(const ViewFrameBodyPresenter&) = delete;
  ViewFrameBodyPresenter& operator=(const ViewFrameBodyPresenter&) = delete;

  void OnViewRefreshed(ViewEventArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  // Perspective saved (22) and section changed (36); any other kind is refused.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;

 private:
  void ApplyNoteListVisibility();
  void ApplyLayout();
  void OnPerspectiveUpdated(const KestrinCore::Uuid& perspectiveId);

  CoreSessionAccessor accessor_;
  ViewFrameBodyView* body_;
  View* view_;
  WindowSession* windowSession_;
};

}  // namespace Kestrin
