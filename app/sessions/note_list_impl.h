// The note list of one tree of a view frame. The frame makes one for its outline tree and one
// for its flat note list, fills each command bucket with the note-list commands and destroys
// both with itself; the list borrows the frame, the view and the tree.
//
// The editability of a selection is kept for 300 ms per list and only while the selection is
// the same, so that many command states updated in a row ask the notebook's locks once; the
// operations that change notes compute it afresh.
#pragma once

#include <vector>

#include "api/entity_manager.h"
#include "interop/expiring_value.h"
#include "platform/tree_list.h"
#include "sessions/note_list.h"
#include "sessions/view.h"

class QAbstractItemView;
class QWidget;

namespace Kestrin {

class NoteFacade;
class ViewFrameCore;

class NoteListImpl : public NoteList, public CommandBucketHolder {
 public:
  static constexpr int kEditabilityLifetimeMilliseconds = 300;
  // Past this many compared notes a read-only attribute's common value stops being compared.
  static constexpr int kCommonValueCompareLimit = 1000;

  // kind is NoteListKind::kOutline or kFlatList.
  NoteListImpl(ViewFrameCore* frame, TreeList* tree, View* view, NoteListKind kind);
  NoteListImpl(const NoteListImpl&) = delete;
  NoteListImpl& operator=(const NoteListImpl&) = delete;
  ~NoteListImpl() override;

  // The bucket's command, unless the notebook's connection is lost and the user closed it.
  bool Execute(const std::string& id, CommandArgs* args) override;
  CommandState GetState(const std::string& id, CommandArgs* args) override;
  CommandBucket* GetBucket() override { return &bucket_; }

  void GetFontFormatting(FontFormatting& formatting) override;
  bool IsCurrentColor(Color color) override;
  bool IsCurrentBackgroundColor(Color color) override;
  void ApplyFontFormatting(const FontFormatting& formatting) override;

  View* GetView() override { return view_; }
  bool HasFocus() override;
  void Activate() override;
  bool IsActive() override;
  bool IsOutline() override;
  bool IsFlatList() override;
  bool IsEmpty() override;
  int GetNoteCount() override;
  int GetVisibleNoteCount() override;
  bool HasSelectedNotes() override;
  bool IsFocusedNodeSelected() override;
  int GetSelectionCount() override;
  bool IsSingleNoteSelected() override;
  bool IsSingleSelectionFocused() override;
  bool IsSingleFocusedNote() override;
  bool HasVisibleSingleSelection() override;
  const KestrinCore::Uuid& GetSelectedNoteId() override;
  QString GetSelectedNoteTitle() override;
  bool CanEditSelectedNote() override;
  bool AreSelectedNotesEditable() override;
  EditabilityStatus GetSelectionEditability() override;
  bool AreSelectedNotesEditableCached() override;
  EditabilityStatus GetCachedSelectionEditability() override;
  bool IsNoteSelected(const KestrinCore::Uuid& noteId) override;
  NoteIdEnumerator* CreateSelectedNoteEnumerator(int scope) override;
  std::vector<AutoUuid> GetSelectedNoteIds(int scope) override;
  NotePositionInfo GetSelectedNotePosition() override;
  AutoUuid GetTopVisibleNoteId() override;
  Variant GetCommonValue(const KestrinCore::Uuid& attributeId) override;
  bool AllSelectedNotesHaveAttribute(const KestrinCore::Uuid& attributeId) override;
  AutoUuid GetNoteIdAfterRemoval() override;
  void GetCommonCharacterFormatting(KestrinCore::CharacterFormatting& formatting) override;
  void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting& formatting) override;
  bool SelectedNoteTitleContains(const QString& text) override;
  void SelectNoteByTitle(const QString& text) override;
  void SelectNote(const KestrinCore::Uuid& noteId) override;
  void SelectNotes(const std::vector<AutoUuid>& noteIds) override;
  void Refresh() override;
  void ApplyFilter(const QString& text) override;
  bool IsEditing() override;
  void EndEdit() override;
  void CancelEdit() override;

 private:
  KestrinCore::EntityManager* Manager() const;
  NoteFacade RowNote(const TreeListNode* node) const;
  int GetGroupCount() const;
  // Changing the selected notes: the view may change the notebook and each note is editable.
  bool MayChangeSelectedNotes();
  // The in-place editor of the tree's views, null when none is open.
  QWidget* FindEditor(QAbstractItemView** view) const;

  ViewFrameCore* frame_;
  View* view_;
  TreeList* tree_;
  NoteListKind kind_;
  CommandBucket bucket_;
  ExpiringValue<EditabilityStatus> editability_{kEditabilityLifetimeMilliseconds};
  std::vector<TreeListNode*> editabilitySelection_;
};

}  // namespace Kestrin
