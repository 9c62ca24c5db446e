/*
 * Carries out the commands of the note list: formatting titles, the clipboard, deletion, comments,
 * dated notes, undo and redo, selection and tasks. RegisterNoteListCommands builds one object per
 * command, gives it the dialogs and files it under its identifier in the holder's bucket; from
 * then on the command is asked for its state through IsEnabled, IsChecked, GetCaption and
 * GetImageIndex and does its work in DoExecute. The shared base looks up the active list, tree and
 * entity manager from the view and frame at the time of the call, and its helpers return null or
 * an empty facade when one is missing. Some commands run others through the view: a comment
 * column's EditValue goes to EditComment, whose editor runs EditValue again after a tab.
 */
#include "panes/note_list_commands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>

#include "api/collections.h"
#include "api/entity_manager.h"
#include "api/formatting.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/revision_service.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/fixed_captions.h"
#include "base/fixed_names.h"
#include "base/formatting.h"
#include "base/step_times.h"
#include "base/ui_texts.h"
#include "commands/dialog_functions.h"
#include "commands/progress_indicators.h"
#include "commands/shared_main_core.h"
#include "commands/window.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "mainwindow/main_window.h"
#include "mainwindow/private_events.h"
#include "panes/note_list_columns.h"
#include "panes/note_list_inserters.h"
#include "panes/note_moves.h"
#include "panes/notes_clipboard.h"
#include "panes/notes_paste.h"
#include "panes/refresh_after_typing.h"
#include "panes/tree_builder.h"
#include "panes/tree_list_utilities.h"
#include "platform/date_time.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/current_user.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_list.h"
#include "sessions/note_tree_rows.h"
#include "sessions/outline_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/undo_service.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/view_utilities.h"
#include "widgets/clipboard_formats.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// Longest note title quoted in the delete question; ConfirmDelete shortens longer ones with
// TruncateText so that the message stays readable.
constexpr int kTitleLimitInQuestion = 48;
constexpr int kInsertCommentImage = 19;
constexpr int kEditCommentImage = 20;
constexpr int kUndoFocusedImage = 62;
constexpr int kUndoImage = 3;
// The rest of the keys after an Undo or Redo before the notebook's other views follow.
constexpr std::chrono::milliseconds kNotebookRefreshRest{150};
constexpr int kRedoFocusedImage = 63;
constexpr int kRedoImage = 4;
// Completed At among the built-in attributes.
constexpr int kCompletedAtIndex = 4;

// A runner, when set, takes the place of the dialog's own Execute and its answer is returned as
// the person's. Without one the dialog is shown.
bool RunDialog(const NoteDialogRunner& runner, TaskDialog& dialog) {
  if (runner) return runner(dialog);
  return dialog.Execute();
}

// The application object supplies the OK and Cancel dialog. Before it exists, or without it, a
// plain TaskDialog is returned, so callers can fill in either one alike.
TaskDialog MakeConfirmDialog() {
  TaskDialog dialog;
  if (theApp != nullptr) dialog = theApp->CreateOkCancelDialog();
  return dialog;
}

// Gives the arguments as the wanted type, or null when there are none, when they are empty or when
// they are of another type. Callers treat null as "no value given" and leave the notes alone, so a
// command run with the wrong arguments does nothing.
template <class Args>
const Args* ValueArgs(CommandArgs* args) {
  if (args == nullptr || args->IsEmpty()) return nullptr;
  return dynamic_cast<const Args*>(args);
}

}  // namespace

// Puts the editor right below the cell, left edges aligned, and turns it to the other side where
// it would leave the work area. With a cell at (100, 500) of 200 x 20, an editor of 300 x 150 and
// a work area of 350 x 600, it starts at (100, 520). 100 + 300 is more than 350, so x becomes 100
// + 200 - 300 = 0 and the right edges meet; 520 + 150 is more than 600, so y becomes 520 - 150 -
// 20 = 350 and it ends where the cell begins.
QPoint PlaceCommentEditor(const QRect& cell, const QSize& size, const QRect& workArea) {
  QPoint point = cell.bottomLeft() + QPoint(0, 1);
  // QRect::right() and bottom() name the last pixel inside the rectangle, so the edge itself is
  // one further. An editor that ends exactly on the edge still fits.
  if (workArea.right() + 1 < point.x() + size.width())
    point.setX(point.x() + cell.width() - size.width());
  if (workArea.bottom() + 1 < point.y() + size.height())
    point.setY(point.y() - size.height() - cell.height());
  return point;
}

