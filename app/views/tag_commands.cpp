/*
 * Carries out the tag commands of a view on two pieces of shared state: the tag ids the popup menu
 * left in the window's variables, and the view session's filter, a set of tag lineages such as
 * "work/plans". Filter commands edit that set and then raise an event so that listeners follow.
 * Deleting, moving or renaming a tag changes the notebook first and then runs the
 * UpdateNoteListTagFilters command, which brings the filters of the session's views in all main
 * windows into line. Tags are kept by id or lineage across dialogs and looked up again afterwards.
 */
#include "views/tag_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <set>

#include "api/entity_manager.h"
#include "api/error_code.h"
#include "api/object_deleter.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/tag_service.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/application_windows.h"
#include "commands/main_window_role.h"
#include "commands/rename_dialogs.h"
#include "commands/window.h"
#include "commands/window_panes.h"
#include "commands/window_popup_vars.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "interop/core_strings.h"
#include "sessions/note_list.h"
#include "sessions/scoped_transaction.h"
#include "sessions/tag_lineage.h"
#include "sessions/undo_service.h"
#include "sessions/view_session.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "widgets/task_dialog.h"

namespace Kestrin {

namespace ViewCommandImplementations {
namespace {

// Falls back to a shared empty list, so callers can loop or count without a null test. The result
// refers to the menu's own list and changes with it; code that opens a dialog while it still needs
// the ids has to take a copy, as DeleteTagCommand does.
const std::vector<AutoUuid>& PopupTagIds(WindowPopupVars* vars) {
  static const std::vector<AutoUuid> none;
  return vars != nullptr ? vars->tagIds : none;
}

bool HasOnePopupTag(WindowPopupVars* vars) { return PopupTagIds(vars).size() == 1; }

// Handles a null manager and a null id itself, so callers have only the result to test. A tag that
// is found also proves that the manager was not null.
KestrinCore::Tag* FindTag(KestrinCore::EntityManager* manager, const KestrinCore::Uuid& id) {
  return manager != nullptr && !id.IsNull() ? manager->GetTagRepository()->Find(id) : nullptr;
}

// The only popup tag, or null.
KestrinCore::Tag* FindPopupTag(KestrinCore::EntityManager* manager, WindowPopupVars* vars) {
  return HasOnePopupTag(vars) ? FindTag(manager, PopupTagIds(vars).front().Get()) : nullptr;
}

// A missing tag gives an empty name, which lets captions and questions be built without a check.
QString TagName(const KestrinCore::Tag* tag) {
  return tag != nullptr ? ToUnicodeString(tag->GetName()) : QString();
}

// Points at the session's own set, not at a copy: an edit takes effect at once, but listeners
// learn of it only through RaiseTagFilterChanged. Null if there is no view or no session.
std::set<QString>* TagFilter(View* view) {
  ViewSession* session = view != nullptr ? view->GetViewSession() : nullptr;
  return session != nullptr ? &session->GetNoteListTags() : nullptr;
}

// Has to follow an edit of the filter, because the set itself notifies nobody. Without a window or
// dispatcher the edit stays in place unannounced.
void RaiseTagFilterChanged(View* view, WindowViewHost* window) {
  ViewEventDispatcher* events = window != nullptr ? window->GetViewEventDispatcher() : nullptr;
  if (events == nullptr) return;
  ViewEventArgs args(view);
  events->Dispatch(view, &ViewEventListener::OnTagFilterChanged, args);
}

void SetUndoCaption(CoreSession* session, const QString& caption) {
  if (session != nullptr) session->GetUndoService()->SetActionName(caption);
}

// Passes the work to the command that visits all main windows. With a null change the arguments
// are empty and filters are only pruned; with a change the old and new lineage go along, so that
// matching entries are rewritten first.
void UpdateAllTagFilters(View& view, const TagLineageChange* change) {
  CommandArgs none;
  if (change == nullptr) {
    view.Execute(CommandIds::View::UpdateNoteListTagFilters, &none);
    return;
  }
  TagLineageChangeCommandArgs args(change->oldLineage, change->newLineage);
  view.Execute(CommandIds::View::UpdateNoteListTagFilters, &args);
}

}  // namespace

bool AddNoteListTagsCommand::IsEnabled(CommandArgs* args) {
  return args != nullptr && !args->IsEmpty();
}

void AddNoteListTagsCommand::DoExecute(CommandArgs* args) {
  LeaveEditorMode();
  std::set<QString>* filter = TagFilter(GetOwnerView());
  StringsCommandArgs* texts = AsStringsCommandArgs(args);
  if (filter == nullptr || texts == nullptr) return;
  // The set absorbs lineages it already holds. The event below is raised even if nothing new came
  // in.
  for (const QString& text : texts->GetValues()) filter->insert(text);
  RaiseTagFilterChanged(GetOwnerView(), GetWindowViewHost());
}

bool ClearNoteListTagsCommand::IsEnabled(CommandArgs*) {
  std::set<QString>* filter = TagFilter(GetOwnerView());
  return filter != nullptr && !filter->empty();
}

void ClearNoteListTagsCommand::DoExecute(CommandArgs*) {
  std::set<QString>* filter = TagFilter(GetOwnerView());
  if (filter == nullptr) return;
  filter->clear();
  RaiseTagFilterChanged(GetOwnerView(), GetWindowViewHost());
}

bool CopyTagCommand::IsEnabled(CommandArgs*) { return !PopupTagIds(GetPopupVars()).empty(); }

// Joins full lineages, not bare names: the tags "work" and "home/garden" give "work, home/garden".
void CopyTagCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  QString text;
  for (const AutoUuid& id : PopupTagIds(GetPopupVars())) {
    KestrinCore::Tag* tag = FindTag(manager, id.Get());
    // Ids whose tag is gone are skipped. This also covers a null manager, for which FindTag finds
    // nothing, so the dereference below is not reached.
    if (tag == nullptr) continue;
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text += GetTagLineage(*manager, *tag);
  }
  QGuiApplication::clipboard()->setText(text);
}

// Takes the tags of the selected notes; the popup tags play no part here.
void CopyTagsCommand::DoExecute(CommandArgs*) {
  QGuiApplication::clipboard()->setText(GetSelectedNoteFacade().GetTagsText());
}

bool DeleteTagCommand::IsEnabled(CommandArgs*) {
  return !PopupTagIds(GetPopupVars()).empty() && GetOwnerView()->IsNotebookEditable();
}

void DeleteTagCommand::DoExecute(CommandArgs*) {
  // A copy: the dialogs below may let the pane's menu write the popup ids again.
  const std::vector<AutoUuid> ids = PopupTagIds(GetPopupVars());
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (ids.empty() || manager == nullptr || theApp == nullptr) return;
  // A single tag is named in the question, several are only counted.
  const QString question =
      ids.size() == 1
          ? FormatText(LoadResString(Reconst::DeleteTagQuestion),
                       {TagName(FindTag(manager, ids.front().Get()))})
          : FormatText(LoadResString(Reconst::DeleteTagsQuestion), {static_cast<int>(ids.size())});
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetMessage(question)
      .SetOkCaption(LoadResString(Reconst::DeleteButtonCaption))
      .SetCancelDefault(1);
  if (!dialog.Execute()) return;
  KestrinCore::TagService* service = manager->GetTagService();
  // The whole list is checked before the first deletion. With tags A and B where only B has
  // children, the message appears and A stays too, so the request is not carried out by halves.
  for (const AutoUuid& id : ids) {
    KestrinCore::Tag* tag = FindTag(manager, id.Get());
    if (tag != nullptr && service->CanDelete(tag) == KestrinCore::ErrorCode::TagHasChildren) {
      ShowViewCommandMessage(LoadResString(ids.size() == 1
                                               ? Reconst::ErrorCannotDeleteTagWithChildren
                                               : Reconst::ErrorCannotDeleteTagsWithChildren));
      return;
    }
  }
  for (const AutoUuid& id : ids) {
    KestrinCore::Tag* tag = FindTag(manager, id.Get());
    // Only a single deletion is captioned with the tag's name, and the name is read before the tag
    // is deleted.
    if (ids.size() == 1) SetUndoCaption(GetCoreSession(), TagName(tag));
    if (tag != nullptr) service->Delete(tag);
  }
  // The deletions are written out before the filters are updated, since that update asks the same
  // manager which tags still exist.
  FlushOrThrow(manager);
  // Deleted tags have no new lineage to pass on, so this asks for pruning only.
  UpdateAllTagFilters(*GetOwnerView(), nullptr);
}

bool MoveTagCommand::IsEnabled(CommandArgs*) {
  return GetTagCommandHost() != nullptr && HasOnePopupTag(GetPopupVars()) &&
         GetOwnerView()->IsNotebookEditable();
}

void MoveTagCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  KestrinCore::Tag* tag = FindPopupTag(manager, GetPopupVars());
  TagCommandHost* host = GetTagCommandHost();
  if (tag == nullptr || host == nullptr) return;
  // The tag is kept by id while the host asks for the new parent, and is fetched again afterwards.
  const AutoUuid tagId(tag->GetId());
  AutoUuid parent;
  MainWindowRole* window = GetMainWindow();
  const int result = host->ChooseNewParent(window != nullptr ? window->GetForm() : nullptr,
                                           *manager, tagId.Get(), parent);
  // Result 12 clears the parent to the null id, 1 keeps the parent the host filled in, and any
  // other result ends the command without a move.
  if (result == 12)
    parent = AutoUuid();
  else if (result != 1)
    return;
  tag = FindTag(manager, tagId.Get());
  if (tag == nullptr) return;
  // The move reports the lineage before and after it, which lets filters that hold the old one
  // follow the tag.
  const TagLineageChange change = MoveTag(*manager, *tag, parent.Get());
  UpdateAllTagFilters(*GetOwnerView(), &change);
}

