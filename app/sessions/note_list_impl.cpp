/*
 * Answers questions about the rows selected in one tree of a view frame, and selects, filters,
 * formats and ends in-place edits there. RowNote turns a row into a note through the frame's
 * entity manager at each call; the one answer kept between calls is the selection's editability.
 * The methods that format notes first pass MayChangeSelectedNotes and then walk the selection, so
 * one note that can't be changed stops the whole operation. Commands go through the bucket and
 * reach these methods from outside. Refresh rebuilds the rows before it filters them, because the
 * filter works on the visible flags of the existing rows.
 */
#include "sessions/note_list_impl.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QWidget>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/color.h"
#include "api/core_values.h"
#include "api/formatting.h"
#include "interop/core_formatting.h"
#include "interop/core_strings.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "sessions/note_tree_rows.h"
#include "sessions/note_value_texts.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

using CharacterFormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;

// A row the user can see: it and its ancestors are visible and its ancestors expanded.
bool IsRowShown(const TreeListNode* node) {
  if (!node->IsVisible()) return false;
  // The row's own expansion plays no part, because collapsing it hides its children and not
  // itself. The walk ends before the root, which is the parent of the level 0 rows.
  for (const TreeListNode* up = node->GetParent(); up != nullptr && !up->IsRoot();
       up = up->GetParent()) {
    if (!up->IsVisible() || !up->IsExpanded()) return false;
  }
  return true;
}

// Counts direct children by their own visible flag and ignores expansion, so a collapsed parent
// still reports its children. Children that are visible, hidden and visible give 2.
int CountVisibleChildren(const TreeListNode* parent) {
  int count = 0;
  for (int i = 0; i < parent->GetCount(); ++i) count += parent->GetItem(i)->IsVisible() ? 1 : 0;
  return count;
}

// Zero-based position among the visible siblings, found by walking back from the row. With
// siblings visible, hidden, visible, the third gets index 1. The row's own flag is not tested.
int VisibleIndex(const TreeListNode* node) {
  int index = 0;
  for (const TreeListNode* before = node->GetPrevSibling(); before != nullptr;
       before = before->GetPrevSibling()) {
    index += before->IsVisible() ? 1 : 0;
  }
  return index;
}

// The empty and default flags take part, so a default colour and an explicit one with the same
// red, green and blue count as different.
bool SameColor(const KestrinCore::Color& a, const KestrinCore::Color& b) {
  return a.IsEmpty() == b.IsEmpty() && a.IsDefault() == b.IsDefault() && a.GetRed() == b.GetRed() &&
         a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue();
}

// Clears every compared property of common that the row's formatting (own, else the defaults)
// sets to another value. Subscript and superscript are not compared.
void KeepCommonFormatting(KestrinCore::CharacterFormatting& common,
                          const KestrinCore::CharacterFormatting& own,
                          const KestrinCore::CharacterFormatting& defaults) {
  // Picks where the row's value of one property comes from: its own formatting if set there, else
  // the defaults. It returns a reference to one of the parameters, so nothing is copied per
  // property.
  const auto& source = [&](bool ownHas) -> const KestrinCore::CharacterFormatting& {
    return ownHas ? own : defaults;
  };
  // The Has test on common skips properties that an earlier row has cleared, so a dropped property
  // can't come back. With sizes 10, 12, 10 the second row clears the size and the third no longer
  // compares it.
  if (common.HasFontName() && ToUnicodeString(source(own.HasFontName()).GetFontName()) !=
                                  ToUnicodeString(common.GetFontName())) {
    common.ClearFontName();
  }
  if (common.HasFontSize() && !(source(own.HasFontSize()).GetFontSize() == common.GetFontSize())) {
    common.ClearFontSize();
  }
  if (common.HasBold() && !(source(own.HasBold()).GetBold() == common.GetBold())) {
    common.ClearBold();
  }
  if (common.HasItalic() && !(source(own.HasItalic()).GetItalic() == common.GetItalic())) {
    common.ClearItalic();
  }
  if (common.HasStrikeout() &&
      !(source(own.HasStrikeout()).GetStrikeout() == common.GetStrikeout())) {
    common.ClearStrikeout();
  }
  if (common.HasUnderline() &&
      !(source(own.HasUnderline()).GetUnderline() == common.GetUnderline())) {
    common.ClearUnderline();
  }
  if (common.HasColor() && !SameColor(source(own.HasColor()).GetColor(), common.GetColor())) {
    common.ClearColor();
  }
  if (common.HasBackgroundColor() &&
      !SameColor(source(own.HasBackgroundColor()).GetBackgroundColor(),
                 common.GetBackgroundColor())) {
    common.ClearBackgroundColor();
  }
}