namespace NoteListCommandImplementations {

// The outline session is taken from the view once, here, whereas the active list, tree and manager
// are asked for again at each use. A null view is accepted and leaves the session null.
InternalNoteListCommand::InternalNoteListCommand(View* view, ViewFrameCore* frame)
    : ViewCommand(view),
      frame_(frame),
      outlineSession_(view != nullptr ? view->GetOutlineSession() : nullptr) {}

// Asked of the view at each call, so a command registered once follows the view when another list
// becomes active. Null without a view, which the callers have to check.
NoteList* InternalNoteListCommand::GetActiveNoteList() const {
  return GetView() != nullptr ? GetView()->GetActiveNoteList() : nullptr;
}

TreeList* InternalNoteListCommand::GetActiveTreeList() const {
  return frame_ != nullptr ? frame_->GetCurrentNoteTree() : nullptr;
}

KestrinCore::EntityManager* InternalNoteListCommand::GetEntityManager() const {
  return frame_ != nullptr ? frame_->GetEntityManager() : nullptr;
}

// Returns a facade around no note when the list or the manager is missing. Callers therefore test
// GetNote() before they read or write through it.
NoteFacade InternalNoteListCommand::GetSelectedNoteFacade() const {
  NoteList* list = GetActiveNoteList();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (list == nullptr || manager == nullptr) return NoteFacade(nullptr, nullptr);
  return NoteFacade::FromNoteId(*manager, list->GetSelectedNoteId());
}

// The same contract as GetSelectedNoteFacade for a row of the tree: a null node, a row without a
// note id and the null id give a facade without a note, so loops over mixed rows can skip them
// with one test.
NoteFacade InternalNoteListCommand::GetNodeNote(const TreeListNode* node) const {
  KestrinCore::EntityManager* manager = GetEntityManager();
  const KestrinCore::Uuid* id = node != nullptr ? GetNodeNoteId(node) : nullptr;
  if (manager == nullptr || id == nullptr || id->IsNull()) return NoteFacade(nullptr, nullptr);
  return NoteFacade::FromNoteId(*manager, *id);
}

// Commands that act on one cell or one note use this. The selection has to be a single row that
// also has the focus, and that row has to show a note rather than something else.
bool InternalNoteListCommand::HasSingleFocusedNote() const {
  TreeList* tree = GetActiveTreeList();
  return tree != nullptr && IsSingleFocusedSelection(*tree) &&
         IsNoteNode(GetSingleSelectedNode(*tree));
}

// Flat lists are refused unless they belong to the templates section. Beyond that the view must
// allow changes and the selection must hold notes that can be edited.
bool InternalNoteListCommand::CanFormatSelection() const {
  NoteList* list = GetActiveNoteList();
  View* view = GetView();
  if (list == nullptr || view == nullptr) return false;
  if (list->IsFlatList() && !view->IsTemplatesSection()) return false;
  return view->CanModify() && list->HasSelectedNotes() && list->AreSelectedNotesEditable();
}

// The list perspective is refused because the new note needs a place in the outline. So is the
// case where the selected note is the one the outline session was opened on: a note inserted after
// it would lie outside the shown outline.
bool InternalNoteListCommand::CanInsertOutlineNote() const {
  View* view = GetView();
  NoteList* list = GetActiveNoteList();
  if (view == nullptr || list == nullptr || view->IsListPerspectiveActive()) return false;
  if (!view->CanModify() || !IsViewEditable(view)) return false;
  if (outlineSession_ != nullptr && outlineSession_->HasNoteId() &&
      UuidEquals(outlineSession_->GetNoteId(), list->GetSelectedNoteId()))
    return false;
  return true;
}

// Asks the repository rather than the tree for child notes, so children that the list doesn't show
// as rows count too. That matters in the list perspective, where Cut and Delete refuse such notes.
// The first note with a child ends the search.
bool InternalNoteListCommand::SelectionHasNotesWithChildren() const {
  TreeList* tree = GetActiveTreeList();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (tree == nullptr || manager == nullptr) return false;
  std::unique_ptr<NodeIterator> nodes =
      CreateNodeIterator(tree, NodeIteratorKind::kSelectedBranches);
  for (TreeListNode* node = nodes->First(); node != nullptr; node = nodes->Next())
    if (const KestrinCore::Uuid* id = GetNodeNoteId(node))
      if (manager->GetNoteRepository()->CountChildNotes(*id) > 0) return true;
  return false;
}

// The rows after a node that lie deeper than it are its descendants. For a node on level 1
// followed by rows on levels 2, 3, 2 and 1, the inner loop looks at the first three and stops at
// the fourth. One invisible row among them is enough for true.
bool InternalNoteListCommand::SelectionHasHiddenDescendants() const {
  TreeList* tree = GetActiveTreeList();
  if (tree == nullptr) return false;
  std::unique_ptr<NodeIterator> nodes =
      CreateNodeIterator(tree, NodeIteratorKind::kSelectedBranches);
  for (TreeListNode* node = nodes->First(); node != nullptr; node = nodes->Next())
    for (TreeListNode* below = node->GetNext();
         below != nullptr && below->GetLevel() > node->GetLevel(); below = below->GetNext())
      if (!below->IsVisible()) return true;
  return false;
}

// Compares the selected branches with the notes that the service reports as locked by users other
// than the current one. Both returned objects are owned here and freed by their DestroyingPtr.
bool InternalNoteListCommand::SelectionHasNotesEditedByOthers() const {
  TreeList* tree = GetActiveTreeList();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (tree == nullptr || manager == nullptr) return false;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableCollection<KestrinCore::Uuid*>> inUse(
      manager->GetNoteService()->GetNotesLockedByOtherUsers(GetCurrentUser()));
  // With no note in use elsewhere, the usual case for a single user, the walk over the selection
  // is spared.
  if (!inUse || inUse->IsEmpty()) return false;
  // Ids are kept as text because the enumerator yields pointers: a set of those would compare
  // addresses, and the same id held by a row would not be found.
  std::set<QString> ids;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> each(
      inUse->GetEnumerator());
  while (each->MoveNext())
    if (each->GetCurrent() != nullptr) ids.insert(UuidToUnicodeString(*each->GetCurrent()));
  std::unique_ptr<NodeIterator> nodes =
      CreateNodeIterator(tree, NodeIteratorKind::kSelectedBranches);
  for (TreeListNode* node = nodes->First(); node != nullptr; node = nodes->Next())
    if (const KestrinCore::Uuid* id = GetNodeNoteId(node))
      if (ids.count(UuidToUnicodeString(*id)) != 0) return true;
  return false;
}

// Looks at the lock the note itself reports, not at locks of other users. ConfirmDelete uses the
// answer for a footer and doesn't refuse the deletion.
bool InternalNoteListCommand::SelectionHasLockedNotes() const {
  TreeList* tree = GetActiveTreeList();
  if (tree == nullptr) return false;
  std::unique_ptr<NodeIterator> nodes =
      CreateNodeIterator(tree, NodeIteratorKind::kSelectedBranches);
  for (TreeListNode* node = nodes->First(); node != nullptr; node = nodes->Next()) {
    const NoteFacade note = GetNodeNote(node);
    if (note.GetNote() != nullptr && note.IsLocked()) return true;
  }
  return false;
}

// Asks before notes go, and returns true on consent. The wording depends on three things: one note
// or several, with or without subnotes, and whether the section is a system one, where the notes
// are deleted instead of moved to the trash. Three notes without subnotes in an ordinary section
// give the trash question with the count 3. Without a view, list or tree the answer is no.
bool InternalNoteListCommand::ConfirmDelete() const {
  View* view = GetView();
  NoteList* list = GetActiveNoteList();
  TreeList* tree = GetActiveTreeList();
  if (view == nullptr || list == nullptr || tree == nullptr) return false;
  const bool system = view->IsSystemSection();
  QString message;
  if (list->IsSingleNoteSelected()) {
    const QString name = TruncateText(GetSelectedNoteFacade().GetTitle(), kTitleLimitInQuestion);
    TreeListNode* node = GetSingleSelectedNode(*tree);
    const bool subnotes = node != nullptr && node->HasChildren();
    const ResStringRec& question =
        subnotes ? (system ? Reconst::DeleteNoteWithSubnotesQuestion
                           : Reconst::TrashNoteWithSubnotesQuestion)
                 : (system ? Reconst::DeleteItemQuestion : Reconst::TrashNoteQuestion);
    // The title goes in by plain replacement, which doesn't look again at the text it has put in,
    // so percent signs in a title appear as typed.
    message = LoadResString(question).replace(QStringLiteral("%s"), name);
  } else {
    const bool subnotes = SelectionHasNotesWithChildren();
    const long long count =
        static_cast<long long>(list->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes).size());
    const ResStringRec& question =
        system
            ? (subnotes ? Reconst::DeleteNotesWithSubnotesQuestion : Reconst::DeleteNotesQuestion)
            : (subnotes ? Reconst::TrashNotesWithSubnotesQuestion : Reconst::TrashNotesQuestion);
    message = FormatResStringWithCount(question, count);
  }
  TaskDialog dialog = MakeConfirmDialog();
  // In a system section the dialog warns and makes Cancel the default, so that a stray Enter
  // doesn't delete. Elsewhere the notes move to the trash and OK stays the default.
  dialog.SetIcon(system ? TaskDialog::Warning : TaskDialog::Information)
      .SetMessage(message)
      .SetOkCaption(LoadResString(system ? Reconst::DeleteNotesButtonCaption
                                         : Reconst::MoveToTrashButtonCaption))
      .SetCancelDefault(system ? 1 : 0);
  if (!system && SelectionHasLockedNotes())
    dialog.SetFooterIcon(TaskDialog::Warning)
        .SetFooterText(LoadResString(Reconst::SelectionWithLockedNotesCaption));
  return RunDialog(GetDialogs().question, dialog);
}

