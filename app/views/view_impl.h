// The view of one section in one main window. Cheap until shown: its frame, and with it the
// View.* commands, is made on the first request through the frame maker it was given and dropped
// again when the view is refreshed while hidden. The per-section state objects (view, outline
// and perspective-group sessions) belong to the window's stores and outlive the view; the view
// owns its frame, its commands and a private list perspective that filters by tags and is never
// stored in the notebook. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/section.h"
#include "base/command_bucket.h"
#include "commands/window_view_host.h"
#include "interop/auto_uuid.h"
#include "sessions/view.h"
#include "sessions/window_session_stores.h"

namespace Kestrin {

class MainCore;

class OpenCoreSessions;

// The text written to the log each time a view makes its frame.
inline constexpr const char* kInitializingFrameTrace =
    "Initializing viewFrame id %1 (window id %2)";

class ViewImpl final : public ViewExt {
 public:
  // Only the life-cycle service makes views. The core session is looked up by id through
  // openSessions on every call; the dispatcher is the main window's; the session objects are
  // the window stores' and must outlive the view. The view registers itself with the dispatcher.
  // frames: how the view makes its frame and the frame's commands; without a maker, no frame.
  ViewImpl(int id, Window* window, MainCore* mainWindow, ViewEventDispatcher* viewEvents,
           SessionId coreSessionId, const KestrinCore::Uuid& sectionId,
           OutlineSession* outlineSession, PerspectiveGroupSessionStore* groupSessions,
           ViewSession* viewSession, OpenCoreSessions* openSessions, ViewFrameParts frames);
  // The frame goes first, then the view's listener list; the session objects stay.
  ~ViewImpl() override;
  ViewImpl(const ViewImpl&) = delete;
  ViewImpl& operator=(const ViewImpl&) = delete;

  // Own commands first (not run, but reported handled, while the frame's connection check finds
  // the notebook unusable), then the active note list, the text editor, the web preview and the
  // text previewer; false when none holds the identifier.
  bool Execute(const std::string& id, CommandArgs* args) override;
  // The same route without the connection check; the default state when nobody holds it.
  CommandState GetState(const std::string& id, CommandArgs* args) override;

  StyleFormatter* GetStyleFormatter() override;
  FontFormatter* GetFontFormatter() override;
  Window* GetWindow() override { return window_; }
  // The open notebooks the view's notebook belongs to.
  OpenCoreSessions* GetOpenSessions() const { return openSessions_; }
  NoteList* GetActiveNoteList() override;
  TextEditor* GetTextEditor() override;
  TextEditor* GetFocusedTextEditor() override;
  bool CanModify() override;
  bool IsNotebookEditable() override;
  bool IsOutlinePerspectiveActive() override;
  bool IsListPerspectiveActive() override { return !IsOutlinePerspectiveActive(); }
  bool IsSystemSection() override { return IsTemplatesSection() || IsDeletedNotesSection(); }
  bool IsTemplatesSection() override;
  bool IsDeletedNotesSection() override;
  bool IsInSystemSectionGroup() const override;
  bool IsInTemplatesSectionGroup() override;
  bool IsInDeletedItemsSectionGroup() override;
  int GetId() const override { return id_; }
  SessionId GetCoreSessionId() const override { return coreSessionId_; }
  CoreSession* GetCoreSession() override;
  OutlineSession* GetOutlineSession() override { return outlineSession_; }
  PerspectiveGroupSession* GetPerspectiveGroupSession(
      const KestrinCore::Uuid& perspectiveId) override;
  PerspectiveGroupSessionStore* GetPerspectiveGroupSessions() override { return groupSessions_; }
  ViewSession* GetViewSession() override { return viewSession_; }
  AutoUuid GetNotebookId() override;
  const KestrinCore::Uuid& GetSectionId() const override { return sectionId_.Get(); }
  AutoUuid GetSectionGroupId() override;
  AutoUuid GetNoteTemplateId() override;
  QString GetTitle() override;
  int GetColorCode() override;
  void Redo(const KestrinCore::Uuid& groupRevisionId) override;
  void Undo(const KestrinCore::Uuid& groupRevisionId) override;
  bool IsDefaultPerspectiveOutline() override;
  bool IsDefaultPerspectiveList() override;
  AutoUuid GetDefaultPerspectiveId() override;
  AutoUuid GetStoredActivePerspectiveId() override;
  AutoUuid GetActivePerspectiveId() override { return activePerspectiveId_; }
  bool IsDefaultPerspectiveActive() override;
  KestrinCore::Perspective* GetDefaultPerspective() override;
  KestrinCore::Perspective* GetActivePerspective() override;
  bool IsTagFilterPerspectiveActive() override { return tagFilterActive_; }
  void SetActivePerspective(KestrinCore::Perspective* perspective) override;
  void ActivateTagFilterPerspective() override { SetActivePerspective(tagFilter_.get()); }
  void ReloadActivePerspective() override;
  void CommitPendingEdits() override;
  void CommitAllEdits() override;

  bool IsCreatingFrame() const override { return creatingFrame_; }
  ViewFrameCore* GetFrameCore() override { return GetFrame(); }
  const KestrinCore::Uuid& GetShownNoteId() const override;
  QString ComposeCaption(bool notebooksPaneVisible) override;

  bool HasFrame() const override { return frame_ != nullptr; }
  // The view's own commands: empty until the frame is made.
  const CommandBucket& GetCommands() const { return commands_; }
  // The main window that hosts the view; null only for views made without one.
  MainCore* GetMainWindow() const { return mainWindow_; }
  ViewFrameCore* GetFrame() override;
  void Refresh() override;
  void KeepListThroughNextRefresh() override { ++listsKept_; }

  void AddListener(ViewEventListener* listener) override;
  void RemoveListener(ViewEventListener* listener) override;

  // Puts the view session's tag names into the tag-filter perspective's criteria. When the
  // names are gone while that perspective is active, the view session falls back to the last
  // repository perspective, or to the section's default one; the view keeps showing what it
  // shows until the next switch.
  void ApplyTagFilter();
  KestrinCore::Perspective* GetTagFilterPerspective() { return tagFilter_.get(); }

 private:
  void CreateFrame();
  void SeedColumnSessions(const KestrinCore::Perspective& perspective);
  KestrinCore::EntityManager* FindEntityManager() const;
  KestrinCore::Section* FindSection() const;
  void RunGroupStep(const KestrinCore::Uuid& groupRevisionId, bool redo);

  std::unique_ptr<ViewFrameCore> frame_;
  bool creatingFrame_ = false;
  // So many next Refreshes leave the shown list and the editor alone: each undo step posts one.
  int listsKept_ = 0;
  Window* window_;
  MainCore* mainWindow_;
  ViewEventDispatcher* viewEvents_;
  int id_;
  AutoUuid sectionId_;
  SessionId coreSessionId_;
  ViewSession* viewSession_;
  OutlineSession* outlineSession_;
  PerspectiveGroupSessionStore* groupSessions_;
  OpenCoreSessions* openSessions_;
  ViewFrameParts frames_;
  CommandBucket commands_;
  KestrinCore::DestroyingPtr<KestrinCore::Perspective> tagFilter_;
  bool tagFilterActive_ = false;
  AutoUuid activePerspectiveId_;
};

}  // namespace Kestrin
