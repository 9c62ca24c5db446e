// Views and notebooks for the tests of the window objects: a view that logs what its window does
// with its frame, and a notebook session that holds only an id, a view state and, when given, an
// entity manager.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/unique_names.h"
#include "sessions/notebook_session.h"
#include "sessions/view.h"

namespace Kestrin {

// The converted value is dereferenced directly, so this relies on the generator's text being a
// valid UUID.
inline AutoUuid NewId() { return AutoUuid(*ToCoreUuid(GenerateUuidString())); }

// Only what the window objects ask of a notebook: its id and its view state.
class TestCoreSession : public CoreSession {
 public:
  // The id also makes the name: id 3 gives "Notebook 3". The entity manager is borrowed and stays
  // null unless a test passes one.
  explicit TestCoreSession(SessionId id, KestrinCore::EntityManager* manager = nullptr)
      : id_(id), manager_(manager), name_(QStringLiteral("Notebook %1").arg(id)) {}
  bool IsInvalid() const override { return false; }
  SessionId GetId() const override { return id_; }
  const QString& GetFileName() const override { return name_; }
  // Ignored, so the name made in the constructor holds for the session's whole life.
  void SetFileName(const QString&) override {}
  QString GetName() const override { return name_; }
  KestrinCore::EntityManager* GetEntityManager() const override { return manager_; }
  bool IsBackup() const override { return false; }
  bool IsReadOnly() const override { return false; }
  bool IsRefreshNeeded() const override { return false; }
  void SetRefreshNeeded(bool) override {}
  // The interface wants a reference, so a string that outlives the call is needed; the name
  // serves, and the setters store nothing.
  const QString& GetLegacyPassword1() const override { return name_; }
  void SetLegacyPassword1(const QString&) override {}
  const QString& GetLegacyPassword2() const override { return name_; }
  void SetLegacyPassword2(const QString&) override {}
  // Both overloads answer with the same member, so what is changed through one is seen through the
  // other.
  const NotebookSession* GetNotebookSession() const override { return &notebook_; }
  NotebookSession* GetNotebookSession() override { return &notebook_; }
  BackupService* GetBackupService() const override { return nullptr; }
  IndexingService* GetIndexingService() const override { return nullptr; }
  UndoService* GetUndoService() const override { return nullptr; }
  NoteImportServices* GetNoteImportServices() const override { return nullptr; }
  RichDocumentReader* GetRichDocumentReader() const override { return nullptr; }

 private:
  SessionId id_;
  KestrinCore::EntityManager* manager_;
  QString name_;
  NotebookSession notebook_;
};

// Several views can write to one log, which then shows the order of events across them and not
// just within one view.
struct ViewLog {
  std::vector<std::string> entries;
};

// Plays both the view and its frame, so calls made through GetFrameCore land in the same object
// and the same log.
class TestView : public View, public ViewFrameCore {
 public:
  // Window, session and log are borrowed. The session must not be null, as the id, the caption and
  // the entity manager are read from it.
  TestView(Window* window, int id, TestCoreSession* session, AutoUuid section, ViewLog* log)
      : window_(window), id_(id), session_(session), section_(section), log_(log) {}
  // Writes to the log even while being destroyed, so the log must outlive the view. View 2 leaves
  // "destroyed 2", which tells when it was freed relative to other entries.
  ~TestView() override { log_->entries.push_back("destroyed " + std::to_string(id_)); }

  // Commands go to the public container, where a test can set up what the view should answer.
  bool Execute(const std::string& id, CommandArgs* args) override {
    return container.Execute(id, args);
  }
  CommandState GetState(const std::string& id, CommandArgs* args) override {
    return container.GetState(id, args);
  }
  Window* GetWindow() override { return window_; }
  int GetId() const override { return id_; }
  SessionId GetCoreSessionId() const override { return session_->GetId(); }
  CoreSession* GetCoreSession() override { return session_; }
  const KestrinCore::Uuid& GetSectionId() const override { return section_.Get(); }
  bool IsInSystemSectionGroup() const override { return inTrash; }
  bool IsCreatingFrame() const override { return initializing; }
  ViewFrameCore* GetFrameCore() override { return this; }
  const KestrinCore::Uuid& GetShownNoteId() const override { return noteId.Get(); }
  // Counts the calls, so a test can tell whether a caption was composed again. With the caption
  // "Notes" and session 1 it gives "Notes" while the notebooks pane is visible and "Notes -
  // Notebook 1" when it is not.
  QString ComposeCaption(bool notebooksPaneVisible) override {
    ++captions;
    return notebooksPaneVisible ? caption : caption + " - " + session_->GetName();
  }

  // The group's id is ignored; the entry names the view that was asked, as in "redo group 4" for
  // view 4.
  void Redo(const KestrinCore::Uuid&) override {
    log_->entries.push_back("redo group " + std::to_string(id_));
  }
  void Undo(const KestrinCore::Uuid&) override {
    log_->entries.push_back("undo group " + std::to_string(id_));
  }

  // Only logs, as there is no widget behind the view: view 2 leaves "show 2" or "hide 2".
  void SetVisible(bool visible) override {
    log_->entries.push_back((visible ? "show " : "hide ") + std::to_string(id_));
  }
  void ReapplyListMode() override { log_->entries.push_back("list " + std::to_string(id_)); }
  void CommitPendingEdits() override { log_->entries.push_back("finish " + std::to_string(id_)); }

  // What the note lists ask; the window objects' tests leave them alone.
  bool CanModify() override { return true; }
  KestrinCore::Perspective* GetActivePerspective() override { return nullptr; }
  KestrinCore::Perspective* GetDefaultPerspective() override { return nullptr; }
  void SetActivePerspective(KestrinCore::Perspective*) override {}
  ViewSession* GetViewSession() override { return nullptr; }
  View* GetView() override { return this; }
  QWidget* GetParentForm() override { return nullptr; }
  // Null unless the session was given a manager.
  KestrinCore::EntityManager* GetEntityManager() override { return session_->GetEntityManager(); }
  NoteFilter* GetNoteFilter() override { return nullptr; }
  TreeList* GetCurrentNoteTree() override { return nullptr; }
  // A fixed answer: ActivateList does nothing, so the kind does not follow it.
  NoteListKind GetActiveListKind() override { return NoteListKind::kOutline; }
  void ActivateList(NoteListKind) override {}
  void SaveNote() override {}
  void ResetLastShownNote() override {}
  bool CheckNotebookConnection() override { return false; }
  void RebuildOutlineTree() override {}
  void RebuildNoteList(KestrinCore::Perspective&, bool) override {}
  void ScheduleShowNoteText(int) override {}
  void MakeNodeVisible(TreeListNode*) override {}
  TreeListNode* GetTopVisibleNode(TreeList*) override { return nullptr; }

  // The members from here on are public for the test to set or read; the view itself changes only
  // the caption count.
  GenericCommandContainer container;
  bool inTrash = false;
  bool initializing = false;
  AutoUuid noteId;
  QString caption;
  int captions = 0;

 private:
  Window* window_;
  int id_;
  TestCoreSession* session_;
  AutoUuid section_;
  ViewLog* log_;
};

}  // namespace Kestrin