// The runner is optional. Null means that comments can't be edited in place, and EditComment and
// EditValue use this to disable themselves.
CommentEditor* InternalNoteListCommand::GetCommentEditor() const {
  return dialogs_.commentEditor ? dialogs_.commentEditor() : nullptr;
}

// Opens the comment editor at the given column's cell of the single selected row and hands it a
// callback. The callback stores the text and, after a tab, carries on the edit in the next visible
// column. Nothing happens without an editor, a tree or a single selected row.
void InternalNoteListCommand::ShowCommentEditor(TreeListColumn* column) {
  CommentEditor* editor = GetCommentEditor();
  TreeList* tree = GetActiveTreeList();
  if (editor == nullptr || tree == nullptr) return;
  TreeListNode* node = GetSingleSelectedNode(*tree);
  if (node == nullptr) return;
  // The focus goes to the column before the editor opens, because the callback starts from the
  // focused column when it looks for the next one.
  tree->SetFocusedColumn(column);
  QRect cell = GetNodeCellRect(node);
  if (TreeListView* view = tree->GetView()) {
    // The column's own rectangle replaces that of the whole row unless it is empty. It is in
    // viewport coordinates, while the editor is placed on the screen, hence the mapping;
    // moveTopLeft keeps the cell's size, which PlaceCommentEditor needs.
    const QRect columnRect = view->GetCellRect(node, column);
    if (!columnRect.isEmpty()) cell = columnRect;
    cell.moveTopLeft(view->viewport()->mapToGlobal(cell.topLeft()));
  }
  // The screen under the cell's middle counts, so on a second monitor the editor stays on that
  // one. A middle outside every screen falls back to the primary one, and without a screen a huge
  // area keeps the editor from being turned at ordinary coordinates.
  QScreen* screen = QGuiApplication::screenAt(cell.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect workArea =
      screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
  const QPoint point = PlaceCommentEditor(cell, editor->GetSize(), workArea);
  const NoteFacade note = GetSelectedNoteFacade();
  View* view = GetView();
  // The callback gets an id of its own instead of the facade, and finds the note again through it.
  // The edit thus reaches the note it began with even if the selection has moved meanwhile.
  // Without a note this is the null id.
  const AutoUuid noteId(note.GetNote() != nullptr ? note.GetId() : *GetNullUuid());
  editor->Show(point, note.GetNote() != nullptr ? note.GetComment() : QString(),
               [view, noteId](const QString& text, bool changed, bool tab) {
                 CoreSession* session = view->GetCoreSession();
                 KestrinCore::EntityManager* manager =
                     session != nullptr ? session->GetEntityManager() : nullptr;
                 // Unchanged text writes nothing and makes no undo step. The note is looked up
                 // anew, so one that has gone in the meantime is passed over.
                 if (changed && manager != nullptr) {
                   const NoteFacade edited = NoteFacade::FromNoteId(*manager, noteId.Get());
                   if (edited.GetNote() != nullptr) {
                     edited.SetComment(text);
                     // Clearing the text is recorded under DeleteComment and other changes under
                     // EditComment, so that the undo step carries the action the person saw.
                     FlushWithUndo(session,
                                   text.isEmpty() ? CommandIds::Note::DeleteComment
                                                  : CommandIds::Note::EditComment,
                                   QString());
                     if (FrameLists* frame = view->GetFrameCore())
                       if (TreeList* tree = frame->GetCurrentNoteTree()) tree->LayoutChanged();
                   }
                 }
                 if (!tab) return;
                 if (FrameLists* frame = view->GetFrameCore())
                   if (TreeList* tree = frame->GetCurrentNoteTree()) {
                     // The next visible column takes the edit.
                     const std::vector<TreeListColumn*> columns = tree->GetColumnsInPositionOrder();
                     // Finds the next visible column in display order. With the focus on A, B
                     // hidden and C visible, the loop steps to B, then to C, and stops there. Past
                     // the last column, or when the focused one isn't in the list, it reaches
                     // end() and the focus stays where it is.
                     auto at = std::find(columns.begin(), columns.end(), tree->GetFocusedColumn());
                     while (at != columns.end() && ++at != columns.end() && !(*at)->IsVisible()) {
                     }
                     if (at != columns.end()) tree->SetFocusedColumn(*at);
                   }
                 CommandArgs none;
                 // EditValue takes over for the newly focused column, and comes back to the
                 // comment editor if that is a comment column.
                 view->Execute(CommandIds::Misc::EditValue, &none);
               });
}

namespace {

// --- title formatting ---

class FormattingCommand : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  // The shared condition of the title formatting commands; FormatFontCommand adds one of its own.
  bool IsEnabled(CommandArgs*) override { return CanFormatSelection(); }

 protected:
  // The note list is itself the formatter of its selection. Null without an active list, so
  // callers check it before use.
  FontFormatter* Formatter() const { return GetActiveNoteList(); }
};

// The colour comes with the arguments. Without a colour the command is unchecked and applies
// nothing; with one it is checked when the selection already has that background.
class ApplyBackColorCommand final : public FormattingCommand {
 public:
  using FormattingCommand::FormattingCommand;
  bool IsChecked(CommandArgs* args) override {
    const auto* color = ValueArgs<ColorCommandArgs>(args);
    FontFormatter* formatter = Formatter();
    return color != nullptr && formatter != nullptr &&
           formatter->IsCurrentBackgroundColor(color->GetValue());
  }

 protected:
  void DoExecute(CommandArgs* args) override {
    if (const auto* color = ValueArgs<ColorCommandArgs>(args))
      if (FontFormatter* formatter = Formatter())
        SetFontBackgroundColor(*formatter, color->GetValue());
  }
};

// The text colour's counterpart of ApplyBackColorCommand, with the same treatment of missing
// arguments.
class ApplyFrontColorCommand final : public FormattingCommand {
 public:
  using FormattingCommand::FormattingCommand;
  bool IsChecked(CommandArgs* args) override {
    const auto* color = ValueArgs<ColorCommandArgs>(args);
    FontFormatter* formatter = Formatter();
    return color != nullptr && formatter != nullptr && formatter->IsCurrentColor(color->GetValue());
  }

 protected:
  void DoExecute(CommandArgs* args) override {
    if (const auto* color = ValueArgs<ColorCommandArgs>(args))
      if (FontFormatter* formatter = Formatter()) SetFontColor(*formatter, color->GetValue());
  }
};

// An empty name is ignored, so the titles keep their font.
class ApplyFontNameCommand final : public FormattingCommand {
 public:
  using FormattingCommand::FormattingCommand;

 protected:
  void DoExecute(CommandArgs* args) override {
    const auto* name = ValueArgs<StringCommandArgs>(args);
    if (name == nullptr || name->GetValue().isEmpty()) return;
    if (FontFormatter* formatter = Formatter()) SetFontName(*formatter, name->GetValue());
  }
};

// Sizes below 1 are ignored: 0 or -3 leaves the titles as they are.
class ApplyFontSizeCommand final : public FormattingCommand {
 public:
  using FormattingCommand::FormattingCommand;

 protected:
  void DoExecute(CommandArgs* args) override {
    const auto* size = ValueArgs<IntegerCommandArgs>(args);
    if (size == nullptr || size->GetValue() < 1) return;
    if (FontFormatter* formatter = Formatter()) SetFontSize(*formatter, size->GetValue());
  }
};

// Clears the formatting note by note through facades instead of through the list's formatter, and
// lays the tree out once at the end, since other fonts can change what the rows need.
class ClearFormattingCommand final : public FormattingCommand {
 public:
  using FormattingCommand::FormattingCommand;

 protected:
  void DoExecute(CommandArgs*) override {
    TreeList* tree = GetActiveTreeList();
    if (tree == nullptr) return;
    std::unique_ptr<NodeIterator> nodes =
        CreateNodeIterator(tree, NodeIteratorKind::kSelectionList);
    for (TreeListNode* node = nodes->First(); node != nullptr; node = nodes->Next()) {
      const NoteFacade note = GetNodeNote(node);
      if (note.GetNote() != nullptr) note.ClearFormatting();
    }
    tree->LayoutChanged();
  }
};

// Lets the person change a copy of the formatting the selected notes share and applies the
// difference, so that settings left untouched in the dialog are not written over notes that differ
// in them.
class FormatFontCommand final : public FormattingCommand {
 public:
  using FormattingCommand::FormattingCommand;
  // The dialog is optional; without a runner for it the command stays disabled.
  bool IsEnabled(CommandArgs* args) override {
    return static_cast<bool>(GetDialogs().formatting) && FormattingCommand::IsEnabled(args);
  }

 protected:
  void DoExecute(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    const CharacterFormattingDialogRunner& dialog = GetDialogs().formatting;
    if (list == nullptr || !dialog) return;
    const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> current(
        CreateCharacterFormatting());
    list->GetCommonCharacterFormatting(*current);
    // The dialog works on a clone, because the starting state is needed afterwards to tell what
    // was changed.
    const KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting> chosen(current->Clone());
    if (!dialog(*chosen)) return;
    // Takes out of the choice what the notes already had in common. If they shared bold and the
    // person added italic, italic is what remains to apply. Confirming without a change leaves no
    // formatting, and the notes are not touched.
    RemoveCommonCharacterFormatting(chosen.get(), current.get());
    if (chosen->HasAnyFormatting()) list->ApplyCharacterFormatting(*chosen);
  }
};

// Serves bold, italic, strikeout and underline; the style given at construction tells the four
// objects apart.
class ToggleStyleCommand final : public FormattingCommand {
 public:
  ToggleStyleCommand(View* view, ViewFrameCore* frame, FontStyle style)
      : FormattingCommand(view, frame), style_(style) {}
  bool IsChecked(CommandArgs*) override {
    FontFormatter* formatter = Formatter();
    return formatter != nullptr && IsFontStyleActive(*formatter, style_);
  }

 protected:
  void DoExecute(CommandArgs* args) override {
    // The new state is the opposite of what IsChecked reports for the selection now, so the
    // button's look and the effect of a press agree.
    if (FontFormatter* formatter = Formatter()) SetFontStyle(*formatter, style_, !IsChecked(args));
  }

 private:
  FontStyle style_;
};

// --- clipboard ---

class CopyCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  // Copying needs no right to change the view, unlike cutting. The templates section group is
  // excluded for both.
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    return list != nullptr && list->HasSelectedNotes() && !GetView()->IsInTemplatesSectionGroup();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    CopyNotesToClipboard(*GetFrameCore(), true);
    if (TreeList* tree = GetActiveTreeList()) tree->LayoutChanged();
  }
};

