// The notes shown by one tree of a view frame: the outline tree or the flat note list. Commands,
// presenters and the view talk to the notes shown through this interface only, never to the
// control. Answers are computed from the tree and the notebook at the time of the call; rows
// without notes (group rows, placeholders) are passed over by everything that works on notes.
// Notes are reported in tree order for walks over rows and in selection order for the
// selection list. As a font formatter the list applies the editors' font commands to whole
// notes.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "api/character_formatting.h"
#include "api/collections.h"
#include "api/uuid.h"
#include "base/command_bucket.h"
#include "base/font_formatting.h"
#include "interop/auto_uuid.h"
#include "sessions/variant.h"

namespace Kestrin {

class View;

// Whether the selected notes may be changed.
enum class EditabilityStatus {
  Editable = 0,
  // A selected note is marked Is Locked.
  Locked = 1,
  // The view may not change the notebook, nothing is selected, or another user holds a
  // selected note's edit lock.
  ReadOnly = 2,
};

// Where a row sits: its depth (0 at the top), its position among its visible siblings, their
// number (itself included) and its visible children.
class NotePositionInfo {
 public:
  NotePositionInfo() = default;
  NotePositionInfo(int level, int index, int siblingCount, int childCount)
      : level_(level), index_(index), siblingCount_(siblingCount), childCount_(childCount) {}
  int GetLevel() const { return level_; }
  int GetIndex() const { return index_; }
  int GetSiblingCount() const { return siblingCount_; }
  int GetChildCount() const { return childCount_; }

 private:
  int level_ = 0;
  int index_ = 0;
  int siblingCount_ = 0;
  int childCount_ = 0;
};

// The scopes of the selected-note walks.
namespace NoteSelectionScope {
inline constexpr int kSelectedNodes = 0;
// The selected rows with everything under them.
inline constexpr int kSelectedBranches = 1;
}  // namespace NoteSelectionScope

using NoteIdEnumerator = KestrinCore::Enumerator<const KestrinCore::Uuid*>;

class NoteList : public CommandContainer, public FontFormatter {
 public:
  ~NoteList() override = default;

  virtual View* GetView() = 0;
  // The list is the one shown and its tree has the focus or an in-place editor.
  virtual bool HasFocus() = 0;
  // Shows this list in the frame.
  virtual void Activate() = 0;
  virtual bool IsActive() = 0;
  virtual bool IsOutline() = 0;
  virtual bool IsFlatList() = 0;
  virtual bool IsEmpty() = 0;
  // Rows minus group rows.
  virtual int GetNoteCount() = 0;
  virtual int GetVisibleNoteCount() = 0;
  // False when the selection list starts with a group row.
  virtual bool HasSelectedNotes() = 0;
  virtual bool IsFocusedNodeSelected() = 0;
  virtual int GetSelectionCount() = 0;
  virtual bool IsSingleNoteSelected() = 0;
  virtual bool IsSingleSelectionFocused() = 0;
  virtual bool IsSingleFocusedNote() = 0;
  virtual bool HasVisibleSingleSelection() = 0;
  // The single selected note row's id; the null id otherwise. Borrowed from the row.
  virtual const KestrinCore::Uuid& GetSelectedNoteId() = 0;
  virtual QString GetSelectedNoteTitle() = 0;
  virtual bool CanEditSelectedNote() = 0;
  virtual bool AreSelectedNotesEditable() = 0;
  virtual EditabilityStatus GetSelectionEditability() = 0;
  virtual bool AreSelectedNotesEditableCached() = 0;
  // The status computed for this list and selection at most 300 ms ago, else a new one.
  virtual EditabilityStatus GetCachedSelectionEditability() = 0;
  virtual bool IsNoteSelected(const KestrinCore::Uuid& noteId) = 0;
  // A new enumerator over the selected note ids that the caller destroys; the tree must not
  // change while it is used.
  virtual NoteIdEnumerator* CreateSelectedNoteEnumerator(int scope) = 0;
  virtual std::vector<AutoUuid> GetSelectedNoteIds(int scope) = 0;
  virtual NotePositionInfo GetSelectedNotePosition() = 0;
  virtual AutoUuid GetTopVisibleNoteId() = 0;
  // The value all selected notes share; unassigned when they differ or the attribute is
  // missing. Past 1000 compared notes a read-only attribute stops with the value so far.
  virtual Variant GetCommonValue(const KestrinCore::Uuid& attributeId) = 0;
  // Every selected note holds an entry for the attribute, itself or through its template note.
  virtual bool AllSelectedNotesHaveAttribute(const KestrinCore::Uuid& attributeId) = 0;
  // The note to select after the selected notes are removed; the null id when none is left.
  virtual AutoUuid GetNoteIdAfterRemoval() = 0;
  // Clears in formatting every property the selected notes do not share.
  virtual void GetCommonCharacterFormatting(KestrinCore::CharacterFormatting& formatting) = 0;
  // Nothing unless the view may change the notebook and the selected notes are editable.
  virtual void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting& formatting) = 0;
  virtual bool SelectedNoteTitleContains(const QString& text) = 0;
  // The first visible note whose title contains the text (ignoring case), else the first
  // visible note, becomes the only selected row and is shown.
  virtual void SelectNoteByTitle(const QString& text) = 0;
  virtual void SelectNote(const KestrinCore::Uuid& noteId) = 0;
  virtual void SelectNotes(const std::vector<AutoUuid>& noteIds) = 0;
  virtual void Refresh() = 0;
  // Shows only the rows the frame's filter accepts; an outline keeps their ancestors shown.
  virtual void ApplyFilter(const QString& text) = 0;
  virtual bool IsEditing() = 0;
  // Closes the in-place editor, keeping the edit.
  virtual void EndEdit() = 0;
  virtual void CancelEdit() = 0;
};

}  // namespace Kestrin
