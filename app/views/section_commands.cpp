/*
 * Carries out a view's commands on its section and section group. Enabling tests read the owner
 * view's state; the execute steps fetch entities through the entity manager and change them. The
 * creating commands open a transaction of their own and share one finishing step, which adds a
 * first note, commits and asks the window to show the section. The other commands that edit here
 * change entities directly and then name the undo step. Dialogs and view switches can run other
 * code, so ids are kept across them and entities are looked up again before they are changed.
 */
#include "views/section_commands.h"

#include "api/collections.h"
#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/application_options.h"
#include "commands/command_routing.h"
#include "commands/notebook_create.h"
#include "commands/notebook_properties.h"
#include "commands/rename_dialogs.h"
#include "commands/window_requests.h"
#include "interop/core_strings.h"
#include "sessions/app_link_utils.h"
#include "sessions/current_user.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/undo_service.h"
#include "startup/app.h"
#include "views/view_command_services.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace ViewCommandImplementations {
namespace {

using KestrinCore::DestroyingPtr;

// Highest colour code the colour command accepts. It is itself a valid value, so the range test
// includes it.
constexpr int kNoColor = 16;

QString Title(const KestrinCore::Section& section) { return ToUnicodeString(section.GetTitle()); }

// Labels the undo step with the title of what was changed. Without a session the edit stands and
// no label is set.
void SetActionName(CoreSession* session, const QString& name) {
  if (session != nullptr) session->GetUndoService()->SetActionName(name);
}

// Shared test for creating, renaming and colouring. Moving and deleting do not use it: they test
// the section itself with IsSystemSection, and deleting has its own branch for the deleted-items
// group.
bool IsOrdinaryEditable(View* view) {
  return view->IsNotebookEditable() && !view->IsInSystemSectionGroup();
}

// The section's first note, from the section's default template.
void AddFirstNote(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& sectionId) {
  // A section without an outline simply gets no note; the caller goes on and commits it all the
  // same.
  KestrinCore::Outline* outline = manager.GetOutline(sectionId);
  if (outline == nullptr) return;
  OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
  builder->AddLastChild(outline->GetRoot(),
                        manager.GetNoteService()->GetDefaultTemplateId(sectionId));
}

// Commits the new section with its note as one undo step and has the window open its view.
void FinishNewSection(InternalViewCommand& command, CoreSession& session,
                      ScopedTransaction& transaction, const KestrinCore::Uuid& sectionId,
                      const std::string& actionInfo, const QString& caption, WindowRequests* main) {
  // Held locally because callers pass a reference obtained from the section object, while the id
  // is still needed after the unit of work has been reset.
  const AutoUuid id(sectionId);
  AddFirstNote(*session.GetEntityManager(), id.Get());
  // Covers everything made since the caller opened the transaction. For a new group that is the
  // group, its section and the note, so one undo takes back all three.
  transaction.CommitWithUndo(actionInfo, caption);
  // The unit of work is reset on both sides of the transaction: callers do it before opening
  // theirs, this line after the commit. From here on only the id is used, no entity pointer.
  ResetUnitOfWorkOutsideTransaction(session.GetEntityManager());
  (void)command;
  // Without a window the section is still created, but no view is switched to it.
  if (main != nullptr) main->PostActivateSectionView(id.Get());
}

}  // namespace

// --- New sections and groups ---

bool NewSectionAbstractCommand::IsEnabled(CommandArgs*) {
  return IsOrdinaryEditable(GetOwnerView());
}

// Both new-section commands end here and differ only in the predecessor they pass. The section
// gets the stock title from the resources, without asking for a name.
void NewSectionAbstractCommand::CreateSection(const KestrinCore::Uuid& predecessorId) {
  CoreSession* session = GetCoreSession();
  if (session == nullptr) return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  const AutoUuid groupId = GetOwnerView()->GetSectionGroupId();
  const AutoUuid predecessor(predecessorId);
  // The order matters: the ids are read first, then the unit of work is reset, then the
  // transaction opens, early enough to span both the section and its first note.
  ResetUnitOfWorkOutsideTransaction(manager);
  ScopedTransaction transaction(session);
  KestrinCore::Section* section = CreateNewSection(
      *manager, groupId.Get(), LoadResString(Reconst::NewSectionTitle), predecessor.Get());
  // Leaving here skips the commit, and no view is requested.
  if (section == nullptr) return;
  FinishNewSection(*this, *session, transaction, section->GetId(), CommandIds::View::NewSection,
                   Title(*section), GetWindowRequests());
}