// Without program options the tree pane's formatting is built from the empty formatting, so
// callers get a result to compare with in both cases.
CharacterFormattingPtr TreePaneDefaults() {
  const Options* options = GetOptions();
  return BuildTreePaneCharacterFormatting(options != nullptr ? options->GetTreePaneFormatting()
                                                             : *GetEmptyCharacterFormatting());
}

// The selected note ids of a row walk, one clone at a time.
class SelectedNoteIdEnumerator : public NoteIdEnumerator {
 public:
  // Takes over the walk, which therefore lives as long as the enumerator.
  explicit SelectedNoteIdEnumerator(std::unique_ptr<NodeIterator> walk) : walk_(std::move(walk)) {}
  // The enumerator is handed out as a raw pointer made with new, so this call is how its holder
  // frees it. The pointer must not be used afterwards.
  void Destroy() override { delete this; }
  bool MoveNext() override {
    // Rows without a note, such as group rows, have a null id and are stepped over here, so one
    // call may advance several rows. At the end of the walk current_ keeps the last id found.
    for (;;) {
      TreeListNode* node = started_ ? walk_->Next() : walk_->First();
      started_ = true;
      if (node == nullptr) return false;
      const KestrinCore::Uuid* id = GetNodeNoteId(node);
      if (id->IsNull()) continue;
      // The id is copied into the enumerator. GetCurrent returns a pointer to this copy, so the
      // value behind it changes with the next successful MoveNext; a caller that wants to keep it
      // must copy it.
      current_ = *id;
      return true;
    }
  }
  const KestrinCore::Uuid* GetCurrent() override { return &current_.Get(); }

 private:
  std::unique_ptr<NodeIterator> walk_;
  AutoUuid current_;
  bool started_ = false;
};

// A scope other than kSelectedBranches is treated as the selected rows alone.
NodeIteratorKind WalkKindOfScope(int scope) {
  return scope == NoteSelectionScope::kSelectedBranches ? NodeIteratorKind::kSelectedBranches
                                                        : NodeIteratorKind::kSelectedNodes;
}

}  // namespace

NoteListImpl::NoteListImpl(ViewFrameCore* frame, TreeList* tree, View* view, NoteListKind kind)
    : frame_(frame), view_(view), tree_(tree), kind_(kind) {}

NoteListImpl::~NoteListImpl() = default;

KestrinCore::EntityManager* NoteListImpl::Manager() const { return frame_->GetEntityManager(); }

// A row that is no note, or a frame without an entity manager, gives a facade around a null note.
// Callers that must tell the difference test GetNote() for null.
NoteFacade NoteListImpl::RowNote(const TreeListNode* node) const {
  KestrinCore::EntityManager* manager = Manager();
  if (!IsNoteNode(node) || manager == nullptr) return NoteFacade(nullptr, manager);
  return NoteFacade::FromNoteId(*manager, *GetNodeNoteId(node));
}

// False means that the bucket has no such command. The lookup comes before the connection check,
// so an unknown id doesn't trigger that check. When the check reports a closed notebook the answer
// is still true: the command counts as handled although it has not run.
bool NoteListImpl::Execute(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  if (command == nullptr) return false;
  if (frame_->CheckNotebookConnection()) return true;
  command->Execute(id, args);
  return true;
}

CommandState NoteListImpl::GetState(const std::string& id, CommandArgs* args) {
  Command* command = bucket_.Find(id);
  return command != nullptr ? MakeCommandState(*command, args) : DefaultCommandState();
}

bool NoteListImpl::HasFocus() {
  if (!IsActive()) return false;
  QAbstractItemView* view = nullptr;
  // While an in-place editor is open the form's focus widget may be the editor instead of the item
  // view, so the comparison below would miss it. An open editor therefore counts as focus.
  if (FindEditor(&view) != nullptr) return true;
  QWidget* form = frame_->GetParentForm();
  const auto* focused =
      form != nullptr ? qobject_cast<QAbstractItemView*>(form->focusWidget()) : nullptr;
  // The form can hold several item views; the one that matters is the one whose model is this
  // tree.
  return focused != nullptr && focused->model() == tree_;
}

