/*
 * Runs the View commands that apply, copy, create, convert, delete and set up a section's
 * perspectives. IsEnabled and the captions look at the menu's perspective without using it up,
 * while DoExecute takes it and checks again what it needs. Commands that open their own
 * ScopedTransaction return false from NeedsTransaction and commit under their own undo key;
 * deletion and the attribute toggle just name the step through the UndoService. Copying and
 * creating end by passing the new id to View.ApplyPerspective, and duplicating goes through
 * View.NewPerspectiveFromTemplate. Choosing from other sections adds the copies without applying
 * them.
 */
#include "views/perspective_commands.h"

#include <QWidget>

#include "api/attribute_repository.h"
#include "api/core_values.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/main_window_role.h"
#include "commands/window_popup_vars.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "platform/res_string.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/note_list.h"
#include "sessions/notebook_session.h"
#include "sessions/perspective_rules.h"
#include "sessions/perspective_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/section_session.h"
#include "sessions/undo_service.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "widgets/task_dialog.h"

namespace Kestrin::ViewCommandImplementations {
namespace {

using PerspectiveList =
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>>;

// ConvertDefaultPerspectiveCommand exchanges just these two values. An outline with icon 1 becomes
// a list with 7 and gets 1 again on the way back; one with icon 3 keeps 3 both ways. An outline
// that already has 7 keeps it as a list, but gets 1 when it is converted back.
constexpr uint16_t kOutlinePerspectiveIcon = 1;
constexpr uint16_t kListPerspectiveIcon = 7;

// Tells just that an argument came along, not of which kind; DoExecute still has to cast it and
// handle a null result.
bool HasArgs(CommandArgs* args) { return args != nullptr && !args->IsEmpty(); }

// Without a main window the dialogs get a null owner.
QWidget* OwnerForm(MainWindowRole* main) { return main != nullptr ? main->GetForm() : nullptr; }

// The menu perspective when one is stored, else the record's id; read only.
AutoUuid PeekTarget(WindowPopupVars* vars, CommandArgs* args) {
  // The menu perspective wins over the argument, so a command opened from a perspective's menu
  // acts on that one even when args names another. If neither gives an id, or args is of another
  // kind, the result is a null id, which callers must test for.
  if (vars != nullptr && !vars->perspectiveId.Get().IsNull()) return vars->perspectiveId;
  UuidCommandArgs* id = AsUuidCommandArgs(args);
  return id != nullptr ? id->GetValue() : AutoUuid();
}

// The same, taking the menu perspective so that one menu choice is used once.
AutoUuid TakeTarget(WindowPopupVars* vars, CommandArgs* args) {
  // Must choose by the same order as PeekTarget; otherwise a command could be enabled for one
  // perspective and run on another.
  if (vars != nullptr && !vars->perspectiveId.Get().IsNull()) return vars->TakePerspectiveId();
  UuidCommandArgs* id = AsUuidCommandArgs(args);
  return id != nullptr ? id->GetValue() : AutoUuid();
}

// Callers put this first in their && chains, because the terms after it read vars->perspectiveId
// without testing vars themselves.
bool HasMenuPerspective(WindowPopupVars* vars) {
  return vars != nullptr && !vars->perspectiveId.Get().IsNull();
}

// The notebook's system perspectives are listed in every section but belong to none: a section
// neither deletes, customizes nor makes its default one of them.
bool IsSectionPerspective(KestrinCore::EntityManager* manager, View* view,
                          const KestrinCore::Uuid& id) {
  // Every missing piece, including an id that no longer finds a perspective, answers false, so
  // callers may pass a null manager or a null id without testing them first.
  if (manager == nullptr || view == nullptr || id.IsNull()) return false;
  const KestrinCore::Perspective* perspective = manager->GetPerspectiveRepository()->FindById(id);
  return perspective != nullptr && UuidEquals(perspective->GetSectionId(), view->GetSectionId());
}

}  // namespace

bool ApplyPerspectiveCommand::IsEnabled(CommandArgs* args) {
  return HasArgs(args) && !GetOwnerView()->IsInSystemSectionGroup();
}

// Takes either a position among the section's perspectives or a perspective id. An argument of
// another kind, a position out of range or an unknown id ends the command before the editor mode
// is left or the view is touched.
void ApplyPerspectiveCommand::DoExecute(CommandArgs* args) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  KestrinCore::PerspectiveRepository* repository = manager->GetPerspectiveRepository();
  View* view = GetOwnerView();
  KestrinCore::Perspective* perspective = nullptr;
  // Declared outside the branch because it owns the list that perspective may come from; it has to
  // live until the perspective has been applied.
  PerspectiveList list;
  if (IntegerCommandArgs* index = AsIntegerCommandArgs(args)) {
    list.reset(repository->FindBySection(view->GetSectionId()));
    const int n = index->GetValue();
    // With three perspectives the positions 0 to 2 are accepted; -1 and 3 leave perspective null,
    // and the command then does nothing.
    if (list && n >= 0 && n < list->GetCount()) perspective = list->Get(n);
  } else if (UuidCommandArgs* id = AsUuidCommandArgs(args)) {
    perspective = repository->FindById(id->GetValue().Get());
  }
  if (perspective == nullptr) return;
  LeaveEditorMode();
  ViewSession* session = view->GetViewSession();
  // The order matters: the remembered top note belongs to the perspective being left, so it is
  // cleared before the switch, and the newly shown list's own top note is stored after it.
  // Clearing later would wipe the new value.
  if (session != nullptr) session->SetTopVisibleNoteId(*GetNullUuid());
  view->SetActivePerspective(perspective);
  // Has to be asked for after SetActivePerspective, so that it is the list of the perspective just
  // applied.
  NoteList* shown = view->GetActiveNoteList();
  if (session != nullptr && shown != nullptr)
    session->SetTopVisibleNoteId(shown->GetTopVisibleNoteId().Get());
}

