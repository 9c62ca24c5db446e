/*
 * Carries out the View commands that add an attribute to a note and that create, edit, delete and
 * manage the notebook's attributes. The target comes from the command argument or from the column
 * whose header menu was opened last, and the pickers and editors are reached through the attribute
 * dialogs host. Adding a value without an argument picks an attribute and then queues the same
 * command with that argument. Creating and deleting open their own transaction once the user has
 * confirmed, and pass ids across dialogs so that objects can be found again.
 */
#include "views/attribute_commands.h"

#include <QApplication>
#include <QWidget>
#include <optional>
#include <vector>

#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/attributes.h"
#include "api/criteria.h"
#include "api/entity_limits.h"
#include "api/entity_manager.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/system_attributes.h"
#include "base/command_ids.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/window.h"
#include "commands/window_focus.h"
#include "commands/window_panes.h"
#include "commands/window_popup_vars.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "platform/res_string.h"
#include "platform/tree_list.h"
#include "sessions/attribute_facade.h"
#include "sessions/attribute_filters.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_session.h"
#include "sessions/perspective_session.h"
#include "sessions/scoped_transaction.h"
#include "sessions/section_session.h"
#include "sessions/undo_service.h"
#include "sessions/view_session.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "widgets/app_update.h"
#include "widgets/task_dialog.h"