void NoteListImpl::Activate() { frame_->ActivateList(kind_); }

bool NoteListImpl::IsActive() { return frame_->GetActiveListKind() == kind_; }

bool NoteListImpl::IsOutline() { return kind_ == NoteListKind::kOutline; }

bool NoteListImpl::IsFlatList() { return kind_ == NoteListKind::kFlatList; }

bool NoteListImpl::IsEmpty() { return !TreeHasNoteNodes(*tree_); }

// Judges by the first row: if it is a group, all top-level rows are taken for groups, else none.
// This relies on the top level not mixing groups with notes.
int NoteListImpl::GetGroupCount() const {
  const TreeListNode* first = tree_->GetFirstNode();
  return first != nullptr && IsGroupNode(first) ? tree_->GetTopCount() : 0;
}

// All rows of all levels less the group rows: 3 groups with 10 notes below them make 13 rows and
// give 10.
int NoteListImpl::GetNoteCount() {
  if (tree_->GetTopCount() == 0) return 0;
  return tree_->GetWholeCount() - GetGroupCount();
}

// Counts shown rows, groups included, and then takes the groups off. If one of 3 groups is
// collapsed over 4 of 10 notes, 9 rows are shown and the result is 6.
int NoteListImpl::GetVisibleNoteCount() {
  int visible = 0;
  tree_->ForEachReadRow(
      [&visible](const TreeListNode* node) { visible += IsRowShown(node) ? 1 : 0; });
  return visible - GetGroupCount();
}

// The first selected row decides most cases. If it is a top-level row without a note, such as a
// group, the answer is false even when notes follow in the selection; the rest is searched when
// the first is a deeper row without a note.
bool NoteListImpl::HasSelectedNotes() {
  const std::vector<TreeListNode*>& selection = tree_->GetSelections();
  if (selection.empty()) return false;
  if (IsNoteNode(selection.front())) return true;
  if (selection.front()->GetLevel() == 0) return false;
  for (size_t i = 1; i < selection.size(); ++i) {
    if (IsNoteNode(selection[i])) return true;
  }
  return false;
}

bool NoteListImpl::IsFocusedNodeSelected() { return Kestrin::IsFocusedNodeSelected(*tree_); }

int NoteListImpl::GetSelectionCount() { return tree_->GetSelectionCount(); }

bool NoteListImpl::IsSingleNoteSelected() {
  return tree_->GetSelectionCount() == 1 && IsNoteNode(tree_->GetSelection(0));
}

bool NoteListImpl::IsSingleSelectionFocused() {
  return tree_->GetSelectionCount() == 1 && Kestrin::IsFocusedNodeSelected(*tree_);
}

bool NoteListImpl::IsSingleFocusedNote() {
  return IsSingleSelectionFocused() && IsNoteNode(tree_->GetFocusedNode());
}

bool NoteListImpl::HasVisibleSingleSelection() {
  return tree_->GetSelectionCount() == 1 && IsRowShown(tree_->GetSelection(0));
}

// Returns the null id unless exactly one row is selected. A single selected row that is no note
// also yields a null id, so callers can test IsNull alone.
const KestrinCore::Uuid& NoteListImpl::GetSelectedNoteId() {
  if (tree_->GetSelectionCount() != 1) return *GetNullUuid();
  return *GetNodeNoteId(tree_->GetSelection(0));
}

QString NoteListImpl::GetSelectedNoteTitle() {
  if (!IsSingleNoteSelected()) return QString();
  return RowNote(tree_->GetSelection(0)).GetTitle();
}

// Asks the note's lock and the user's rights at each call and doesn't use the kept editability.
bool NoteListImpl::CanEditSelectedNote() {
  if (!IsSingleNoteSelected() || !view_->CanModify()) return false;
  const NoteFacade note = RowNote(tree_->GetSelection(0));
  return IsNoteEditableByCurrentUser(note) && !note.IsLocked();
}

bool NoteListImpl::AreSelectedNotesEditable() {
  return GetSelectionEditability() == EditabilityStatus::Editable;
}