// Cutting leaves the notes where they are: it copies them and records their file, notebook,
// section and ids as the cut notes. PasteCommand later reads the section from that record to
// decide whether the notes may go into a list.
class CutCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    return GetView()->CanModify() && list != nullptr && list->HasSelectedNotes() &&
           !GetView()->IsInTemplatesSectionGroup();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    // In the list perspective notes with subnotes are refused with a message, before the clipboard
    // or the cut record is changed.
    if (GetView()->IsListPerspectiveActive() && SelectionHasNotesWithChildren()) {
      ShowNoteListInformation(*GetFrameCore(),
                              LoadResString(Reconst::ErrorCannotCutNotesWithChildren));
      return;
    }
    CopyNotesToClipboard(*GetFrameCore(), false);
    const NotesSelection selection = MakeActiveListSelection(*GetFrameCore());
    CutNotes cut;
    cut.fileName = selection.GetFileName();
    cut.notebookId = AutoUuid(selection.GetNotebookId());
    cut.sectionId = AutoUuid(GetView()->GetSectionId());
    // Ids are stored as text, so that they can be looked up by value in the set.
    for (const AutoUuid& id : selection.GetNoteIds())
      cut.noteIds.insert(UuidToUnicodeString(id.Get()));
    SetCutNotes(std::move(cut));
    if (TreeList* tree = GetActiveTreeList()) tree->LayoutChanged();
  }
};

class CopyValueCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  bool IsEnabled(CommandArgs*) override { return HasSingleFocusedNote(); }

 protected:
  void DoExecute(CommandArgs*) override {
    TreeList* tree = GetActiveTreeList();
    KestrinCore::EntityManager* manager = GetEntityManager();
    if (tree == nullptr || manager == nullptr) return;
    // Takes the text as the focused column shows it for the note. For a note without a value
    // there, the clipboard receives an empty text.
    const QString text =
        GetNodeColumnText(*manager, tree->GetFocusedColumn(), GetSingleSelectedNode(*tree));
    // A missing clipboard is reported by throwing the exception that stands for a busy one, which
    // leaves its handling to RetryClipboardAccess.
    RetryClipboardAccess([&] {
      QClipboard* clipboard = QGuiApplication::clipboard();
      if (clipboard == nullptr) throw ClipboardBusyException();
      clipboard->setText(text);
    });
  }
};

class PasteCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  bool NeedsTransaction() override { return false; }
  // The tests go from cheap to specific: the view must accept changes, the clipboard must hold
  // something to paste, there must be a place for it, and copied notes must suit the perspective.
  bool IsEnabled(CommandArgs*) override {
    View* view = GetView();
    NoteList* list = GetActiveNoteList();
    if (list == nullptr || !view->CanModify() || !IsViewEditable(view) ||
        view->IsDeletedNotesSection())
      return false;
    const QMimeData* data = CurrentClipboardData();
    if (data == nullptr) return false;
    const bool selection = data->hasFormat(NotesSelectionMimeType());
    // A notes selection passes at once. Other data is turned down when there is nothing in it to
    // paste or when it is a link.
    if (!selection &&
        (ClipboardHasNothingToPaste(data) || data->hasFormat(LinkClipboardFormatName.toString())))
      return false;
    // The single focused note marks the place for the paste. An empty list has no such note and
    // needs none.
    if (!HasSingleFocusedNote() && !list->IsEmpty()) return false;
    if (GetOutlineSession() != nullptr && GetOutlineSession()->HasNoteId() &&
        UuidEquals(GetOutlineSession()->GetNoteId(), list->GetSelectedNoteId()))
      return false;
    if (!selection || view->IsOutlinePerspectiveActive()) return true;
    // From here on it is notes going into a view outside the outline perspective. Copied notes
    // must come in the flat format; cut notes must come from the same section. Notes cut in
    // section A can be pasted in A's list, but not in B's.
    if (!data->hasFormat(NotesCutClipboardFormatName.toString()))
      return data->hasFormat(FlatNotesSelectionClipboardFormatName.toString());
    const CutNotes* cut = GetCutNotes();
    return cut != nullptr && UuidEquals(cut->sectionId.Get(), view->GetSectionId());
  }

 protected:
  void DoExecute(CommandArgs*) override { PasteNotesFromClipboard(*GetFrameCore()); }
};

// --- deletion and comments ---

class DeleteCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  // Deleted notes can be removed for good even where the view otherwise allows no changes, hence
  // the second way in.
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    return (GetView()->CanModify() || GetView()->IsDeletedNotesSection()) && list != nullptr &&
           list->HasSelectedNotes();
  }

 protected:
  // The reasons to refuse are checked in order and the first one found is shown; the person is
  // asked for consent once none applies. The checks come before the question, so that nobody
  // confirms a deletion that is then refused.
  void DoExecute(CommandArgs*) override {
    View* view = GetView();
    const ResStringRec* refusal = nullptr;
    if (view->IsListPerspectiveActive() && SelectionHasNotesWithChildren()) {
      refusal = &Reconst::ErrorCannotDeleteNotesWithChildren;
    } else if (view->IsOutlinePerspectiveActive() && SelectionHasHiddenDescendants()) {
      // Deleting a note takes its branch along. Rows that are not visible would go without the
      // person having seen them, so the outline refuses.
      refusal = &Reconst::ErrorCannotDeleteNotesWithInvisibleChildren;
    } else if (!view->IsSystemSection() && SelectionHasNotesEditedByOthers()) {
      refusal = &Reconst::ErrorCannotDeleteNotesEditedByOtherUsers;
    }
    if (refusal != nullptr) {
      ShowNoteListInformation(*GetFrameCore(), LoadResString(*refusal));
      return;
    }
    if (ConfirmDelete()) DeleteSelectedNotes(*GetFrameCore());
  }
};

class DeleteCommentCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    if (!GetView()->CanModify() || list == nullptr || list->IsEditing() || !HasSingleFocusedNote())
      return false;
    const NoteFacade note = GetSelectedNoteFacade();
    return note.GetNote() != nullptr && note.HasComment();
  }
  // The entry disappears instead of being greyed when there is no comment to delete.
  bool IsVisible(CommandArgs* args) override { return IsEnabled(args); }

 protected:
  void DoExecute(CommandArgs*) override {
    const NoteFacade note = GetSelectedNoteFacade();
    if (note.GetNote() != nullptr) note.SetComment(QString());
    if (TreeList* tree = GetActiveTreeList()) tree->LayoutChanged();
  }
};

class EditCommentCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  // Needs a comment editor even though DoExecute can end in the attributes pane, which doesn't use
  // it.
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    return GetCommentEditor() != nullptr && GetView()->CanModify() && list != nullptr &&
           list->IsSingleNoteSelected() && list->CanEditSelectedNote();
  }
  // Says "edit" for a single focused note that has a comment and "insert" otherwise, also while a
  // cell of the list is being edited or no list is active.
  QString GetCaption(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    const bool editing = list == nullptr || list->IsEditing();
    const NoteFacade note = GetSelectedNoteFacade();
    const bool hasComment =
        !editing && HasSingleFocusedNote() && note.GetNote() != nullptr && note.HasComment();
    return LoadResString(hasComment ? Reconst::EditCommentCaption : Reconst::InsertCommentCaption);
  }
  int GetImageIndex(CommandArgs*) override {
    const NoteFacade note = GetSelectedNoteFacade();
    return HasSingleFocusedNote() && note.GetNote() != nullptr && note.HasComment()
               ? kEditCommentImage
               : kInsertCommentImage;
  }

 protected:
  // Looks for a place to edit in this order: the focused column if it shows comments, a visible
  // Has Comment column, a visible Comment column, and last the main window's attributes pane. A
  // hidden column is passed over because it has no cell to place the editor at.
  void DoExecute(CommandArgs*) override {
    TreeList* tree = GetActiveTreeList();
    if (tree == nullptr) return;
    if (TreeListColumn* focused = tree->GetFocusedColumn())
      if (GetColumnKnownAttributeFacade(focused).IsCommentOrHasComment())
        return ShowCommentEditor(focused);
    TreeListColumn* column = FindColumnForAttribute(
        *tree, GetVirtualAttributeUuid(VirtualAttributeIndex::kHasComment).Get());
    if (column == nullptr || !column->IsVisible())
      column = FindColumnForAttribute(*tree,
                                      GetSystemAttributeUuid(SystemAttributeIndex::kComment).Get());
    if (column != nullptr && column->IsVisible()) return ShowCommentEditor(column);
    // The main window edits the comment in its attributes pane instead.
    QWidget* form = GetFrameCore()->GetParentForm();
    if (form == nullptr) return;
    const AutoUuid comment = GetSystemAttributeUuid(SystemAttributeIndex::kComment);
    // postEvent takes ownership of the event and delivers it later, so the event must come from
    // the heap and must not be deleted here.
    QCoreApplication::postEvent(form, new UuidEvent(EditAttributeInPaneEvent, comment.Get()));
  }
};

class EditValueCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  // The column decides the last test: comment columns depend on the separate comment editor,
  // others on an editor factory of their own. Without either the command stays disabled.
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    TreeList* tree = GetActiveTreeList();
    if (!GetView()->CanModify() || !HasSingleFocusedNote() || list == nullptr || tree == nullptr)
      return false;
    TreeListColumn* column = tree->GetFocusedColumn();
    if (list->IsEditing() || column == nullptr || !list->CanEditSelectedNote()) return false;
    const KnownAttributeFacade attribute = GetColumnKnownAttributeFacade(column);
    // The tag editor is not part of the note list yet: tag columns are left to the attributes pane.
    if (attribute.IsTagsOrHasTags()) return false;
    return attribute.IsCommentOrHasComment() ? GetCommentEditor() != nullptr
                                             : static_cast<bool>(column->GetEditorFactory());
  }

 protected:
  void DoExecute(CommandArgs*) override {
    TreeList* tree = GetActiveTreeList();
    if (tree == nullptr || tree->GetFocusedColumn() == nullptr) return;
    // Comment columns are passed on to the EditComment command, which finds the same focused
    // column again and opens the editor there.
    if (GetColumnKnownAttributeFacade(tree->GetFocusedColumn()).IsCommentOrHasComment()) {
      CommandArgs none;
      GetView()->Execute(CommandIds::Note::EditComment, &none);
      return;
    }
    ShowEditorSelectingAll(*tree);
  }
};