bool ConvertDefaultPerspectiveCommand::IsEnabled(CommandArgs* args) {
  const AutoUuid target = PeekTarget(GetPopupVars(), args);
  // The null test comes first, so a missing target does not reach the comparison with the default
  // id.
  return !target.Get().IsNull() && GetOwnerView()->CanModify() &&
         UuidEquals(target.Get(), GetOwnerView()->GetDefaultPerspectiveId().Get());
}

QString ConvertDefaultPerspectiveCommand::GetCaption(CommandArgs* args) {
  const AutoUuid target = PeekTarget(GetPopupVars(), args);
  KestrinCore::EntityManager* manager = GetEntityManager();
  KestrinCore::Perspective* perspective =
      manager != nullptr && !target.Get().IsNull()
          ? manager->GetPerspectiveRepository()->FindById(target.Get())
          : nullptr;
  // An unknown perspective counts as not being an outline and gets the caption for converting to a
  // tree.
  const bool outline =
      perspective != nullptr && perspective->GetType() == KestrinCore::PerspectiveType::Tree;
  return LoadResString(outline ? Reconst::ConvertToListCaption : Reconst::ConvertToTreeCaption);
}

// Switches the type, drops the criteria and sort order that belonged to the old one, and gives a
// new list its starting order by title. The change is committed first; the view is refreshed
// afterwards.
void ConvertDefaultPerspectiveCommand::DoExecute(CommandArgs* args) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (manager == nullptr || session == nullptr) return;
  // Comes before any lookup, so that the perspective pointer used below is fetched after the
  // reset.
  ResetUnitOfWorkOutsideTransaction(manager);
  const AutoUuid target = TakeTarget(GetPopupVars(), args);
  if (target.Get().IsNull()) return;
  KestrinCore::PerspectiveRepository* repository = manager->GetPerspectiveRepository();
  KestrinCore::Perspective* perspective = repository->FindById(target.Get());
  if (perspective == nullptr) return;
  View* view = GetOwnerView();
  const bool toList = perspective->GetType() == KestrinCore::PerspectiveType::Tree;
  // Just the way to a list is blocked by nested notes; going from a list to a tree needs no such
  // test. The refusal comes before the transaction opens, so nothing has been changed by then.
  if (toList && manager->GetNoteRepository()->HasNestedNotes(view->GetSectionId())) {
    ShowViewCommandMessage(FormatText(LoadResString(Reconst::ErrorCannotConvertDefaultPerspective),
                                      {ToUnicodeString(perspective->GetTitle())}));
    return;
  }
  {
    // The inner block ends the transaction's scope before the perspective is applied to the view
    // again.
    ScopedTransaction transaction(session);
    perspective->SetType(toList ? KestrinCore::PerspectiveType::List
                                : KestrinCore::PerspectiveType::Tree);
    // Cleared in both directions. A tree ends up with no criteria and no sort order, while a list
    // gets new ones further down, so these two calls must stay ahead of that block.
    perspective->GetCriteria().Clear();
    perspective->SetSortSpec(nullptr);
    // The default icons follow the type; a chosen one stays.
    if (toList && perspective->GetIconIndex() == kOutlinePerspectiveIcon)
      perspective->SetIconIndex(kListPerspectiveIcon);
    // The test of toList keeps the two icon steps apart: without it, an outline just changed from
    // 1 to 7 would be turned straight back to 1.
    if (!toList && perspective->GetIconIndex() == kListPerspectiveIcon)
      perspective->SetIconIndex(kOutlinePerspectiveIcon);
    if (toList) {
      const KestrinCore::Uuid& title = ::GetSystemAttributeId(SystemAttributeIndex::kTitle);
      const KestrinCore::DestroyingPtr<KestrinCore::OrderSpec> order(
          CreateOrderSpec(title, KestrinCore::ValueType::Text, 0));
      perspective->SetSortSpec(order.get());
      const CoreStringPtr empty = ToCoreString(QString());
      const KestrinCore::DestroyingPtr<KestrinCore::TextValue> value(CreateTextValue(*empty));
      const KestrinCore::DestroyingPtr<KestrinCore::Criterion> placeholder(
          CreateCriterion(&title, KestrinCore::Condition::Contains, value.get()));
      perspective->GetCriteria().Add(*placeholder);
    }
    transaction.CommitWithUndo(CommandIds::View::ConvertDefaultPerspective, QString());
  }
  // The view is switched just when it already shows the default perspective; a user looking at
  // another one stays there. The perspective is looked up again by id, now that the transaction is
  // over.
  if (view->IsDefaultPerspectiveActive()) {
    if (KestrinCore::Perspective* shown =
            repository->FindById(view->GetDefaultPerspectiveId().Get()))
      view->SetActivePerspective(shown);
  }
}