// The first obstacle in walk order decides the answer, so a selection with both a locked and a
// read-only note reports whichever comes first. The rows come from the tree the frame currently
// shows, with this list's own tree as the fallback.
EditabilityStatus NoteListImpl::GetSelectionEditability() {
  if (!view_->CanModify() || !HasSelectedNotes()) return EditabilityStatus::ReadOnly;
  TreeList* shown = frame_->GetCurrentNoteTree();
  const std::unique_ptr<NodeIterator> walk =
      CreateNodeIterator(shown != nullptr ? shown : tree_, NodeIteratorKind::kSelectedNodes);
  for (TreeListNode* node = walk->First(); node != nullptr; node = walk->Next()) {
    const NoteFacade note = RowNote(node);
    // Group rows may be selected along with notes and have nothing to lock.
    if (note.GetNote() == nullptr) continue;
    // Asked before the user's rights, so a locked note reports Locked even where the user couldn't
    // edit it anyway.
    if (note.IsLocked()) return EditabilityStatus::Locked;
    if (!IsNoteEditableByCurrentUser(note)) return EditabilityStatus::ReadOnly;
  }
  return EditabilityStatus::Editable;
}

bool NoteListImpl::AreSelectedNotesEditableCached() {
  return GetCachedSelectionEditability() == EditabilityStatus::Editable;
}

EditabilityStatus NoteListImpl::GetCachedSelectionEditability() {
  // These two conditions are tested before the kept status, so a view that turns read-only or an
  // emptied selection takes effect at once and not after the lifetime.
  if (!view_->CanModify() || !HasSelectedNotes()) return EditabilityStatus::ReadOnly;
  const KestrinCore::Nullable<EditabilityStatus> kept = editability_.Get();
  // The selection is compared row by row and in order, so the same rows selected in another order
  // are asked afresh. The stored row pointers are compared and not followed.
  if (!kept.IsNull() && editabilitySelection_ == tree_->GetSelections()) return kept.GetValue();
  const EditabilityStatus status = GetSelectionEditability();
  editability_.Set(status);
  editabilitySelection_ = tree_->GetSelections();
  return status;
}

bool NoteListImpl::MayChangeSelectedNotes() {
  return view_->CanModify() && GetSelectionEditability() == EditabilityStatus::Editable;
}

bool NoteListImpl::IsNoteSelected(const KestrinCore::Uuid& noteId) {
  const TreeListNode* node = FindNodeForNote(*tree_, noteId);
  return node != nullptr && node->IsSelected();
}

// The caller owns the result and must end it with Destroy.
NoteIdEnumerator* NoteListImpl::CreateSelectedNoteEnumerator(int scope) {
  return new SelectedNoteIdEnumerator(CreateNodeIterator(tree_, WalkKindOfScope(scope)));
}

std::vector<AutoUuid> NoteListImpl::GetSelectedNoteIds(int scope) {
  std::vector<AutoUuid> ids;
  const std::unique_ptr<NodeIterator> walk = CreateNodeIterator(tree_, WalkKindOfScope(scope));
  for (TreeListNode* node = walk->First(); node != nullptr; node = walk->Next()) {
    const KestrinCore::Uuid* id = GetNodeNoteId(node);
    if (!id->IsNull()) ids.emplace_back(*id);
  }
  return ids;
}

// The sibling count includes the row itself. The second of three visible top-level notes without
// children gives level 0, index 1, 3 siblings and 0 children.
NotePositionInfo NoteListImpl::GetSelectedNotePosition() {
  if (!IsSingleNoteSelected()) return NotePositionInfo();
  const TreeListNode* node = tree_->GetSelection(0);
  return NotePositionInfo(node->GetLevel(), VisibleIndex(node),
                          CountVisibleChildren(node->GetParent()), CountVisibleChildren(node));
}

AutoUuid NoteListImpl::GetTopVisibleNoteId() {
  const TreeListNode* top = frame_->GetTopVisibleNode(tree_);
  return IsNoteNode(top) ? AutoUuid(*GetNodeNoteId(top)) : AutoUuid();
}