// --- inserted notes ---

class InsertDatedNoteCommand : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  // Excludes the templates section group on top of the outline conditions. InsertDateCommand lifts
  // this extra limit.
  bool IsEnabled(CommandArgs*) override {
    return CanInsertOutlineNote() && !GetView()->IsInTemplatesSectionGroup();
  }

 protected:
  // Fills in the title and returns true, or returns false to call the insertion off. DoExecute
  // does nothing before this answer, so a cancelled dialog leaves the filter as it was.
  virtual bool MakeTitle(QString& title) = 0;
  void DoExecute(CommandArgs*) override {
    QString title;
    if (!MakeTitle(title)) return;
    CommandArgs none;
    // The filter is cleared before the inserter is made, so that the new note goes into the
    // unfiltered list, where its title can't be hidden by the filter.
    GetView()->Execute(CommandIds::View::ClearFilterNotes, &none);
    std::unique_ptr<AbstractNoteListInserter> inserter = CreateNoteListInserter(GetFrameCore());
    inserter->InsertAndSelect(GetView()->GetNoteTemplateId().Get(), title,
                              NodeInsertPosition::After);
  }
};

// Unlike its siblings it is also offered in the templates section group.
class InsertDateCommand final : public InsertDatedNoteCommand {
 public:
  using InsertDatedNoteCommand::InsertDatedNoteCommand;
  bool IsEnabled(CommandArgs*) override { return CanInsertOutlineNote(); }

 protected:
  bool MakeTitle(QString& title) override {
    title = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    return true;
  }
};

class InsertTimeCommand final : public InsertDatedNoteCommand {
 public:
  using InsertDatedNoteCommand::InsertDatedNoteCommand;

 protected:
  bool MakeTitle(QString& title) override {
    title = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    return true;
  }
};

class InsertDateTimeCommand final : public InsertDatedNoteCommand {
 public:
  using InsertDatedNoteCommand::InsertDatedNoteCommand;

 protected:
  bool MakeTitle(QString& title) override {
    const Options* options = GetOptions();
    // Without options the format kind is 0.
    title = FormatDateTimeByKind(options != nullptr ? options->defaultDateTimeFormat : 0,
                                 DateTime::Now());
    return true;
  }
};

class InsertDateTimeDialogCommand final : public InsertDatedNoteCommand {
 public:
  using InsertDatedNoteCommand::InsertDatedNoteCommand;

 protected:
  // The dialog writes the title itself, and its result decides whether a note is inserted.
  bool MakeTitle(QString& title) override { return ShowDateAndTimeDialog(title); }
};

// --- undo and redo ---

class RevisionCommand : public InternalNoteListCommand {
 public:
  // One class for both directions: undo true steps back, false steps forward. The flag selects the
  // matching question, name, picture and action throughout.
  RevisionCommand(View* view, ViewFrameCore* frame, bool undo)
      : InternalNoteListCommand(view, frame), undo_(undo) {}
  // DoExecute opens its own transaction, after resetting the unit of work outside of one, so the
  // command must not already run inside another.
  bool NeedsTransaction() override { return false; }
  // The session is tested before its manager is used, and the notebook, not just this view, must
  // be editable, as a step can change notes shown elsewhere.
  bool IsEnabled(CommandArgs*) override {
    CoreSession* session = GetView()->GetCoreSession();
    if (session == nullptr || session->IsInvalid() || !GetView()->IsNotebookEditable())
      return false;
    KestrinCore::RevisionService* revisions = session->GetEntityManager()->GetRevisionService();
    return revisions != nullptr && (undo_ ? revisions->CanUndo() : revisions->CanRedo());
  }
  QString GetCaption(CommandArgs* args) override {
    const QString fallback = LoadResString(undo_ ? Reconst::UndoCaption : Reconst::RedoCaption);
    // A disabled command has no step to name. The early return also guards the session and service
    // below, which IsEnabled has just found to be there.
    if (!IsEnabled(args)) return fallback;
    KestrinCore::RevisionService* revisions =
        GetView()->GetCoreSession()->GetEntityManager()->GetRevisionService();
    const QString name =
        ToUnicodeString(undo_ ? &revisions->GetUndoActionName() : &revisions->GetRedoActionName());
    const QString info =
        ToUnicodeString(undo_ ? &revisions->GetUndoActionInfo() : &revisions->GetRedoActionInfo());
    // A revision keeps the command's identifier as its info and the caption as its name.
    return FormatUndoCaption(
        fallback, LoadResString(undo_ ? Reconst::UndoActionCaption : Reconst::RedoActionCaption),
        info, name);
  }
  int GetImageIndex(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    const bool focused = list != nullptr && list->HasFocus();
    if (undo_) return focused ? kUndoFocusedImage : kUndoImage;
    return focused ? kRedoFocusedImage : kRedoImage;
  }