namespace {

// Both new-tag commands once the name is asked: the parent's lineage is empty at the top level.
void CreateTag(const ViewFrameCore* frame, WindowPanes* window, WindowPopupVars* vars,
               CoreSession* session, KestrinCore::EntityManager& manager,
               const QString& parentLineage, QString name) {
  // Trimming comes first, so a name made only of blanks counts as empty and ends in the message
  // before any tag is looked up.
  name = name.trimmed();
  if (name.isEmpty()) {
    ShowViewCommandMessage(frame, LoadResString(Reconst::ErrorTagCannotBeEmpty));
    return;
  }
  KestrinCore::TagService* service = manager.GetTagService();
  QString lineage = name;
  // At the top level the name alone is the lineage. Below a parent the service joins the two, and
  // the string it returns is released at the end of the block.
  if (!parentLineage.isEmpty()) {
    const KestrinCore::DestroyingPtr<KestrinCore::String> joined(
        service->CombineLineages(*ToCoreString(parentLineage), *ToCoreString(name)));
    lineage = ToUnicodeString(joined.get());
  }
  TagCommandHost* host = CommandServicesOf(frame).tagCommands.get();
  KestrinCore::Tag* tag = service->FindByLineage(*ToCoreString(lineage));
  // An existing tag is reported but not treated as a failure: the code goes on with it, so it
  // becomes the popup tag and the pane's current tag, and no second one is created.
  if (tag != nullptr) {
    if (host != nullptr && window != nullptr) host->RefreshTagsPane(*window);
    ShowViewCommandMessage(frame, LoadResString(Reconst::ErrorTagAlreadyExists));
  } else {
    tag = service->FindOrCreateByLineage(*ToCoreString(lineage));
  }
  if (tag == nullptr) return;
  SetUndoCaption(session, TagName(tag));
  const AutoUuid tagId(tag->GetId());
  if (vars != nullptr) vars->SetTagId(tagId.Get());
  // The pane shows the new tag once the step is stored; it refreshes on the notebook's events.
  FlushOrThrow(&manager);
  if (host != nullptr && window != nullptr) {
    // The refresh comes before the selection, because a tag created just now has to be listed
    // before it can be made current.
    host->RefreshTagsPane(*window);
    host->SetCurrentTag(*window, tagId.Get());
  }
}

}  // namespace