// An unassigned result has several causes: an unknown attribute, no selected notes, differing
// values, or a first value that is itself unassigned.
Variant NoteListImpl::GetCommonValue(const KestrinCore::Uuid& attributeId) {
  KestrinCore::EntityManager* manager = Manager();
  const KestrinCore::Attribute* attribute =
      manager != nullptr ? manager->GetAttributeRepository()->Find(attributeId) : nullptr;
  if (attribute == nullptr || !HasSelectedNotes()) return Variant();
  const AttributeFacade facade(attribute);
  Variant common;
  int compared = 0;
  for (const TreeListNode* node : tree_->GetSelections()) {
    if (!IsNoteNode(node)) continue;
    // The count is tested before the next comparison and must exceed the limit, so 1001 notes are
    // compared before a read-only attribute stops. Editable attributes compare the whole
    // selection, however long.
    if (compared > kCommonValueCompareLimit && !attribute->IsEditable()) break;
    const Variant value = NoteValueToVariant(RowNote(node), facade);
    if (compared == 0) {
      // The first note's value is stored without a comparison; comparing it with the still
      // unassigned common value would end the search at once.
      common = value;
    } else if (!(value == common)) {
      return Variant();
    }
    ++compared;
  }
  return common;
}

// A note also counts as having the attribute when its template note has a value for it. Selected
// rows without a note are passed over.
bool NoteListImpl::AllSelectedNotesHaveAttribute(const KestrinCore::Uuid& attributeId) {
  if (!HasSelectedNotes()) return false;
  for (const TreeListNode* node : tree_->GetSelections()) {
    const NoteFacade note = RowNote(node);
    if (note.GetNote() == nullptr || note.ContainsValue(attributeId)) continue;
    KestrinCore::Note* templateNote = GetTemplateNote(note);
    if (templateNote == nullptr ||
        !NoteFacade(templateNote, Manager()).ContainsValue(attributeId)) {
      return false;
    }
  }
  return true;
}

// The null id means that no row is left to move to, for example when all notes are selected.
AutoUuid NoteListImpl::GetNoteIdAfterRemoval() {
  const TreeListNode* chosen = MainNodeChooser(*tree_).Choose();
  return chosen != nullptr ? AutoUuid(*GetNodeNoteId(chosen)) : AutoUuid();
}

void NoteListImpl::GetCommonCharacterFormatting(KestrinCore::CharacterFormatting& formatting) {
  const std::unique_ptr<NodeIterator> walk =
      CreateNodeIterator(tree_, NodeIteratorKind::kSelectionList);
  TreeListNode* node = walk->First();
  // Without a selected row there is nothing in common, so values the caller passed in are cleared
  // too.
  if (node == nullptr) {
    formatting.ClearAll();
    return;
  }
  // The defaults stay in use for the whole walk: they complete the first note's formatting here
  // and stand in for what later notes don't set themselves.
  const CharacterFormattingPtr defaults = TreePaneDefaults();
  FillMissingCharacterFormatting(defaults.get(), &formatting);
  const NoteFacade first = RowNote(node);
  if (Manager() != nullptr) {
    const CharacterFormattingPtr shown =
        GetNoteCharacterFormatting(*Manager(), first.GetNote(), true);
    // Laid over the defaults, so the first note's settings win. From here on the loop only removes
    // properties on which a later note differs.
    ApplyCharacterFormattingToAnother(shown.get(), &formatting);
  }
  for (node = walk->Next(); node != nullptr; node = walk->Next()) {
    KeepCommonFormatting(formatting, RowNote(node).GetFormatting(), *defaults);
  }
}

// The permission check covers the whole selection before the first write, so a locked note among
// the selected ones leaves the others unchanged as well.
void NoteListImpl::ApplyCharacterFormatting(const KestrinCore::CharacterFormatting& formatting) {
  if (!formatting.HasAnyFormatting() || !MayChangeSelectedNotes()) return;
  const std::unique_ptr<NodeIterator> walk =
      CreateNodeIterator(tree_, NodeIteratorKind::kSelectionList);
  for (TreeListNode* node = walk->First(); node != nullptr; node = walk->Next()) {
    RowNote(node).ApplyCharacterFormatting(formatting);
  }
}