// The null id means that no predecessor is given, so CreateNewSection decides the place within the
// group.
void NewSectionCommand::DoExecute(CommandArgs*) { CreateSection(*GetNullUuid()); }

void NewSectionAfterCommand::DoExecute(CommandArgs*) {
  CreateSection(GetOwnerView()->GetSectionId());
}

bool NewSectionGroupCommand::IsEnabled(CommandArgs*) { return IsOrdinaryEditable(GetOwnerView()); }

// Creates a group below the view's current group and at once a section inside it, because what the
// window opens at the end is a section view.
void NewSectionGroupCommand::DoExecute(CommandArgs*) {
  CoreSession* session = GetCoreSession();
  if (session == nullptr) return;
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  const AutoUuid parentId = GetOwnerView()->GetSectionGroupId();
  ResetUnitOfWorkOutsideTransaction(manager);
  ScopedTransaction transaction(session);
  KestrinCore::SectionGroup* group =
      CreateSectionGroup(*manager, parentId.Get(), LoadResString(Reconst::NewSectionGroupTitle));
  if (group == nullptr) return;
  // Title and id are taken from the group before more entities are created. The undo caption is
  // the group's title, not that of the section within it.
  const QString groupTitle = ToUnicodeString(group->GetTitle());
  const AutoUuid groupId(group->GetId());
  KestrinCore::Section* section = CreateNewSection(
      *manager, groupId.Get(), LoadResString(Reconst::NewSectionTitle), *GetNullUuid());
  // The group has already been made at this point; returning skips the one commit that would have
  // stored both.
  if (section == nullptr) return;
  FinishNewSection(*this, *session, transaction, section->GetId(),
                   CommandIds::View::NewSectionGroup, groupTitle, GetWindowRequests());
}

// --- Renames, colour, properties ---

bool RenameSectionCommand::IsEnabled(CommandArgs*) { return IsOrdinaryEditable(GetOwnerView()); }

// The title goes into the dialog as the current name and comes back as the one to store. A false
// result leaves the section untouched.
void RenameSectionCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  KestrinCore::Section* section = GetSection();
  if (manager == nullptr || section == nullptr) return;
  QString title = Title(*section);
  if (!RenameSection(title, *manager, *section)) return;
  // The dialog ran the event loop: the section is looked up again.
  section = GetSection();
  // The section may have gone while the dialog was open; the new title is then dropped.
  if (section == nullptr) return;
  section->SetTitle(*ToCoreString(title));
  SetActionName(GetCoreSession(), title);
}

bool RenameSectionGroupCommand::IsEnabled(CommandArgs*) {
  return IsOrdinaryEditable(GetOwnerView());
}

// Follows the same course as the section rename. The group's id is read before the dialog opens,
// so the second lookup asks for the very group the user was shown.
void RenameSectionGroupCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr) return;
  const AutoUuid groupId = GetOwnerView()->GetSectionGroupId();
  KestrinCore::SectionGroup* group = manager->GetSectionGroupRepository()->Find(groupId.Get());
  if (group == nullptr) return;
  QString title = ToUnicodeString(group->GetTitle());
  if (!RenameSectionGroup(title, *manager, *group)) return;
  group = manager->GetSectionGroupRepository()->Find(groupId.Get());
  if (group == nullptr) return;
  group->SetTitle(*ToCoreString(title));
  SetActionName(GetCoreSession(), title);
}

// The colour comes with the command argument, so the command is disabled without one. Both ends
// are included: 0 and 16 pass, -1 and 17 do not.
bool SetSectionColorCodeCommand::IsEnabled(CommandArgs* args) {
  const ColorCodeCommandArgs* code = AsColorCodeCommandArgs(args);
  return IsOrdinaryEditable(GetOwnerView()) && code != nullptr && code->GetValue() >= 0 &&
         code->GetValue() <= kNoColor;
}