 protected:
  // Runs the step in a fixed order: store waiting text, remember the rows, take the step in a
  // transaction, reload the list, select what came back, and then bring the editor and the other
  // views up to date. The later parts read from the notebook again, so they have to come after the
  // transaction is settled.
  void DoExecute(CommandArgs*) override {
    CoreSession* session = GetView()->GetCoreSession();
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    KestrinCore::RevisionService* revisions = manager->GetRevisionService();
    // Asked once more, since the steps may have changed after the command was last enabled.
    // Nothing has been touched yet at this point.
    if (!(undo_ ? revisions->CanUndo() : revisions->CanRedo())) return;
    // The step loads the shown note from the file: words the notebook refused must not wait in
    // the editor through it. Stored now, they are the newest step, which this press leaves
    // alone: the menu named another, and the person is not to lose words they were told wait.
    if (FrameEditor* frame = GetView()->GetFrameCore()) {
      // If the revision is 12 and no text was waiting, it is still 12 afterwards and the step goes
      // on. If storing made a new revision, the numbers differ and the press ends here; the next
      // press can take that revision back. A failed store ends it as well.
      const uint64_t step = revisions->GetCurrentRevision();
      if (!frame->StoreRefusedTextFirst(true) || revisions->GetCurrentRevision() != step) return;
    }
    TreeList* tree = GetActiveTreeList();
    // Notes which rows exist before the step, for comparison with the rebuilt list. Without a tree
    // there is nothing to compare and nothing gets selected later.
    const std::optional<MadeRowNotes> before =
        tree != nullptr ? std::optional<MadeRowNotes>(std::in_place, *tree) : std::nullopt;
    // Entities loaded earlier are dropped before the step and once more after it. The step changes
    // the stored rows underneath them, and the list's refresh would otherwise read the old values.
    ResetUnitOfWorkOutsideTransaction(manager);
    ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager);
    {
      // A long step shows its count and stops at a held Esc, leaving the notebook as it was.
      RevisionStepProgressIndicator progress(undo_);
      // False means that the step was not completed, and the transaction is abandoned. The code
      // below runs in both cases, so the list and editor are reloaded after an abandoned step too.
      if (undo_ ? revisions->UndoReporting(&progress) : revisions->RedoReporting(&progress)) {
        transaction.Commit();
        LogStep("undo: committed");
      } else {
        transaction.Abandon();
      }
    }
    ResetUnitOfWorkOutsideTransaction(manager);
    bool broughtBack = false;
    if (NoteList* list = GetActiveNoteList()) {
      // The list is rebuilt before the comparison, because AddedIn looks at its new rows. If the
      // list showed A and C and undoing a deletion brings B back, B is the one added and becomes
      // the selection.
      list->Refresh();
      LogStep("undo: the list rebuilt");
      // What the step brought back is what the person looks for next.
      if (before && tree == GetActiveTreeList())
        if (const std::vector<AutoUuid> back = before->AddedIn(*tree); !back.empty()) {
          list->SelectNotes(back);
          broughtBack = true;
        }
      LogStep("undo: the rows brought back selected");
    }
    // The rows came back from the file: the editor shows what the list selects now, nothing when
    // the shown note went with the step (an undone import or insertion), and the shown note as
    // the step left it (an undone rename or edit), since the refresh after keeps this list.
    FrameEditor* frame = GetView()->GetFrameCore();
    TreeList* shownList = GetActiveTreeList();
    QObject* shared = GetSharedMainForm();
    // Rows brought back are shown at once, as they were selected; so is the note where there is
    // no list that goes with the frame or no form to wait on.
    const bool showNow = broughtBack || shared == nullptr || shownList == nullptr;
    if (frame != nullptr) {
      // Makes the editor forget which note it showed, so that a note changed by the step is loaded
      // again although it is still the selected one.
      frame->ResetLastShownNote();
      if (showNow) frame->ScheduleShowNoteText(0);
    }
    if (shared != nullptr) {
      // The refresh brings the rest of the notebook's views and panes up; this list is current.
      if (GetActiveNoteList() != nullptr) GetView()->KeepListThroughNextRefresh();
      // The note is shown with the refresh: a key right after the step (Enter for a new note, a
      // move to another row) shows its own note and never waits for the page, the note's lock
      // and the panes to take up the one the step left selected.
      std::function<void()> showNote;
      // The QPointer turns null when the tree is destroyed. As the tree goes with the frame, it
      // also tells whether the plain frame pointer may still be used by the time the keys rest.
      if (frame != nullptr && !showNow)
        showNote = [list = QPointer<TreeList>(shownList), frame] {
          if (!list.isNull()) frame->ScheduleShowNoteText(0);
        };
      PostNotebookRefresh(shared, session->GetId(), std::move(showNote));
    }
    LogStep("undo: done");
  }

  // The shown note (where showNote is given) and the other views and panes of the notebook follow
  // once the keys typed into this list (or into what they open) rest, so that a key right after
  // the step never waits behind them; a click or a key elsewhere brings them up first.
  static void PostNotebookRefresh(QObject* shared, SessionId id, std::function<void()> showNote) {
    RefreshAfterTyping::Start(
        shared,
        [shared, id, showNote = std::move(showNote)] {
          // The note comes first and the wider refresh second, so the person sees the result of
          // the step before the slower work starts.
          if (showNote) {
            LogStep("undo: the note shown");
            showNote();
          }
          LogStep("undo: the notebook's refresh");
          // sendEvent delivers at once and doesn't take ownership, so the event can live on the
          // stack, unlike one given to postEvent.
          PrivateMessageEvent refresh(NotebookSessionEvent, id);
          QCoreApplication::sendEvent(shared, &refresh);
          LogStep("undo: the notebook's refresh done");
        },
        kNotebookRefreshRest);
  }

 private:
  bool undo_;
};

// --- selection, state and tasks ---

class SelectAllCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    return list != nullptr && !list->IsEmpty();
  }

 protected:
  // Selects the visible rows that share the current row's parent, not the whole tree: within a
  // branch its siblings are selected, and their subnotes are not. The current row is the single
  // selected one, else the first selected, else the first of the tree.
  void DoExecute(CommandArgs*) override {
    TreeList* tree = GetActiveTreeList();
    if (tree == nullptr) return;
    TreeListNode* current = GetSingleSelectedNode(*tree);
    if (current == nullptr) current = tree->GetFirstSelected();
    if (current == nullptr) current = tree->GetFirstNode();
    if (current == nullptr) return;
    std::vector<TreeListNode*> siblings;
    for (TreeListNode* node = current->GetParent()->GetFirstChild(); node != nullptr;
         node = node->GetNextSibling())
      if (node->IsVisible()) siblings.push_back(node);
    TreeListNode* focused = tree->GetFocusedNode();
    // The change is enclosed in one update, so the tree doesn't react to the cleared selection in
    // between. The focus is put back at the end, as clearing and selecting may have moved it.
    tree->BeginUpdate();
    tree->ClearSelection();
    SelectNodes(siblings);
    if (focused != nullptr) tree->SetFocusedNode(focused);
    tree->EndUpdate();
  }
};

// The main window's state menu, opened below the current row's pictures; the keyboard and the
// right click on a row's picture both come here.
class StateIconMenuCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  // Uses the cached editability of the selection, so that asking for the command's state doesn't
  // examine the notes again.
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    return GetView()->CanModify() && list != nullptr && list->HasSelectedNotes() &&
           list->GetCachedSelectionEditability() == EditabilityStatus::Editable;
  }

 protected:
  void DoExecute(CommandArgs*) override {
    TreeList* tree = GetActiveTreeList();
    // The menu belongs to the main window and is found by its name. In another kind of form the
    // cast gives null and the command does nothing.
    auto* window = dynamic_cast<TMain*>(GetFrameCore()->GetParentForm());
    QMenu* menu = window != nullptr ? window->FindMenu(QStringLiteral("StatePopupMenu")) : nullptr;
    TreeListView* shown = tree != nullptr ? tree->GetView() : nullptr;
    if (menu == nullptr || shown == nullptr) return;
    TreeListNode* node = GetSingleSelectedNode(*tree);
    if (node == nullptr) node = tree->GetFocusedNode();
    if (node == nullptr) return;
    // The focus moves to the row the menu opens at, so that row and menu belong together. With
    // several rows selected, the focused one is used.
    if (tree->GetFocusedNode() != node) tree->SetFocusedNode(node);
    // The first column's cell starts at the row's pictures, where the menu's corner goes.
    const QRect cell = shown->GetCellRect(node);
    // popup returns at once, without waiting for a choice; the menu's own entries carry out what
    // is picked.
    menu->popup(shown->viewport()->mapToGlobal(cell.bottomLeft()));
  }
};

