// The frame of every import of a collection of notes into the section a view shows: the source
// is asked for before the notebook transaction opens, the notes are made inside it, the section
// is repaired (a tree in a list section, the empty note of a new section) and the whole import
// is committed as one undo step, or nothing of it stays.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "api/entity_manager.h"
#include "api/note.h"
#include "base/shared_types.h"
#include "commands/import_modules.h"
#include "sessions/core_session.h"
#include "sessions/frame_lists.h"
#include "sessions/note_facade.h"

namespace Kestrin {

class View;
class ViewFrameCore;

class TransactedImport {
 public:
  explicit TransactedImport(ViewFrameCore& context);
  virtual ~TransactedImport() = default;
  TransactedImport(const TransactedImport&) = delete;
  TransactedImport& operator=(const TransactedImport&) = delete;

  // Esc during the import abandons it, rebuilds the list and says so.
  ImportResult Run();

  // Where imported notes go: the section's root for a flat list, else the frame's current note,
  // else the root. Owned by the entity manager.
  KestrinCore::Note* GetImportParentNote();
  // 0 for a flat list, else the tree level of the single selected row (0 without one).
  int GetImportParentLevel();

 protected:
  // Opens the source before any transaction exists; kCommitted goes on, anything else is the
  // result of the run.
  virtual ImportResult Prepare() = 0;
  // Makes the notes inside the transaction; anything but kCommitted abandons it.
  virtual ImportResult DoImport() = 0;
  virtual void AfterImport() {}
  // After the commit: the list is rebuilt and the first imported note focused.
  virtual void ShowImported();
  // The first note the import made; the null id when none.
  virtual AutoUuid GetFirstImportedNoteId() const { return AutoUuid(); }
  // The program's task dialog; true for OK.
  virtual bool AskToConvertListSection(const QString& message);
  // The application's error box; the logged failure of Run is also shown here.
  virtual void ShowFailure(const QString& message);
  // The application's information message that Esc cancelled the import.
  virtual void ReportCancelled();
  // The section's list built again from the notebook.
  void RebuildList();

  // The frame's import indicator (FrameRole::NewImportProgress), made on first use; one
  // that shows nothing without it. Lives as long as the importer.
  CancelableProgressIndicator& Progress();
  // Shows the count of notes made so far, with a bar at percent (0 to 100) where the import
  // knows how far it is; true once the user held Esc.
  bool ShowCountAndPollCancel(int count, int percent = -1);

  bool IsFlatList();
  bool IsDefaultPerspectiveFlat();
  const KestrinCore::Uuid& GetSectionId() const;

  View* view;
  FrameLists* frame;
  CoreSession* coreSession;
  KestrinCore::EntityManager* entityManager;
  bool sectionHadSingleNote = false;
  // The last run ended at the person's Esc.
  bool cancelledByUser = false;

 private:
  // The whole frame, which showing the first imported note needs.
  ViewFrameCore* viewFrame_;
  std::unique_ptr<CancelableProgressIndicator> progress_;

  ImportResult RunInTransaction();
  void RefreshAfterCancel();

  bool ConfirmListSectionConversion();
  void ConvertListSectionToTree();
  void RecordSingleNoteSection();
  void RemovePlaceholderNote();
  bool IsPlaceholderNote(const NoteFacade& note);
  bool IsSectionFlat();
};

// "Importing notes: 1 note ready", "Importing notes: %d notes ready".
QString FormatImportProgressText(int count);
// The same with "(hold ESC to cancel)".
QString FormatCancelableImportProgressText(int count);

}  // namespace Kestrin