namespace Kestrin {

namespace ViewCommandImplementations {
namespace {

// Without a main window the dialogs get a null parent.
QWidget* OwnerForm(MainWindowRole* main) { return main != nullptr ? main->GetForm() : nullptr; }

// The argument's attribute, else the one of the column whose header menu was opened last.
KestrinCore::Attribute* FindTargetAttribute(KestrinCore::EntityManager* manager, View* view,
                                            CommandArgs* args) {
  if (manager == nullptr) return nullptr;
  AutoUuid id;
  // The cast of a null or different argument gives null, so a command run from a menu without an
  // id falls through to the column, as does an empty argument.
  if (auto* given = dynamic_cast<AttributeIdCommandArgs*>(args);
      given != nullptr && !given->IsEmpty()) {
    id = given->GetValue();
  } else if (ViewSession* session = view->GetViewSession()) {
    id = AutoUuid(session->GetColumnAttributeId());
  }
  // Neither source gave an id, so there is nothing to look up.
  if (id.Get().IsNull()) return nullptr;
  return manager->GetAttributeRepository()->Find(id.Get());
}

// The names of the notebook's attributes, but the one given.
QStringList GetAttributeNames(KestrinCore::AttributeRepository& repository,
                              const KestrinCore::Attribute* except) {
  QStringList names;
  // The list is owned here and destroyed on return. A null list yields no names.
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> all(
      repository.GetAll());
  for (int32_t i = 0; all && i < all->GetCount(); ++i) {
    // Matched by pointer or by id, so the attribute is left out even when the repository returns
    // another object for it. With a null exception the names are all kept, as NewAttributeCommand
    // needs.
    if (all->Get(i) == except ||
        (except != nullptr && UuidEquals(all->Get(i)->GetId(), except->GetId())))
      continue;
    names << ToUnicodeString(all->Get(i)->GetTitle());
  }
  return names;
}

// Tests the type first, so a location is refused even when it is of user origin. Of the other
// attributes, user ones and the built-in Legacy ID qualify.
bool HasEditableProperties(const KestrinCore::Attribute& attribute) {
  const AttributeFacade facade(&attribute);
  if (facade.GetType() == KestrinCore::AttributeType::Location) return false;
  return facade.IsUserOrigin() || facade.IsSystemAttribute(SystemAttributeIndex::kLegacyId);
}

}  // namespace

bool AddValueCommand::IsEnabled(CommandArgs*) {
  return GetOwnerView()->CanModify() && HasSingleNoteSelected() && CanEditSelectedNote();
}

// Works in two passes. With an id it adds an empty value and refreshes the pane; without one it
// shows a picker and queues itself again with the chosen id.
void AddValueCommand::DoExecute(CommandArgs* args) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  if (auto* given = dynamic_cast<UuidCommandArgs*>(args); given != nullptr && !given->IsEmpty()) {
    const AutoUuid attributeId = given->GetValue();
    FrameLists* frame = GetFrameCore();
    // Without a current note no value is added, yet the popup variables and the pane below are
    // still updated.
    if (frame != nullptr && frame->HasCurrentNote())
      GetSelectedNoteFacade().AddEmptyValue(attributeId.Get());
    // Set before the pane is rebuilt, so the rebuild can already see which attribute was added.
    if (WindowPopupVars* vars = GetPopupVars()) vars->SetAttributeId(attributeId.Get());
    // Rebuilt also when the note had the value: the pane then offers it for editing.
    if (WindowPanes* panes = GetWindowPanes();
        panes != nullptr && GetAttributeDialogsHost() != nullptr)
      GetAttributeDialogsHost()->RebuildAttributesPane(*panes);
    return;
  }
  if (GetAttributeDialogsHost() == nullptr) return;
  KestrinCore::Note* note = GetSelectedNote();
  if (note == nullptr) return;
  // Ids are kept because the filter runs and the code below continues after the picker has run;
  // each use looks the note up again.
  const AutoUuid noteId(note->GetId());
  const KestrinCore::Note* templateNote = GetSelectedNoteTemplate();
  // A null id stands for no template, and the filter tests for it before looking it up.
  const AutoUuid templateId =
      templateNote != nullptr ? AutoUuid(templateNote->GetId()) : AutoUuid();
  // Returns true for attributes to leave out of the picker. It refers to local ids of this method,
  // so it must not be kept after PickAttribute returns.
  const AttributePickFilter leaveOut = [manager, &noteId,
                                        &templateId](const KestrinCore::Attribute& attribute) {
    const AttributeFacade facade(&attribute);
    // These are left out whether or not the note has a value for them.
    if (facade.IsCommonCategory() || facade.IsSystemAttribute(SystemAttributeIndex::kRecurring) ||
        !facade.IsEditable())
      return true;
    // Left out because the note has it already; the next test does the same for what its template
    // has.
    if (NoteFacade::FromNoteId(*manager, noteId.Get()).ContainsValue(facade.GetId())) return true;
    return !templateId.Get().IsNull() &&
           NoteFacade::FromNoteId(*manager, templateId.Get()).ContainsValue(facade.GetId());
  };
  const AutoUuid chosen = GetAttributeDialogsHost()->PickAttribute(
      OwnerForm(GetMainWindow()), *GetOwnerView(), *manager->GetAttributeRepository(), leaveOut);
  // Tested once more, since the note may have gained the value while the picker was open.
  if (chosen.Get().IsNull() ||
      NoteFacade::FromNoteId(*manager, noteId.Get()).ContainsValue(chosen.Get()))
    return;
  // Added once the list has closed, in a step of its own; a view closed by then is not looked for.
  MainWindowRole* main = GetMainWindow();
  if (main == nullptr || main->GetForm() == nullptr) return;
  // The queued call carries the view's id, not its pointer, so a view closed in the meantime is
  // simply not found.
  const int viewId = GetOwnerView()->GetId();
  // The queued connection delays the call until control is back in the event loop, after this
  // command has finished. With the form as context, Qt drops the call if the form is destroyed
  // first.
  QMetaObject::invokeMethod(
      main->GetForm(),
      [main, viewId, chosen] {
        Window* window = main->GetWindow();
        View* view = window != nullptr ? window->FindView(viewId) : nullptr;
        if (view == nullptr) return;
        // A filled argument sends the second run into the first branch above, so the picker does
        // not open twice.
        UuidCommandArgs value(chosen.Get());
        view->Execute(CommandIds::Misc::AddValue, &value);
      },
      Qt::QueuedConnection);
}

// Makes the same checks as DoExecute, so the menu does not offer an attribute that has nothing to
// edit.
bool AttributePropertiesCommand::IsEnabled(CommandArgs* args) {
  if (GetAttributeDialogsHost() == nullptr || !GetOwnerView()->CanModify()) return false;
  const KestrinCore::Attribute* attribute =
      FindTargetAttribute(GetEntityManager(), GetOwnerView(), args);
  return attribute != nullptr && HasEditableProperties(*attribute);
}

void AttributePropertiesCommand::DoExecute(CommandArgs* args) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || GetAttributeDialogsHost() == nullptr) return;
  KestrinCore::Attribute* attribute = FindTargetAttribute(manager, GetOwnerView(), args);
  if (attribute == nullptr) return;
  // Recorded before the editable test, so the popup variables name this attribute even when no
  // dialog opens.
  if (WindowPopupVars* vars = GetPopupVars()) vars->SetAttributeId(attribute->GetId());
  // A built-in one other than Legacy ID, or a location, has nothing to edit.
  if (!HasEditableProperties(*attribute)) return;
  KestrinCore::AttributeRepository& repository = *manager->GetAttributeRepository();
  // Without its own name: a rename onto another attribute's name is refused.
  const QStringList taken = GetAttributeNames(repository, attribute);
  // False ends the command without an undo label.
  if (!GetAttributeDialogsHost()->EditAttribute(OwnerForm(GetMainWindow()), repository, *attribute,
                                                taken))
    return;
  // Read after the edit, so the label shows the new name following a rename.
  if (UndoService* undo = GetCoreSession()->GetUndoService())
    undo->SetActionName(AttributeFacade(attribute).GetDisplayName());
}