bool CustomizePerspectiveCommand::IsEnabled(CommandArgs*) {
  WindowPopupVars* vars = GetPopupVars();
  return GetPerspectiveDialogsHost() != nullptr && HasMenuPerspective(vars) &&
         GetOwnerView()->CanModify() &&
         IsSectionPerspective(GetEntityManager(), GetOwnerView(), vars->perspectiveId.Get());
}

// Taking the id uses up the menu choice, and a null id ends the command. The dialogs host is used
// untested here, so running this depends on IsEnabled having found one.
void CustomizePerspectiveCommand::DoExecute(CommandArgs*) {
  WindowPopupVars* vars = GetPopupVars();
  const AutoUuid id = vars != nullptr ? vars->TakePerspectiveId() : AutoUuid();
  if (id.Get().IsNull()) return;
  GetPerspectiveDialogsHost()->RunPerspectives(OwnerForm(GetMainWindow()), *GetOwnerView(),
                                               id.Get());
}

bool DeletePerspectiveCommand::IsEnabled(CommandArgs*) {
  WindowPopupVars* vars = GetPopupVars();
  // The default perspective cannot be deleted, so the section's default id does not lose its
  // target through this command.
  return HasMenuPerspective(vars) && GetOwnerView()->CanModify() &&
         !UuidEquals(vars->perspectiveId.Get(), GetOwnerView()->GetDefaultPerspectiveId().Get()) &&
         IsSectionPerspective(GetEntityManager(), GetOwnerView(), vars->perspectiveId.Get());
}

void DeletePerspectiveCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  KestrinCore::PerspectiveRepository* repository = manager->GetPerspectiveRepository();
  View* view = GetOwnerView();
  // Counts the section's own perspectives: with one left the user gets a message, with two the
  // command goes on to the question.
  if (repository->CountBySection(view->GetSectionId()) <= 1) {
    ShowViewCommandMessage(LoadResString(Reconst::ErrorCannotDeletePerspective));
    return;
  }
  WindowPopupVars* vars = GetPopupVars();
  const AutoUuid id = vars != nullptr ? vars->TakePerspectiveId() : AutoUuid();
  // Checks the taken id again, which also covers a null one, because execution does not rely on
  // the earlier IsEnabled answer.
  if (!IsSectionPerspective(manager, view, id.Get())) return;
  KestrinCore::Perspective* perspective = repository->FindById(id.Get());
  if (perspective == nullptr || theApp == nullptr) return;
  // Copied before the removal, since the undo name is set from it after the perspective has been
  // removed.
  const QString title = ToUnicodeString(perspective->GetTitle());
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Warning)
      .SetMessage(
          FormatText(LoadResString(Reconst::DeletePerspectiveQuestion), {view->GetTitle(), title}))
      .SetOkCaption(LoadResString(Reconst::DeletePerspectiveButtonCaption))
      .SetCancelDefault(1);
  // Nothing has been written up to here, so cancelling leaves the section as it was.
  if (!dialog.Execute()) return;
  repository->Remove(perspective);
  if (UndoService* undo = GetCoreSession()->GetUndoService()) undo->SetActionName(title);
}