// Relies on IsEnabled for the range; only a missing section or argument is caught here.
void SetSectionColorCodeCommand::DoExecute(CommandArgs* args) {
  KestrinCore::Section* section = GetSection();
  const ColorCodeCommandArgs* code = AsColorCodeCommandArgs(args);
  if (section == nullptr || code == nullptr) return;
  section->SetColorCode(code->GetValue());
  SetActionName(GetCoreSession(), Title(*section));
}

bool SectionPropertiesCommand::IsEnabled(CommandArgs*) {
  return GetOwnerView()->CanModify() && !GetOwnerView()->IsSystemSection();
}

void SectionPropertiesCommand::DoExecute(CommandArgs*) { ShowSectionProperties(GetFrameCore()); }

// --- Move ---

bool MoveCopySectionCommand::IsEnabled(CommandArgs*) {
  // The picker is the only way to name a target, so without a host for it the command stays
  // disabled.
  return GetOwnerView()->IsNotebookEditable() && !GetOwnerView()->IsSystemSection() &&
         GetSectionPickerHost() != nullptr;
}

// Offers the sections of the user's root group and places the view's section directly after the
// chosen one, changing its group first if necessary.
void MoveCopySectionCommand::DoExecute(CommandArgs*) {
  SectionPickerHost* picker = GetSectionPickerHost();
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (picker == nullptr || manager == nullptr) return;
  const AutoUuid ownId(GetOwnerView()->GetSectionId());
  std::vector<SectionPickerRow> rows;
  {
    // The block releases the list before the picker opens. The rows carry title, colour and id, so
    // no section pointer has to outlive the dialog.
    const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> list(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    // A null list is caught in the loop condition and gives no rows.
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
      KestrinCore::Section* section = list->Get(i);
      rows.push_back({Title(*section), section->GetColorCode(), AutoUuid(section->GetId())});
    }
  }
  AutoUuid chosen;
  QWidget* owner = GetFrameCore() != nullptr ? GetFrameCore()->GetParentForm() : nullptr;
  if (picker->RunMoveSection(owner, rows, ownId.Get(), chosen) != SectionPickerHost::kMove) return;
  // A null id means that nothing was chosen, and a section cannot be placed after itself.
  if (chosen.Get().IsNull() || UuidEquals(chosen.Get(), ownId.Get())) return;
  KestrinCore::SectionRepository* sections = manager->GetSectionRepository();
  KestrinCore::Section* own = sections->Find(ownId.Get());
  KestrinCore::Section* target = sections->Find(chosen.Get());
  if (own == nullptr || target == nullptr) return;
  // Placing comes after joining the target's group. A section in a subgroup with a target in the
  // root group is first moved to the root group and then put behind the target; within one group
  // only the order changes.
  if (!UuidEquals(own->GetSectionGroupId(), target->GetSectionGroupId())) {
    KestrinCore::SectionGroup* group =
        manager->GetSectionGroupRepository()->Find(target->GetSectionGroupId());
    if (group == nullptr) return;
    manager->GetSectionService()->MoveSectionToGroup(own, group);
  }
  sections->MoveAfter(own, target);
  SetActionName(GetCoreSession(), Title(*own));
}

// --- Link ---

bool CopySectionLinkCommand::IsEnabled(CommandArgs*) {
  return !GetOwnerView()->IsInDeletedItemsSectionGroup();
}

// Changes nothing in the notebook, so it names no undo step. For the same reason its enabling test
// does not ask whether the notebook is editable.
void CopySectionLinkCommand::DoExecute(CommandArgs*) {
  KestrinCore::Section* section = GetSection();
  if (section == nullptr) return;
  CopyLinkToClipboard(CreateSectionAppLinkText(GetNotebookFileName(), section->GetId(), QString()),
                      Title(*section));
}

// --- Delete ---

bool DeleteSectionCommand::IsEnabled(CommandArgs*) {
  return GetOwnerView()->IsNotebookEditable() && !GetOwnerView()->IsSystemSection();
}