bool NewAttributeCommand::IsEnabled(CommandArgs*) {
  return GetAttributeDialogsHost() != nullptr && GetOwnerView()->CanModify();
}

// Creates an attribute through the dialog, shows it in the active perspective and places its
// column after the one whose header menu was opened. The dialog calls back into make, which opens
// the transaction; the commit follows here after the dialog has returned.
void NewAttributeCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  View* view = GetOwnerView();
  if (manager == nullptr || GetAttributeDialogsHost() == nullptr) return;
  // The column whose header menu was opened, which the new column follows.
  AutoUuid afterId;
  ViewSession* viewSession = view->GetViewSession();
  if (TreeList* tree = GetOutlineTree();
      tree != nullptr && viewSession != nullptr && GetNoteListOperations() != nullptr) {
    // The id is taken from a column found in the list. If that column is not there, afterId stays
    // null and the new column keeps its place.
    if (TreeListColumn* column = GetNoteListOperations()->FindColumnForAttribute(
            *tree, viewSession->GetColumnAttributeId()))
      afterId = GetNoteListOperations()->GetColumnAttributeId(*column);
  }
  ResetUnitOfWorkOutsideTransaction(manager);
  KestrinCore::AttributeRepository& repository = *manager->GetAttributeRepository();
  // Falls back to 255 without a limits object. At that limit 254 counted attributes allow one
  // more, and 255 stop the command with a message before the dialog opens.
  const int limit = manager->GetLimits() != nullptr ? manager->GetLimits()->GetSecondLimit() : 255;
  if (repository.CountByOrigin(1) >= limit) {
    ShowViewCommandMessage(
        FormatText(LoadResString(Reconst::ErrorMaxAttributesReached), {QString::number(limit)}));
    return;
  }
  WindowFocus* main = GetWindowFocus();
  // Left empty until make runs, so a cancelled dialog opens no transaction. Declared out here
  // because it must outlive the callback and be committed below.
  std::optional<ScopedTransaction> transaction;
  bool listFocused = false;
  AutoUuid newId;
  QString name;
  // Called by the dialog to build the attribute. When creation fails newId stays null, and the
  // check after the dialog then leaves without a commit.
  const AttributeMaker make = [&](KestrinCore::AttributeType type, const QString& title,
                                  const QString& category) {
    // Read while the dialog is still handling the request, before the new attribute can change
    // what has the focus.
    listFocused = main != nullptr && main->IsAttributesListActive();
    transaction.emplace(GetCoreSession());
    KestrinCore::Attribute* attribute =
        CreateAttribute(type, KestrinCore::AttributeEditable::Editable, ToCoreString(title).get(),
                        ToCoreString(category).get());
    if (attribute == nullptr) return attribute;
    newId = AutoUuid(attribute->GetId());
    name = title;
    repository.Add(attribute);
    return attribute;
  };
  // Stops when the dialog was not accepted, when make was not called, or when it created nothing.
  // An open transaction is then destroyed without being committed.
  if (!GetAttributeDialogsHost()->RunNewAttribute(OwnerForm(main), repository,
                                                  GetAttributeNames(repository, nullptr), make) ||
      !transaction || newId.Get().IsNull())
    return;
  // Looked up again so that the undo label uses the display name; the typed title remains as the
  // fallback.
  if (KestrinCore::Attribute* made = repository.Find(newId.Get()))
    name = AttributeFacade(made).GetDisplayName();
  KestrinCore::Perspective* perspective = view->GetActivePerspective();
  if (perspective != nullptr) {
    // Shown first and then moved. With columns Title, Status and Due and the menu opened on
    // Status, a new Cost lands between Status and Due.
    ShowPerspectiveAttribute(perspective, newId.Get());
    if (!afterId.Get().IsNull())
      MovePerspectiveAttributeAfter(perspective, newId.Get(), afterId.Get());
  }
  transaction->CommitWithUndo(CommandIds::View::NewAttribute, name);
  // Ends the transaction before the section's column state is changed below, which keeps that
  // change out of the undo step.
  transaction.reset();
  // Without a column to follow, or when the attributes list had the focus, no column is added to
  // the section.
  if (afterId.Get().IsNull() || listFocused) return;
  CoreSession* session = GetCoreSession();
  if (session == nullptr || session->GetNotebookSession() == nullptr) return;
  const AutoUuid perspectiveId = view->GetActivePerspectiveId();
  SectionSession& section = session->GetNotebookSession()->GetSectionSession(view->GetSectionId());
  // The section keeps its own columns for each perspective, so the new one is inserted there too,
  // after the same neighbour.
  section.AddColumn(perspectiveId.Get(), ColumnSession(newId.Get(), true), afterId.Get());
}