bool DuplicatePerspectiveCommand::IsEnabled(CommandArgs*) {
  // Unlike customizing and deleting, this does not ask that the perspective belong to the section:
  // a system perspective can be duplicated, because the copy is made for the view's own section.
  return HasMenuPerspective(GetPopupVars()) && GetOwnerView()->CanModify();
}

void DuplicatePerspectiveCommand::DoExecute(CommandArgs*) {
  WindowPopupVars* vars = GetPopupVars();
  const AutoUuid id = vars != nullptr ? vars->TakePerspectiveId() : AutoUuid();
  if (id.Get().IsNull()) return;
  // Hands the menu's id over as an ordinary argument; the copying, the unique title and the
  // applying are then done by NewPerspectiveFromTemplateCommand.
  UuidCommandArgs args(id.Get());
  GetOwnerView()->Execute(CommandIds::View::NewPerspectiveFromTemplate, &args);
}

bool FindInDefaultPerspectiveCommand::IsEnabled(CommandArgs*) {
  return !GetOwnerView()->IsDefaultPerspectiveActive() && HasSingleNoteSelected();
}

bool FindInDefaultPerspectiveCommand::IsVisible(CommandArgs*) {
  // Leaves out the selection test of IsEnabled, so without a single selected note the command is
  // greyed rather than hidden.
  return !GetOwnerView()->IsDefaultPerspectiveActive() && !GetOwnerView()->IsInSystemSectionGroup();
}

void FindInDefaultPerspectiveCommand::DoExecute(CommandArgs*) {
  View* view = GetOwnerView();
  NoteList* list = view->GetActiveNoteList();
  // Read before the switch, while the active list is still the one in which the user selected the
  // note.
  const AutoUuid noteId = list != nullptr ? AutoUuid(list->GetSelectedNoteId()) : AutoUuid();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  KestrinCore::Perspective* perspective =
      manager->GetPerspectiveRepository()->FindById(view->GetDefaultPerspectiveId().Get());
  if (perspective == nullptr) return;
  view->SetActivePerspective(perspective);
  // Fetched again because the active list may be a different one after the switch; the earlier
  // pointer must not be used for selecting.
  NoteList* shown = view->GetActiveNoteList();
  if (shown != nullptr && !noteId.Get().IsNull()) shown->SelectNote(noteId.Get());
}

bool NewPerspectiveFromSectionCommand::IsEnabled(CommandArgs*) {
  return GetPerspectiveDialogsHost() != nullptr && GetOwnerView()->CanModify();
}

void NewPerspectiveFromSectionCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (manager == nullptr || session == nullptr) return;
  ResetUnitOfWorkOutsideTransaction(manager);
  // The dialog tells the user when no other section has perspectives to offer.
  const std::vector<AutoUuid> ids = GetPerspectiveDialogsHost()->ChoosePerspectivesToCopy(
      OwnerForm(GetMainWindow()), *GetOwnerView());
  if (ids.empty()) return;
  ResetUnitOfWorkOutsideTransaction(manager);
  KestrinCore::PerspectiveRepository* repository = manager->GetPerspectiveRepository();
  const AutoUuid sectionId(GetOwnerView()->GetSectionId());
  ScopedTransaction transaction(session);
  for (const AutoUuid& id : ids) {
    KestrinCore::Perspective* source = repository->FindById(id.Get());
    // A perspective that can no longer be found is skipped, and the others are still copied.
    if (source == nullptr) continue;
    KestrinCore::Perspective* copy = source->CloneToSection(sectionId.Get());
    const CoreStringPtr title(repository->MakeUniqueTitle(copy->GetTitle(), sectionId.Get()));
    copy->SetTitle(*title);
    // Added inside the loop, before the next title is made unique. If two chosen perspectives are
    // both titled "Ideas", the first copy is already in the section when the second one's title is
    // worked out.
    repository->Add(copy);
  }
  transaction.CommitWithUndo(CommandIds::View::NewPerspectiveFromSection, QString());
}