bool NewNestedTagCommand::IsEnabled(CommandArgs*) {
  return GetOwnerView()->CanModify() && HasOnePopupTag(GetPopupVars());
}

void NewNestedTagCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  KestrinCore::Tag* parent = FindPopupTag(manager, GetPopupVars());
  if (parent == nullptr) return;
  // Name and lineage are taken as text before the dialog opens. Afterwards the parent is known
  // only by its lineage, and its pointer is not used again.
  const QString parentName = TagName(parent);
  const QString parentLineage = GetTagLineage(*manager, *parent);
  QString name;
  if (!NewNestedTag(name, parentName, parentLineage, *manager)) return;
  CreateTag(GetFrame(), GetWindowPanes(), GetPopupVars(), GetCoreSession(), *manager, parentLineage,
            name);
}

bool NewTagCommand::IsEnabled(CommandArgs*) { return GetOwnerView()->CanModify(); }

void NewTagCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  QString name;
  if (!NewTag(name, *manager)) return;
  CreateTag(GetFrame(), GetWindowPanes(), GetPopupVars(), GetCoreSession(), *manager, QString(),
            name);
}

bool RemoveNoteListTagCommand::IsEnabled(CommandArgs* args) {
  return args != nullptr && !args->IsEmpty();
}

void RemoveNoteListTagCommand::DoExecute(CommandArgs* args) {
  std::set<QString>* filter = TagFilter(GetOwnerView());
  StringCommandArgs* text = AsStringCommandArgs(args);
  if (filter == nullptr || text == nullptr) return;
  // Erasing a lineage that is not in the filter does nothing, yet the event is still raised.
  filter->erase(text->GetValue());
  RaiseTagFilterChanged(GetOwnerView(), GetWindowViewHost());
}