// On entry formatting names the properties wanted; on return it holds those of them on which the
// selection agrees, with their values.
void NoteListImpl::GetFontFormatting(FontFormatting& formatting) {
  const CharacterFormattingPtr common(CreateCharacterFormatting());
  GetCommonCharacterFormatting(*common);
  FontFormatting all;
  ToFontFormatting(*common, all);
  // Only what was asked for, and only where the selected notes agree.
  for (int32_t p = 1; p <= 11; ++p) {
    const auto property = static_cast<FontProperty>(p);
    if (!all.HasProperty(property)) formatting.RemoveProperty(property);
  }
  formatting.CopyRequestedFrom(all);
}

// Looks at the notes' own formatting and not at the defaults, so a note that merely appears in
// this colour through the defaults doesn't count. One note without its own colour makes the answer
// false, as does an empty selection.
bool NoteListImpl::IsCurrentColor(Color color) {
  if (color.IsNone()) return false;
  const std::unique_ptr<NodeIterator> walk =
      CreateNodeIterator(tree_, NodeIteratorKind::kSelectionList);
  TreeListNode* node = walk->First();
  if (node == nullptr) return false;
  for (; node != nullptr; node = walk->Next()) {
    FontFormatting own;
    ToFontFormatting(RowNote(node).GetFormatting(), own);
    if (!own.HasProperty(FontProperty::Color) || !(own.GetColor() == color)) return false;
  }
  return true;
}

bool NoteListImpl::IsCurrentBackgroundColor(Color color) {
  if (color.IsNone()) return false;
  const std::unique_ptr<NodeIterator> walk =
      CreateNodeIterator(tree_, NodeIteratorKind::kSelectionList);
  TreeListNode* node = walk->First();
  if (node == nullptr) return false;
  for (; node != nullptr; node = walk->Next()) {
    FontFormatting own;
    ToFontFormatting(RowNote(node).GetFormatting(), own);
    if (!own.HasProperty(FontProperty::BackgroundColor) || !(own.GetBackgroundColor() == color)) {
      return false;
    }
  }
  return true;
}

void NoteListImpl::ApplyFontFormatting(const FontFormatting& formatting) {
  if (!formatting.HasAnyProperty() || !MayChangeSelectedNotes()) return;
  const std::unique_ptr<NodeIterator> walk =
      CreateNodeIterator(tree_, NodeIteratorKind::kSelectionList);
  for (TreeListNode* node = walk->First(); node != nullptr; node = walk->Next()) {
    RowNote(node).ApplyFontFormatting(formatting);
  }
}

bool NoteListImpl::SelectedNoteTitleContains(const QString& text) {
  const TreeListNode* node = GetSingleSelectedNode(*tree_);
  if (node == nullptr || !IsRowShown(node) || !IsNoteNode(node)) return false;
  return RowNote(node).GetTitle().contains(text, Qt::CaseInsensitive);
}

// Takes the first shown note whose title contains the text, ignoring case, and falls back to the
// first shown note when there is no match. An empty text is contained in any title and so also
// ends at the first shown note.
void NoteListImpl::SelectNoteByTitle(const QString& text) {
  TreeListNode* firstShown = nullptr;
  TreeListNode* match = nullptr;
  for (TreeListNode* node = tree_->GetFirstNode(); node != nullptr; node = node->GetNext()) {
    if (!IsNoteNode(node) || !IsRowShown(node)) continue;
    if (firstShown == nullptr) firstShown = node;
    if (RowNote(node).GetTitle().contains(text, Qt::CaseInsensitive)) {
      match = node;
      break;
    }
  }
  TreeListNode* chosen = match != nullptr ? match : firstShown;
  if (chosen != nullptr) SelectNodeAndShowNote(chosen, *frame_);
}

// A null id, an id without a row and a hidden row leave the current selection as it is.
void NoteListImpl::SelectNote(const KestrinCore::Uuid& noteId) {
  if (noteId.IsNull()) return;
  TreeListNode* node = FindNodeForNote(*tree_, noteId);
  if (node != nullptr && IsRowShown(node)) SelectNodeAndShowNote(node, *frame_);
}

