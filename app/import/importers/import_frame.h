// The view and frame of one section without a window: the collection imports run over it in the
// tests and in the benchmarks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/perspective.h"
#include "base/command_ids.h"
#include "interop/uuid_command_args.h"
#include "platform/tree_list.h"
#include "sessions/core_session.h"
#include "sessions/view.h"

namespace Kestrin {

// They answer from fields and record the conversion command.
class ImportFrame : public View, public ViewFrameCore {
 public:
  // The session is borrowed and must outlive the frame. The perspective is created here and
  // released with the frame.
  ImportFrame(CoreSession* session, const KestrinCore::Uuid& sectionId,
              KestrinCore::PerspectiveType type)
      : session_(session), sectionId_(sectionId), perspective_(::CreatePerspective(type)) {}

  // Records every command in order and reports success, whether or not it has an effect here.
  bool Execute(const std::string& id, CommandArgs* args) override {
    executed.push_back(id);
    // The one command that is carried out: an import that asks for the perspective afterwards must
    // find a tree. It has to come with uuid arguments, while other commands may pass anything.
    if (id == CommandIds::View::ConvertDefaultPerspective) {
      convertedId = AsUuidCommandArgs(args)->GetValue();
      perspective_->SetType(KestrinCore::PerspectiveType::Tree);
    }
    return true;
  }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  Window* GetWindow() override { return nullptr; }
  int GetId() const override { return 1; }
  SessionId GetCoreSessionId() const override { return session_->GetId(); }
  CoreSession* GetCoreSession() override { return session_; }
  const KestrinCore::Uuid& GetSectionId() const override { return sectionId_.Get(); }
  bool IsInSystemSectionGroup() const override { return false; }
  bool IsCreatingFrame() const override { return false; }
  // View and frame are one object, so an import sees the same state whichever of the two it goes
  // through.
  ViewFrameCore* GetFrameCore() override { return this; }
  const KestrinCore::Uuid& GetShownNoteId() const override { return shownNote.Get(); }
  QString ComposeCaption(bool) override { return QString(); }
  bool CanModify() override { return true; }
  // The active and the default perspective are the same object, so the conversion in Execute shows
  // in both.
  KestrinCore::Perspective* GetActivePerspective() override { return perspective_.get(); }
  KestrinCore::Perspective* GetDefaultPerspective() override { return perspective_.get(); }
  // Ignored, so the perspective given to the constructor stays in use for the frame's whole life.
  void SetActivePerspective(KestrinCore::Perspective*) override {}
  ViewSession* GetViewSession() override { return nullptr; }

  void SetVisible(bool) override {}
  void ReapplyListMode() override {}
  void CommitPendingEdits() override {}
  View* GetView() override { return this; }
  QWidget* GetParentForm() override { return nullptr; }
  KestrinCore::EntityManager* GetEntityManager() override { return session_->GetEntityManager(); }
  NoteFilter* GetNoteFilter() override { return nullptr; }
  // The list belongs to the frame, so a test can fill it before an import and inspect it
  // afterwards.
  TreeList* GetCurrentNoteTree() override { return &tree; }
  NoteListKind GetActiveListKind() override { return listKind; }
  // Does not touch listKind; a test that needs another kind sets the field itself.
  void ActivateList(NoteListKind) override {}
  void SaveNote() override {}
  void ResetLastShownNote() override {}
  bool CheckNotebookConnection() override { return unavailable; }
  // Shares its counter with RebuildNoteList: one call of each gives 2, and the count does not tell
  // which was called.
  void RebuildOutlineTree() override { ++rebuilds; }
  void RebuildNoteList(KestrinCore::Perspective&, bool) override { ++rebuilds; }
  void ScheduleShowNoteText(int) override {}
  void MakeNodeVisible(TreeListNode*) override {}
  // There is no scrolling without a window, so the first node stands for the top visible one.
  TreeListNode* GetTopVisibleNode(TreeList* list) override { return list->GetFirstNode(); }
  // Calls the factory anew for each request and hands the indicator to the caller. A test that
  // wants to watch it has to keep its own record outside the indicator.
  std::unique_ptr<CancelableProgressIndicator> NewImportProgress() override {
    return progress ? progress() : nullptr;
  }

  bool unavailable = false;
  // Unset, an import shows nothing and cannot be cancelled.
  std::function<std::unique_ptr<CancelableProgressIndicator>()> progress;
  NoteListKind listKind = NoteListKind::kOutline;
  int rebuilds = 0;
  // Set by the test to choose the note an import finds shown; no method here changes it.
  AutoUuid shownNote;
  AutoUuid convertedId;
  std::vector<std::string> executed;
  TreeList tree;

 private:
  CoreSession* session_;
  AutoUuid sectionId_;
  KestrinCore::DestroyingPtr<KestrinCore::Perspective> perspective_;
};

}  // namespace Kestrin