bool NewPerspectiveFromTemplateCommand::IsEnabled(CommandArgs* args) {
  return HasArgs(args) && GetOwnerView()->CanModify();
}

void NewPerspectiveFromTemplateCommand::DoExecute(CommandArgs* args) {
  UuidCommandArgs* source = AsUuidCommandArgs(args);
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  // IsEnabled accepts any non-empty argument, so one that is no UuidCommandArgs is turned away
  // here.
  if (source == nullptr || manager == nullptr || session == nullptr) return;
  ResetUnitOfWorkOutsideTransaction(manager);
  KestrinCore::PerspectiveRepository* repository = manager->GetPerspectiveRepository();
  KestrinCore::Perspective* perspective = repository->FindById(source->GetValue().Get());
  if (perspective == nullptr) return;
  const AutoUuid sectionId(GetOwnerView()->GetSectionId());
  // Carries the copy's id out of the transaction block, as ApplyPerspectiveCommand takes an id and
  // looks the perspective up itself.
  AutoUuid copyId;
  {
    ScopedTransaction transaction(session);
    KestrinCore::Perspective* copy = perspective->CloneToSection(sectionId.Get());
    const KestrinCore::DestroyingPtr<KestrinCore::String> title(
        repository->MakeUniqueTitle(copy->GetTitle(), sectionId.Get()));
    copy->SetTitle(*title);
    copyId = AutoUuid(copy->GetId());
    repository->Add(copy);
    transaction.CommitWithUndo(CommandIds::View::NewPerspectiveFromTemplate,
                               ToUnicodeString(*title));
  }
  // Runs after the transaction's block has closed, which keeps applying the copy apart from the
  // step that made it.
  UuidCommandArgs apply(copyId.Get());
  GetOwnerView()->Execute(CommandIds::View::ApplyPerspective, &apply);
}

bool NewPerspectiveAbstractCommand::IsEnabled(CommandArgs*) { return GetOwnerView()->CanModify(); }

// Holds the whole sequence for both kinds of new perspective; the derived classes supply just the
// type and the undo key. A new kind needs those two overrides and no change here.
void NewPerspectiveAbstractCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (manager == nullptr || session == nullptr) return;
  ResetUnitOfWorkOutsideTransaction(manager);
  AutoUuid madeId;
  {
    ScopedTransaction transaction(session);
    KestrinCore::Perspective* made = AddNewSectionPerspective(
        *manager->GetPerspectiveRepository(), GetPerspectiveType(), GetOwnerView()->GetSectionId());
    madeId = AutoUuid(made->GetId());
    transaction.CommitWithUndo(GetUndoKey(), ToUnicodeString(made->GetTitle()));
  }
  UuidCommandArgs apply(madeId.Get());
  GetOwnerView()->Execute(CommandIds::View::ApplyPerspective, &apply);
}

bool PerspectivesCommand::IsEnabled(CommandArgs*) {
  return GetPerspectiveDialogsHost() != nullptr && GetOwnerView()->CanModify() &&
         !GetOwnerView()->IsInDeletedItemsSectionGroup();
}

QString PerspectivesCommand::GetCaption(CommandArgs*) {
  return LoadResString(GetOwnerView()->IsTemplatesSection() ? Reconst::TemplatePerspectivesCaption
                                                            : Reconst::SectionPerspectivesCaption);
}

void PerspectivesCommand::DoExecute(CommandArgs*) {
  // Opens the same dialog as CustomizePerspectiveCommand, but on the active perspective instead of
  // the menu's.
  GetPerspectiveDialogsHost()->RunPerspectives(OwnerForm(GetMainWindow()), *GetOwnerView(),
                                               GetOwnerView()->GetActivePerspectiveId().Get());
}

bool SetDefaultPerspectiveCommand::IsEnabled(CommandArgs* args) {
  const AutoUuid target = PeekTarget(GetPopupVars(), args);
  return !target.Get().IsNull() && GetOwnerView()->CanModify() &&
         !UuidEquals(target.Get(), GetOwnerView()->GetDefaultPerspectiveId().Get()) &&
         IsSectionPerspective(GetEntityManager(), GetOwnerView(), target.Get());
}

