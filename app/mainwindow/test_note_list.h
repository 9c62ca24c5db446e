// A note list for the tests of the main window: it answers the kind, the note count and the
// focused note's position the test gives it, and nothing else.
#pragma once

#include "sessions/note_list.h"

namespace Kestrin {

// Answers come from the public fields at the moment of the call, so a test can change noteCount or
// position between two queries; the class sends no notification of the change. The selection
// queries agree with one another that nothing is selected, and the calls that would select, edit
// or format have empty bodies.
class TestNoteList final : public NoteList {
 public:
  // The view is kept as a plain pointer and not deleted here, so it has to live as long as callers
  // use it. IsFlatList is the negation of IsOutline, so the two kinds cannot both be reported.
  explicit TestNoteList(View* view, bool outline = true) : view_(view), outline_(outline) {}

  bool Execute(const std::string&, CommandArgs*) override { return false; }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  void GetFontFormatting(FontFormatting&) override {}
  void ApplyFontFormatting(const FontFormatting&) override {}

  View* GetView() override { return view_; }
  bool HasFocus() override { return false; }
  void Activate() override {}
  bool IsActive() override { return true; }
  bool IsOutline() override { return outline_; }
  bool IsFlatList() override { return !outline_; }
  // Derived from noteCount so that the two cannot disagree: 0 gives true, 3 gives false.
  bool IsEmpty() override { return noteCount == 0; }
  int GetNoteCount() override { return noteCount; }
  int GetVisibleNoteCount() override { return noteCount; }
  bool HasSelectedNotes() override { return false; }
  bool IsFocusedNodeSelected() override { return false; }
  int GetSelectionCount() override { return 0; }
  bool IsSingleNoteSelected() override { return false; }
  bool IsSingleSelectionFocused() override { return false; }
  bool IsSingleFocusedNote() override { return false; }
  bool HasVisibleSingleSelection() override { return false; }
  // Returns a reference, so the id lives in the member none_; a local AutoUuid would be gone
  // before the caller could read it.
  const KestrinCore::Uuid& GetSelectedNoteId() override { return none_.Get(); }
  QString GetSelectedNoteTitle() override { return QString(); }
  bool CanEditSelectedNote() override { return false; }
  bool AreSelectedNotesEditable() override { return false; }
  EditabilityStatus GetSelectionEditability() override { return EditabilityStatus::ReadOnly; }
  bool AreSelectedNotesEditableCached() override { return false; }
  EditabilityStatus GetCachedSelectionEditability() override { return EditabilityStatus::ReadOnly; }
  bool IsNoteSelected(const KestrinCore::Uuid&) override { return false; }
  // Null stands for no enumerator at all, so code that walks the selection this way has to test
  // for it. GetSelectedNoteIds gives an empty vector instead.
  NoteIdEnumerator* CreateSelectedNoteEnumerator(int) override { return nullptr; }
  std::vector<AutoUuid> GetSelectedNoteIds(int) override { return {}; }
  // Independent of noteCount and of the selection queries: a test that needs a consistent picture
  // sets both fields itself.
  NotePositionInfo GetSelectedNotePosition() override { return position; }
  AutoUuid GetTopVisibleNoteId() override { return AutoUuid(); }
  Variant GetCommonValue(const KestrinCore::Uuid&) override { return Variant(); }
  bool AllSelectedNotesHaveAttribute(const KestrinCore::Uuid&) override { return false; }
  AutoUuid GetNoteIdAfterRemoval() override { return AutoUuid(); }
  void GetCommonCharacterFormatting(KestrinCore::CharacterFormatting&) override {}
  void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting&) override {}
  bool SelectedNoteTitleContains(const QString&) override { return false; }
  void SelectNoteByTitle(const QString&) override {}
  void SelectNote(const KestrinCore::Uuid&) override {}
  void SelectNotes(const std::vector<AutoUuid>&) override {}
  void Refresh() override {}
  void ApplyFilter(const QString&) override {}
  bool IsEditing() override { return false; }
  void EndEdit() override {}
  void CancelEdit() override {}

  int noteCount = 0;
  NotePositionInfo position;

 private:
  View* view_;
  bool outline_;
  AutoUuid none_;
};

}  // namespace Kestrin