// Switches a task between done and open. Notes that are neither completed nor a task stay as they
// are.
class ToggleTaskCommand final : public InternalNoteListCommand {
 public:
  using InternalNoteListCommand::InternalNoteListCommand;
  bool IsEnabled(CommandArgs*) override {
    NoteList* list = GetActiveNoteList();
    return HasSingleFocusedNote() && list != nullptr && list->CanEditSelectedNote();
  }

 protected:
  void DoExecute(CommandArgs*) override {
    const NoteFacade note = GetSelectedNoteFacade();
    if (note.GetNote() == nullptr) return;
    // A completed note is reopened by removing Completed At, and gets a start of now if it had
    // none, so that it remains a started task. An open task is completed with the present time.
    // Pressing twice on a task without a start therefore leaves it open and started.
    if (note.HasCompletedAt()) {
      note.RemoveValue(GetSystemAttributeUuid(kCompletedAtIndex).Get());
      if (!note.HasStartedAt()) note.SetStartedAt(DateTime::Now());
    } else if (note.IsTask()) {
      note.SetCompletedAt(DateTime::Now());
    } else {
      return;
    }
    // The undo step is named after the note, so the Undo caption can tell which task was switched.
    if (CoreSession* session = GetView()->GetCoreSession())
      if (UndoService* undo = session->GetUndoService()) undo->SetActionName(note.GetTitle());
    if (TreeList* tree = GetActiveTreeList()) tree->LayoutChanged();
  }
};

// Builds the commands whose constructor takes just the view and the frame. ToggleStyleCommand and
// RevisionCommand need a third argument and are made directly.
template <class T>
std::unique_ptr<Command> Make(View* view, ViewFrameCore* frame) {
  return std::make_unique<T>(view, frame);
}

}  // namespace
}  // namespace NoteListCommandImplementations

// The order is part of the contract: RegisterNoteListCommands pairs these identifiers with its
// commands by position. An identifier added, removed or moved here needs the same change there.
// The vector is built on the first call and shared afterwards.
const std::vector<std::string>& GetNoteListCommandIds() {
  static const std::vector<std::string> ids = {CommandIds::Formatting::ApplyBackColor,
                                               CommandIds::Formatting::ApplyFontName,
                                               CommandIds::Formatting::ApplyFontSize,
                                               CommandIds::Formatting::ApplyFrontColor,
                                               CommandIds::Formatting::Clear,
                                               CommandIds::Common::Copy,
                                               CommandIds::Misc::CopyValue,
                                               CommandIds::Common::Cut,
                                               CommandIds::Common::Delete,
                                               CommandIds::Note::DeleteComment,
                                               CommandIds::Note::EditComment,
                                               CommandIds::Misc::EditValue,
                                               CommandIds::Formatting::FormatFont,
                                               CommandIds::Insert::Date,
                                               CommandIds::Insert::DateTime,
                                               CommandIds::Insert::DateTimeDialog,
                                               CommandIds::Insert::Time,
                                               CommandIds::Common::Paste,
                                               CommandIds::Common::Redo,
                                               CommandIds::Common::SelectAll,
                                               CommandIds::Note::StateIconMenu,
                                               CommandIds::Formatting::ToggleBold,
                                               CommandIds::Formatting::ToggleItalic,
                                               CommandIds::Formatting::ToggleStrikeout,
                                               CommandIds::Note::ToggleTask,
                                               CommandIds::Formatting::ToggleUnderline,
                                               CommandIds::Common::Undo};
  return ids;
}

// Creates the commands in the order of GetNoteListCommandIds, gives them the dialogs and moves
// them into the holder's bucket. The commands keep plain pointers to the frame and its view, so
// both have to outlive them.
void RegisterNoteListCommands(ViewFrameCore& frame, NoteList& /*list*/, CommandBucketHolder& holder,
                              const NoteListDialogs& dialogs) {
  using namespace NoteListCommandImplementations;
  View* view = frame.GetView();
  ViewFrameCore* core = &frame;
  auto style = [&](FontStyle s) { return std::make_unique<ToggleStyleCommand>(view, core, s); };
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(Make<ApplyBackColorCommand>(view, core));
  commands.push_back(Make<ApplyFontNameCommand>(view, core));
  commands.push_back(Make<ApplyFontSizeCommand>(view, core));
  commands.push_back(Make<ApplyFrontColorCommand>(view, core));
  commands.push_back(Make<ClearFormattingCommand>(view, core));
  commands.push_back(Make<CopyCommand>(view, core));
  commands.push_back(Make<CopyValueCommand>(view, core));
  commands.push_back(Make<CutCommand>(view, core));
  commands.push_back(Make<DeleteCommand>(view, core));
  commands.push_back(Make<DeleteCommentCommand>(view, core));
  commands.push_back(Make<EditCommentCommand>(view, core));
  commands.push_back(Make<EditValueCommand>(view, core));
  commands.push_back(Make<FormatFontCommand>(view, core));
  commands.push_back(Make<InsertDateCommand>(view, core));
  commands.push_back(Make<InsertDateTimeCommand>(view, core));
  commands.push_back(Make<InsertDateTimeDialogCommand>(view, core));
  commands.push_back(Make<InsertTimeCommand>(view, core));
  commands.push_back(Make<PasteCommand>(view, core));
  // False makes this one Redo, at the position of Common::Redo; Undo is the last entry, made with
  // true.
  commands.push_back(std::make_unique<RevisionCommand>(view, core, false));
  commands.push_back(Make<SelectAllCommand>(view, core));
  commands.push_back(Make<StateIconMenuCommand>(view, core));
  commands.push_back(style(FontStyle::Bold));
  commands.push_back(style(FontStyle::Italic));
  commands.push_back(style(FontStyle::Strikeout));
  commands.push_back(Make<ToggleTaskCommand>(view, core));
  commands.push_back(style(FontStyle::Underline));
  commands.push_back(std::make_unique<RevisionCommand>(view, core, true));
  // The dialogs are set after construction, so the constructors don't have to pass them on. This
  // has to happen before the commands are moved into the bucket below, which leaves the vector's
  // pointers empty.
  for (const std::unique_ptr<Command>& command : commands)
    if (auto* own = dynamic_cast<InternalNoteListCommand*>(command.get())) own->dialogs_ = dialogs;
  const std::vector<std::string>& ids = GetNoteListCommandIds();
  // Both lists hold 27 entries. The loop counts the identifiers and takes the command at the same
  // index, so a missing or misplaced command would put the ones after it under the wrong
  // identifier.
  for (size_t i = 0; i < ids.size(); ++i) holder.GetBucket()->Add(ids[i], std::move(commands[i]));
}

}  // namespace Kestrin