// One command with two outcomes. In the deleted-items group the section is removed for good after
// a warning; anywhere else it is moved into that group, provided its present group keeps at least
// one section.
void DeleteSectionCommand::DoExecute(CommandArgs*) {
  KestrinCore::EntityManager* manager = GetEntityManager();
  if (manager == nullptr || theApp == nullptr) return;
  KestrinCore::SectionRepository* sections = manager->GetSectionRepository();
  const AutoUuid sectionId(GetOwnerView()->GetSectionId());
  // The lock check takes a pointer to a mutable User, while the current user is handed out as
  // const.
  auto& user = const_cast<KestrinCore::User&>(GetCurrentUser());
  if (GetOwnerView()->IsInDeletedItemsSectionGroup()) {
    KestrinCore::Section* section = sections->Find(sectionId.Get());
    if (section == nullptr) return;
    // Notes another device edits are not deleted from under it.
    if (manager->GetSectionService()->HasNotesLockedByOtherUsers(section, &user)) {
      ShowViewCommandMessage(LoadResString(Reconst::ErrorCannotDeleteSectionEditedByOthers));
      return;
    }
    TaskDialog dialog = theApp->CreateOkCancelDialog();
    dialog.SetIcon(TaskDialog::Warning)
        .SetMessage(FormatText(LoadResString(Reconst::DeleteSectionQuestion), {Title(*section)}))
        .SetOkCaption(LoadResString(Reconst::DeleteNotesButtonCaption))
        .SetCancelDefault(1);
    if (!dialog.Execute()) return;
    section = sections->Find(sectionId.Get());
    if (section == nullptr) return;
    // Read before the removal, because the undo label needs the title and the section must not be
    // touched afterwards.
    const QString title = Title(*section);
    sections->Remove(section);
    SetActionName(GetCoreSession(), title);
    return;
  }
  const AutoUuid groupId = GetOwnerView()->GetSectionGroupId();
  // With a count of 1 the command ends in a message; with 2 it goes on and one section is left
  // behind.
  if (sections->CountSectionsOfGroup(groupId.Get()) <= 1) {
    // Only selects the wording: the message speaks of a section group if the user's root group has
    // child groups, otherwise of the notebook.
    const bool hasGroups =
        manager->GetSectionGroupRepository()->CountChildren(GetUserRootSectionGroupId()) != 0;
    ShowViewCommandMessage(LoadResString(hasGroups ? Reconst::ErrorCannotDeleteSectionInSectionGroup
                                                   : Reconst::ErrorCannotDeleteSectionInNotebook));
    return;
  }
  KestrinCore::Section* section = sections->Find(sectionId.Get());
  if (section == nullptr) return;
  if (manager->GetSectionService()->HasNotesLockedByOtherUsers(section, &user)) {
    ShowViewCommandMessage(LoadResString(Reconst::ErrorCannotDeleteSectionEditedByOthers));
    return;
  }
  TaskDialog dialog = theApp->CreateOkCancelDialog();
  dialog.SetMessage(FormatText(LoadResString(Reconst::TrashSectionQuestion), {Title(*section)}))
      .SetOkCaption(LoadResString(Reconst::MoveToTrashButtonCaption))
      .SetCancelDefault(1);
  if (!dialog.Execute()) return;
  section = sections->Find(sectionId.Get());
  if (section == nullptr) return;
  // The window leaves the section before it is moved. With sections A, B and C, deleting A (index
  // 0) goes to the next view, as nothing precedes it in the group; deleting B or C goes to the
  // previous one.
  const bool first = sections->GetIndexInGroup(section) == 0;
  CommandArgs none;
  ExecuteCommand(first ? CommandIds::Window::NextView : CommandIds::Window::PreviousView, &none);
  // Switching views runs other commands' code, so the section is fetched once more. If it or the
  // deleted-items group is missing, nothing is moved, though the view has already changed.
  section = sections->Find(sectionId.Get());
  KestrinCore::SectionGroup* trash =
      manager->GetSectionGroupRepository()->Find(GetDeletedItemsSectionGroupId());
  if (section == nullptr || trash == nullptr) return;
  const QString title = Title(*section);
  manager->GetSectionService()->MoveSectionToGroup(section, trash);
  SetActionName(GetCoreSession(), title);
}

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