void SetDefaultPerspectiveCommand::DoExecute(CommandArgs* args) {
  // Taken before the tests below, so the menu choice is used up even when the command then gives
  // up.
  const AutoUuid target = TakeTarget(GetPopupVars(), args);
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || target.Get().IsNull()) return;
  KestrinCore::Perspective* perspective =
      manager->GetPerspectiveRepository()->FindById(target.Get());
  KestrinCore::Section* section =
      manager->GetSectionRepository()->Find(GetOwnerView()->GetSectionId());
  if (perspective == nullptr || section == nullptr ||
      !IsSectionPerspective(manager, GetOwnerView(), perspective->GetId()))
    return;
  // Tested here and not in IsEnabled, so the command stays available and the user is told why this
  // perspective cannot be the default.
  if (!CanBeDefaultPerspective(*perspective)) {
    ShowViewCommandMessage(LoadResString(Reconst::ErrorCannotSetDefaultPerspective));
    return;
  }
  // Stores the id in the section and leaves the view on the perspective it is showing.
  section->SetDefaultPerspectiveId(perspective->GetId());
}

bool TogglePerspectiveAttributeCommand::IsEnabled(CommandArgs* args) { return HasArgs(args); }

bool TogglePerspectiveAttributeCommand::IsChecked(CommandArgs* args) {
  UuidCommandArgs* id = AsUuidCommandArgs(args);
  if (id == nullptr || id->IsEmpty()) return false;
  KestrinCore::Perspective* perspective = GetOwnerView()->GetActivePerspective();
  // Reads the perspective itself rather than the column session; without an active perspective the
  // item is unchecked.
  return perspective != nullptr && IsPerspectiveAttributeVisible(perspective, id->GetValue().Get());
}

// A view that may not change its notes writes nothing, so it leaves no undo step behind.
bool TogglePerspectiveAttributeCommand::NeedsTransaction() { return GetOwnerView()->CanModify(); }

void TogglePerspectiveAttributeCommand::DoExecute(CommandArgs* args) {
  UuidCommandArgs* id = AsUuidCommandArgs(args);
  KestrinCore::EntityManager* manager = GetEntityManager();
  CoreSession* session = GetCoreSession();
  if (id == nullptr || manager == nullptr || session == nullptr ||
      session->GetNotebookSession() == nullptr)
    return;
  const AutoUuid attributeId = id->GetValue();
  KestrinCore::Attribute* attribute = manager->GetAttributeRepository()->Find(attributeId.Get());
  View* view = GetOwnerView();
  KestrinCore::Perspective* perspective = view->GetActivePerspective();
  if (attribute == nullptr || perspective == nullptr) return;
  // Column state is kept per section, perspective and attribute, so the same attribute can be
  // shown in one perspective and hidden in another.
  ColumnSession& column = session->GetNotebookSession()
                              ->GetSectionSession(view->GetSectionId())
                              .GetPerspectiveSession(perspective->GetId())
                              .GetColumn(attributeId.Get());
  // This branch flips the session's column and returns before any write to the perspective, in
  // step with NeedsTransaction answering false for such a view.
  if (!view->CanModify()) {
    column.SetVisible(!column.IsVisible());
    return;
  }
  bool changed = false;
  // The perspective is changed first and the column follows just when that reports a change. If
  // hiding returns false, the column stays visible and the undo step gets no name.
  if (IsPerspectiveAttributeVisible(perspective, attributeId.Get())) {
    changed = HidePerspectiveAttribute(perspective, attributeId.Get());
    if (changed) column.SetVisible(false);
  } else {
    changed = ShowPerspectiveAttribute(perspective, attributeId.Get());
    if (changed) column.SetVisible(true);
  }
  if (changed) {
    if (UndoService* undo = session->GetUndoService())
      undo->SetActionName(AttributeFacade(attribute).GetDisplayName());
  }
}

bool TogglePerspectivesCommand::IsEnabled(CommandArgs*) {
  return !GetOwnerView()->IsInSystemSectionGroup();
}

QString TogglePerspectivesCommand::GetHint(CommandArgs*) {
  Options* options = GetOptions();
  // Missing options count as the bar being shown, so the hint then offers to hide it.
  const bool shown = options == nullptr || options->GetShowPerspectives();
  return LoadResString(shown ? Reconst::HidePerspectivesHint : Reconst::ShowPerspectivesHint);
}

void TogglePerspectivesCommand::DoExecute(CommandArgs*) {
  // Without options there is nothing to flip and the command does nothing.
  if (Options* options = GetOptions())
    options->SetShowPerspectives(!options->GetShowPerspectives());
}

}  // namespace Kestrin::ViewCommandImplementations