bool RemoveNoteTagCommand::IsEnabled(CommandArgs*) {
  NoteList* list = GetActiveNoteList();
  return HasOnePopupTag(GetPopupVars()) && list != nullptr && list->HasSelectedNotes() &&
         list->AreSelectedNotesEditable();
}

// Takes the tag off the selected notes and leaves the tag itself and the filters as they are. The
// name is read beforehand, so the caption does not depend on the tag after the removal.
void RemoveNoteTagCommand::DoExecute(CommandArgs*) {
  KestrinCore::Tag* tag = FindPopupTag(GetEntityManager(), GetPopupVars());
  if (tag == nullptr) return;
  const QString name = TagName(tag);
  GetSelectedNoteFacade().RemoveTag(tag->GetId());
  SetUndoCaption(GetCoreSession(), name);
}

bool RenameTagCommand::IsEnabled(CommandArgs*) {
  return HasOnePopupTag(GetPopupVars()) && GetOwnerView()->IsNotebookEditable();
}

// Two overloads of RenameTag are at work: the one called first shows the dialog and fills in the
// name, the one near the end renames the tag and returns the lineage change.
void RenameTagCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  KestrinCore::Tag* tag = FindPopupTag(manager, GetPopupVars());
  if (tag == nullptr) return;
  const AutoUuid tagId(tag->GetId());
  QString name = TagName(tag);
  if (!RenameTag(name, *tag, *manager)) return;
  name = name.trimmed();
  if (name.isEmpty()) return;
  tag = FindTag(manager, tagId.Get());
  if (tag == nullptr) return;
  KestrinCore::TagService* service = manager->GetTagService();
  const QString lineage = GetTagLineage(*manager, *tag);
  // Only the last part of the lineage is replaced. For "work/old" and the name "new" the slash is
  // at 4, left(5) keeps "work/", and the result is "work/new". Without a slash cut is -1 and the
  // name is the whole lineage.
  const int cut = lineage.lastIndexOf(QLatin1Char('/'));
  const QString newLineage = cut < 0 ? name : lineage.left(cut + 1) + name;
  KestrinCore::Tag* other = service->FindByLineage(*ToCoreString(newLineage));
  // The search may find the tag itself, for instance when the name was left unchanged; that needs
  // no question. A different tag under the new lineage means a merge, which the user has to
  // confirm.
  if (other != nullptr && !UuidEquals(other->GetId(), tagId.Get()) && theApp != nullptr) {
    TaskDialog dialog = theApp->CreateOkCancelDialog();
    dialog.SetMessage(FormatText(LoadResString(Reconst::MergeTagsQuestion), {name}))
        .SetOkCaption(LoadResString(Reconst::MergeTagButtonCaption));
    if (!dialog.Execute()) return;
    tag = FindTag(manager, tagId.Get());
    if (tag == nullptr) return;
  }
  const TagLineageChange change = RenameTag(*manager, *tag, name);
  UpdateAllTagFilters(*GetOwnerView(), &change);
  SetUndoCaption(GetCoreSession(), name);
}