void NoteListImpl::SelectNotes(const std::vector<AutoUuid>& noteIds) {
  // Done before the selection changes, while the note being edited is still the current one.
  frame_->SaveNote();
  TreeListNode* first = nullptr;
  tree_->BeginUpdate();
  tree_->ClearSelection();
  for (const AutoUuid& id : noteIds) {
    TreeListNode* node = FindNodeForNote(*tree_, id.Get());
    if (node == nullptr || !IsRowShown(node)) continue;
    node->SetSelected(true);
    // The focus goes to the first id in the caller's order that has a shown row, and not to the
    // topmost row.
    if (first == nullptr) {
      first = node;
      tree_->SetFocusedNode(node);
    }
  }
  tree_->EndUpdate();
  // If none of the ids has a shown row, the old selection is gone all the same and no note text is
  // scheduled.
  if (first == nullptr) return;
  frame_->MakeNodeVisible(first);
  frame_->ResetLastShownNote();
  frame_->ScheduleShowNoteText(0);
}

void NoteListImpl::Refresh() {
  if (kind_ == NoteListKind::kFlatList) {
    if (KestrinCore::Perspective* perspective = view_->GetActivePerspective()) {
      frame_->RebuildNoteList(*perspective, IsActive());
    } else {
      // Without an active perspective the list is not rebuilt here directly; the view is given its
      // default perspective instead.
      view_->SetActivePerspective(view_->GetDefaultPerspective());
    }
  } else {
    frame_->RebuildOutlineTree();
  }
  const ViewSession* session = view_->GetViewSession();
  // Rebuilding the rows doesn't apply the session's filter, so it is put back here. With an empty
  // filter text there is nothing to do.
  if (session != nullptr && !session->GetFilterText().isEmpty()) {
    ApplyFilter(session->GetFilterText());
  }
}

// The text decides just whether filtering is on; which notes pass is up to the frame's filter. An
// empty text shows all rows, and a text without a filter object hides them all.
void NoteListImpl::ApplyFilter(const QString& text) {
  NoteFilter* filter = frame_->GetNoteFilter();
  const auto passes = [filter](const TreeListNode* node) {
    return filter != nullptr && filter->FilterAccepts(*GetNodeNoteId(node));
  };
  tree_->BeginUpdate();
  if (text.isEmpty() || kind_ == NoteListKind::kFlatList) {
    for (TreeListNode* node = tree_->GetFirstNode(); node != nullptr; node = node->GetNext()) {
      node->SetVisible(text.isEmpty() || passes(node));
    }
  } else {
    // An outline needs two passes. All rows are hidden first, because a match makes its ancestors
    // visible and a later hiding step would undo that.
    for (TreeListNode* node = tree_->GetFirstNode(); node != nullptr; node = node->GetNext()) {
      node->SetVisible(false);
    }
    for (TreeListNode* node = tree_->GetFirstNode(); node != nullptr; node = node->GetNext()) {
      if (node->IsVisible() || !passes(node)) continue;
      node->SetVisible(true);
      // A match below a hidden parent would not be seen, so its ancestors are made visible even if
      // they don't pass themselves. Expansion is left alone: a match under a collapsed row still
      // isn't a shown row for IsRowShown.
      for (TreeListNode* up = node->GetParent(); up != nullptr && !up->IsRoot();
           up = up->GetParent()) {
        up->SetVisible(true);
      }
    }
  }
  tree_->EndUpdate();
}

QWidget* NoteListImpl::FindEditor(QAbstractItemView** found) const {
  // The tree knows its views: no search of the form's widgets, which command states ask often.
  TreeListView* view = tree_->GetEditingView();
  if (view == nullptr) return nullptr;
  *found = view;
  return view->GetEditor();
}

bool NoteListImpl::IsEditing() {
  QAbstractItemView* view = nullptr;
  return FindEditor(&view) != nullptr;
}

void NoteListImpl::EndEdit() {
  QAbstractItemView* view = nullptr;
  QWidget* editor = FindEditor(&view);
  if (editor == nullptr) return;
  // The value must be committed while the editor is still open, because closing gives the editor
  // up. Both calls go by name since these slots are protected in QAbstractItemView.
  QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
  QMetaObject::invokeMethod(
      view, "closeEditor", Q_ARG(QWidget*, editor),
      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

// Closes the editor without commitData, so the typed value doesn't reach the tree.
void NoteListImpl::CancelEdit() {
  QAbstractItemView* view = nullptr;
  QWidget* editor = FindEditor(&view);
  if (editor == nullptr) return;
  QMetaObject::invokeMethod(
      view, "closeEditor", Q_ARG(QWidget*, editor),
      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

}  // namespace Kestrin