// Asks whether the notebook is editable, where the neighbouring commands ask whether the view can
// be modified.
bool AttributesCommand::IsEnabled(CommandArgs*) {
  return GetAttributeDialogsHost() != nullptr && GetOwnerView()->IsNotebookEditable();
}

// Commits the current step with an empty label before the dialog opens, so that changes made in
// the dialog do not end up inside it.
void AttributesCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || GetAttributeDialogsHost() == nullptr) return;
  // The dialog's buttons run commands of their own, each in its own transaction.
  CommitWithUndo(GetCoreSession(), CommandIds::View::Attributes, QString());
  GetAttributeDialogsHost()->RunAttributes(OwnerForm(GetMainWindow()), *GetOwnerView(),
                                           *manager->GetAttributeRepository());
}

bool DeleteAttributeCommand::IsEnabled(CommandArgs* args) {
  if (!GetOwnerView()->CanModify()) return false;
  KestrinCore::Attribute* attribute = FindTargetAttribute(GetEntityManager(), GetOwnerView(), args);
  return attribute != nullptr && AttributeFacade(attribute).IsUserOrigin();
}

// Asks first, then removes the attribute in one undo step. For text or identifying attributes it
// also clears the values and rewrites the index of the notes that have them.
void DeleteAttributeCommand::DoExecute(CommandArgs* args) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || theApp == nullptr) return;
  ResetUnitOfWorkOutsideTransaction(manager);
  KestrinCore::Attribute* attribute = FindTargetAttribute(manager, GetOwnerView(), args);
  // Only user attributes go: the built-in ones are part of every notebook.
  if (attribute == nullptr || !AttributeFacade(attribute).IsUserOrigin()) return;
  const AttributeFacade facade(attribute);
  // Name and id are copied before the question, as the attribute is looked up again by id
  // afterwards.
  const QString name = facade.GetDisplayName();
  const AutoUuid attributeId(facade.GetId());
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetIcon(TaskDialog::Warning)
      .SetMessage(FormatText(LoadResString(Reconst::DeleteAttributeQuestion), {name}))
      .SetOkCaption(LoadResString(Reconst::DeleteAttributeButtonCaption))
      .SetCancelDefault(1);
  if (!dialog.Execute()) return;
  WindowFocus* main = GetWindowFocus();
  // Noted before the deletion, which may rebuild the list and lose its focus.
  const bool listFocused = main != nullptr && main->IsAttributesListActive();
  {
    // Declared before the transaction and so destroyed after it: the transaction has ended by the
    // time the update scope closes.
    ScopedAppUpdate update;
    ScopedTransaction transaction(GetCoreSession());
    attribute = manager->GetAttributeRepository()->Find(attributeId.Get());
    // The attribute disappeared while the question was open, so there is nothing left to delete.
    if (attribute == nullptr) return;
    // For other attributes no note is touched here, and the method goes straight to removing the
    // attribute.
    if (AttributeFacade(attribute).IsTextOrIdentifying()) {
      // The values are in the full-text rows of the notes: those rows are written again without
      // them. Templates have no rows.
      const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> criteria(CreateCriteriaList());
      const KestrinCore::DestroyingPtr<KestrinCore::Criterion> noTemplate(
          CreateValuelessCriterion(&::GetSystemAttributeId(SystemAttributeIndex::kTemplateName),
                                   KestrinCore::Condition::IsEmpty, KestrinCore::ValueType::Text));
      const KestrinCore::DestroyingPtr<KestrinCore::Criterion> hasValue(
          CreateValuelessCriterion(&attributeId.Get(), KestrinCore::Condition::IsNotEmpty,
                                   AttributeFacade(attribute).GetValueType()));
      criteria->Add(*noTemplate);
      criteria->Add(*hasValue);
      // Collected before any note is changed: removing a value alters the very condition the
      // enumerator matches on. The inner scope also destroys the enumerator before the changes
      // begin.
      std::vector<KestrinCore::Note*> notes;
      {
        const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Note*>> matching(
            manager->GetNoteRepository()->GetNotesMatching(*criteria));
        while (matching && matching->MoveNext()) notes.push_back(matching->GetCurrent());
      }
      const KestrinCore::IndexOptions options{true, true};
      for (KestrinCore::Note* note : notes) {
        // The value has to go before IndexNote runs, otherwise the rewritten rows would still
        // contain it.
        note->GetAttributeValueMap().RemoveValue(attributeId.Get());
        manager->GetIndexService()->IndexNote(note, &options);
      }
    }
    // Removed last, because the search and the clearing of values above still need the attribute's
    // type and id.
    manager->GetAttributeRepository()->Remove(attribute);
    transaction.CommitWithUndo(CommandIds::View::DeleteAttribute, name);
  }
  // listFocused can be true just when main is not null, so the pointer needs no second test.
  if (listFocused) main->FocusAttributesList();
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