bool ShowNotesForTagsCommand::IsEnabled(CommandArgs* args) {
  return (args != nullptr && !args->IsEmpty()) || !PopupTagIds(GetPopupVars()).empty();
}

// Replaces the filter with the given tags. A lineage in the argument takes precedence; the popup
// tags are used only without one.
void ShowNotesForTagsCommand::DoExecute(CommandArgs* args) {
  View* view = GetOwnerView();
  view->ActivateTagFilterPerspective();
  KestrinCore::EntityManager* manager = GetEntityManager();
  std::vector<AutoUuid> ids;
  StringCommandArgs* text =
      args != nullptr && !args->IsEmpty() ? AsStringCommandArgs(args) : nullptr;
  if (text != nullptr) {
    if (manager != nullptr) {
      const KestrinCore::Uuid& found = FindTagIdByLineage(text->GetValue(), *manager);
      // An unknown lineage adds no id. The filter is then emptied below and the event raised with
      // no tag in it.
      if (!found.IsNull()) ids.emplace_back(found);
    }
  } else {
    ids = PopupTagIds(GetPopupVars());
  }
  std::set<QString>* filter = TagFilter(view);
  if (filter == nullptr) return;
  // Cleared only now that the ids are known. The new entries are lineages built from the tags
  // found, not the argument's text, and tags that have gone are left out.
  filter->clear();
  for (const AutoUuid& id : ids)
    if (KestrinCore::Tag* tag = FindTag(manager, id.Get()))
      filter->insert(GetTagLineage(*manager, *tag));
  RaiseTagFilterChanged(view, GetWindowViewHost());
}

bool ToggleNoteListTagCommand::IsEnabled(CommandArgs* args) {
  return args != nullptr && !args->IsEmpty();
}

void ToggleNoteListTagCommand::DoExecute(CommandArgs* args) {
  View* view = GetOwnerView();
  StringCommandArgs* text = AsStringCommandArgs(args);
  if (text == nullptr) return;
  // The perspective is activated before the filter is fetched, so the set edited below is the one
  // in force after the switch.
  view->ActivateTagFilterPerspective();
  std::set<QString>* filter = TagFilter(view);
  if (filter == nullptr) return;
  // erase returns how many entries it removed: 1 means the tag was on and is now off, 0 means it
  // was absent and is inserted. Toggling twice restores the set.
  if (filter->erase(text->GetValue()) == 0) filter->insert(text->GetValue());
  RaiseTagFilterChanged(view, GetWindowViewHost());
}

// Visits the views in all main windows and adjusts those that share the owner view's core session;
// views of other sessions are passed over. Without a lineage change it only drops entries whose
// tag no longer exists.
void UpdateNoteListTagFiltersCommand::DoExecute(CommandArgs* args) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  TagLineageChangeCommandArgs* given =
      args != nullptr && !args->IsEmpty() ? AsTagLineageChangeCommandArgs(args) : nullptr;
  const SessionId sessionId = GetOwnerView()->GetCoreSessionId();
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<MainCore*>> windows(
      EnumerateMainForms());
  // The enumerator is owned here and may be null, in which case no window is visited. Forms
  // without the view-host role or without a window are skipped.
  while (windows && windows->MoveNext()) {
    WindowViewHost* main = RoleOf<WindowViewHost>(windows->GetCurrent());
    Window* window = main != nullptr ? main->GetWindow() : nullptr;
    if (window == nullptr) continue;
    for (View* view : window->GetViews()) {
      if (view == nullptr || view->GetCoreSessionId() != sessionId) continue;
      std::set<QString>* filter = TagFilter(view);
      if (filter == nullptr) continue;
      bool changed = false;
      // Rewriting has to come before pruning. After "work/old" became "work/new" the old lineage
      // names no tag, so pruning first would drop the entry instead of carrying it over.
      if (given != nullptr)
        changed = ReplaceTagLineageInSet(
            *filter, TagLineageChange{given->GetOldLineage(), given->GetNewLineage()});
      // Runs after a replacement too, and can only set the flag, so an earlier change is not
      // forgotten.
      if (RemoveMissingTags(*filter, *manager)) changed = true;
      // Listeners are told only where the set really changed, through the window that holds the
      // view, which need not be the one the command came from.
      if (changed) RaiseTagFilterChanged(view, main);
    }
  }
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
