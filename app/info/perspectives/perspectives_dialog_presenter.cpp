/*
 * Carries the user's actions in the dialog into the repository's perspectives and writes the
 * outcome back to the view. The constructor only connects the view; SelectInitialPerspective fills
 * the list, and a selection then returns through OnPerspectiveSelected, which loads the details
 * and opens a criteria editor on that perspective's own criteria. currentId_ holds the selection
 * as an id, and handlers look the object up anew for each action. Edits go straight into the
 * perspective objects. Commands of the section view need those edits flushed and the criteria
 * editor closed first, and a fresh selection afterwards.
 */
#include "info/perspectives/perspectives_dialog_presenter.h"

#include <QFileInfo>
#include <new>
#include <vector>

#include "api/attribute_repository.h"
#include "api/object_deleter.h"
#include "api/perspective_repository.h"
#include "api/system_attributes.h"
#include "api/system_perspectives.h"
#include "base/command_ids.h"
#include "base/file_names.h"
#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "info/search/criteria_presenter.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "platform/res_string.h"
#include "sessions/attribute_filters.h"
#include "sessions/core_lookups.h"
#include "sessions/filter_criteria.h"
#include "sessions/perspective_rules.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "settings/shortcut_texts.h"
#include "startup/app.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;
using KestrinCore::Perspective;
using KestrinCore::PerspectiveType;

// Takes ownership of a newly created object and turns a null result into an exception, so callers
// can dereference what they get without a check.
template <class T>
DestroyingPtr<T> Made(T* made) {
  if (made == nullptr) throw std::bad_alloc();
  return DestroyingPtr<T>(made);
}

const KestrinCore::Uuid& TitleId() { return GetSystemAttributeId(SystemAttributeIndex::kTitle); }

// The perspectives of a list the repository made, borrowed.
template <class F>
void ForEach(KestrinCore::DestroyableList<Perspective*>* made, F f) {
  // The list is destroyed when the loop ends, also if f throws. A null list leads to no calls.
  const DestroyingPtr<KestrinCore::DestroyableList<Perspective*>> list(made);
  for (int32_t i = 0; list && i < list->GetCount(); ++i) f(*list->Get(i));
}

// Gathered into a vector because OnSortChanged needs the number of columns and the second one. A
// null enumerator gives an empty vector.
std::vector<AutoUuid> ShownIds(const Perspective& perspective) {
  std::vector<AutoUuid> ids;
  const DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> shown(
      perspective.GetVisibleAttributes().GetEnumerator());
  while (shown && shown->MoveNext()) ids.emplace_back(*shown->GetCurrent());
  return ids;
}

// Without an application object the message still appears, in a plain task dialog with no cancel
// button.
void ShowProgramError(const QString& text) {
  if (theApp != nullptr) {
    theApp->ShowError(text);
    return;
  }
  TaskDialog().SetIcon(TaskDialog::Error).SetMessage(text).NoCancelButton().Execute();
}

bool Confirm(TaskDialog dialog) { return dialog.Execute(); }

}  // namespace

// The manager, the section view and both views are held by reference and have to outlive the
// presenter, and the manager must supply both repositories. perspectiveId waits in currentId_ as
// the row to select first. The two callbacks get defaults here and can be replaced or emptied;
// ImportLegacyFilter checks them before each call.
PerspectivesDialogPresenter::PerspectivesDialogPresenter(PerspectivesDialogView& view,
                                                         CriteriaView& criteriaView,
                                                         KestrinCore::EntityManager& manager,
                                                         View& sectionView, bool templatesMode,
                                                         const KestrinCore::Uuid& perspectiveId)
    : SelectFilterFile([] { return SelectLegacyFilterFile(GetLegacyFiltersFolder()); }),
      ShowMessage(ShowProgramError),
      view_(view),
      criteriaView_(criteriaView),
      sectionView_(sectionView),
      templatesMode_(templatesMode),
      currentId_(perspectiveId),
      manager_(manager),
      attributes_(*manager.GetAttributeRepository()),
      perspectives_(*manager.GetPerspectiveRepository()) {
  // Done in the body, when all members are initialised, because the view may call back from here
  // on.
  view_.SetListener(this);
  view_.SetCaption(
      FormatText(LoadResString(Reconst::PerspectivesDialogCaption), {sectionView_.GetTitle()}));
  // The move handlers do not look at the mode, so the view has to stop moves of templates.
  if (templatesMode_) view_.DisableReordering();
}

PerspectivesDialogPresenter::~PerspectivesDialogPresenter() {
  // The view is detached first, so that nothing it reports while the criteria editor is torn down
  // reaches a presenter that is going away.
  view_.SetListener(nullptr);
  criteriaPresenter_.reset();
}

// Returns null for a null or unknown id, which callers have to check. The result stays the
// repository's, and it should not be kept across a section command, after which perspectives are
// loaded again.
Perspective* PerspectivesDialogPresenter::Find(const KestrinCore::Uuid& id) {
  if (id.IsNull()) return nullptr;
  return perspectives_.FindById(id);
}

void PerspectivesDialogPresenter::AddRow(const Perspective& perspective) {
  view_.AddPerspective(perspective.GetId(), ToUnicodeString(perspective.GetTitle()),
                       GetPerspectiveImageIndex(perspective));
}

// Appends only: Reload clears the rows beforehand, and the first fill counts on an empty list.
void PerspectivesDialogPresenter::LoadList() {
  auto* list = templatesMode_ ? perspectives_.FindTemplatePerspectives()
                              : perspectives_.FindBySection(sectionView_.GetSectionId());
  ForEach(list, [this](const Perspective& perspective) { AddRow(perspective); });
}

// Chooses no row itself. Callers save the selected id beforehand and select it again afterwards,
// which also brings back the criteria editor.
void PerspectivesDialogPresenter::Reload() {
  view_.BeginUpdate();
  view_.ClearPerspectives();
  LoadList();
  view_.EndUpdate();
}

void PerspectivesDialogPresenter::LoadTemplates() {
  ForEach(perspectives_.FindTemplatePerspectives(), [this](const Perspective& perspective) {
    // Templates with visibility 0 are left out of the menu, while LoadList still lists them in
    // templates mode.
    if (perspective.GetVisibility() == 0) return;
    view_.AddTemplate(perspective.GetId(), ToUnicodeString(perspective.GetTitle()),
                      GetPerspectiveImageIndex(perspective));
  });
}

void PerspectivesDialogPresenter::SelectInitialPerspective() {
  if (initialised_) return;
  // Set first: selecting a row reports back into this presenter.
  initialised_ = true;
  LoadList();
  if (!templatesMode_) LoadTemplates();
  if (templatesMode_) {
    AutoUuid first;
    ForEach(perspectives_.FindTemplatePerspectives(), [&first](const Perspective& perspective) {
      // A null id means "none found yet": with templates A, B and C, A is taken and the other two
      // no longer pass the test.
      if (first.Get().IsNull()) first = perspective.GetId();
    });
    if (!first.Get().IsNull()) view_.SelectPerspective(first.Get());
  } else {
    // Selecting a row assigns currentId_, so the view gets a reference to a separate value and not
    // to the member that changes during the call.
    const AutoUuid requested = currentId_;
    view_.SelectPerspective(requested.Get());
  }
}

// A null id is never the default, even if the section itself reports a null one.
bool PerspectivesDialogPresenter::IsDefaultPerspective(const KestrinCore::Uuid& id) {
  return !id.IsNull() && UuidEquals(id, sectionView_.GetDefaultPerspectiveId().Get());
}

// A section keeps its default and at least one perspective: of two, the one that is not the
// default can go; a single one cannot. DeletePerspective does not repeat this test.
bool PerspectivesDialogPresenter::CanDeletePerspective(const KestrinCore::Uuid& id) {
  return Find(id) != nullptr && !IsDefaultPerspective(id) &&
         perspectives_.CountBySection(sectionView_.GetSectionId()) > 1;
}

// The section view's command supplies the caption for this very perspective, so the menu text
// follows the command's state.
QString PerspectivesDialogPresenter::GetConvertCaption(const KestrinCore::Uuid& id) {
  UuidCommandArgs args(id);
  return sectionView_.GetState(CommandIds::View::ConvertDefaultPerspective, &args).GetCaption();
}

QString PerspectivesDialogPresenter::GetShortcutText(int position) {
  return templatesMode_ ? QString() : GetPerspectiveShortcutText(position);
}

// The null id stands for "no attribute". A tree gets just that entry in both boxes. A list gets it
// only for grouping: with five visible attributes, one of them hidden in this dialog, the group
// box has five entries and the sort box four.
void PerspectivesDialogPresenter::FillOrderChoices(const Perspective& perspective) {
  view_.ClearGroupItems();
  view_.ClearSortItems();
  const bool tree = perspective.GetType() == PerspectiveType::Tree;
  const AutoUuid none;
  view_.AddGroupItem(none.Get(), LoadResString(tree ? Reconst::GroupedByParentPerspectiveCaption
                                                    : Reconst::UngroupedPerspectiveCaption));
  if (tree) {
    view_.AddSortItem(none.Get(), LoadResString(Reconst::SortManuallyCaption));
    return;
  }
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Attribute*>> visible(
      attributes_.GetVisibleSorted(0));
  for (int32_t i = 0; visible && i < visible->GetCount(); ++i) {
    const KestrinCore::Attribute& attribute = *visible->Get(i);
    if (IsHiddenInPerspectivesDialog(attribute)) continue;
    const QString name = ToUnicodeString(attribute.GetTitle());
    view_.AddGroupItem(attribute.GetId(), name);
    view_.AddSortItem(attribute.GetId(), name);
  }
}

void PerspectivesDialogPresenter::OnPerspectiveSelected(const KestrinCore::Uuid& id) {
  // Stored before the lookup, so an unknown or null id also replaces the old selection; the
  // details on the right then stay as they were.
  currentId_ = id;
  Perspective* perspective = Find(id);
  if (perspective == nullptr) return;
  // The boxes have to be filled before an entry is selected in them below.
  FillOrderChoices(*perspective);
  const bool isDefault = IsDefaultPerspective(id);
  const bool isList = perspective->GetType() == PerspectiveType::List;
  // A list with two criteria shows its rules unless it is the section's default; a tree never
  // does.
  const bool filterShown = isList && perspective->GetCriteria().GetCount() > 0 && !isDefault;
  view_.SetImageIndex(GetPerspectiveImageIndex(*perspective));
  view_.SetTitle(ToUnicodeString(perspective->GetTitle()));
  view_.SetTitleEditable(true);
  criteriaView_.SetReadOnly(false);
  view_.SetFilterRulesVisible(filterShown);
  const KestrinCore::OrderSpec* group = perspective->GetGroupSpec();
  view_.SelectGroupItem(group != nullptr ? group->GetAttributeId() : AutoUuid().Get());
  view_.SetGroupEnabled(filterShown);
  const KestrinCore::OrderSpec* sort = perspective->GetSortSpec();
  // The sort box of a list has no null entry, so a list without a sort order shows the title
  // attribute. This only sets the box; no order is written to the perspective. A tree falls back
  // to its single manual entry.
  if (sort != nullptr)
    view_.SelectSortItem(sort->GetAttributeId());
  else
    view_.SelectSortItem(isList ? TitleId() : AutoUuid().Get());
  view_.SetSortEnabled(isList);
  // Without this reset the new editor would be built before the assignment destroys the old one,
  // and for a moment two editors would share the same criteria view.
  criteriaPresenter_.reset();
  criteriaPresenter_ =
      std::make_unique<CriteriaPresenter>(criteriaView_, perspective->GetCriteria(), manager_);
}

void PerspectivesDialogPresenter::OnTitleChanged(const QString& text) {
  Perspective* perspective = Current();
  // Blank text is ignored, so the perspective keeps its last title while the user empties the
  // field.
  if (perspective == nullptr || IsBlank(text)) return;
  perspective->SetTitle(*ToCoreString(text));
  view_.SetTitle(text);
}

void PerspectivesDialogPresenter::OnGroupChanged(const KestrinCore::Uuid& attributeId) {
  Perspective* perspective = Current();
  if (perspective == nullptr) return;
  const KestrinCore::Attribute* attribute =
      attributeId.IsNull() ? nullptr : attributes_.Find(attributeId);
  // The null entry and an id the repository does not know both end the grouping.
  if (attribute == nullptr) {
    perspective->SetGroupSpec(nullptr);
    return;
  }
  // The direction comes from the attribute, as the dialog offers no choice of it. The order is
  // destroyed on return, so the perspective is only lent it.
  const DestroyingPtr<KestrinCore::OrderSpec> order = Made(CreateOrderSpec(
      attribute->GetId(), attribute->GetValueType(), GetDefaultOrderDirection(*attribute)));
  perspective->SetGroupSpec(order.get());
}

void PerspectivesDialogPresenter::OnSortChanged(const KestrinCore::Uuid& attributeId,
                                                const KestrinCore::Uuid& previousAttributeId) {
  Perspective* perspective = Current();
  if (perspective == nullptr) return;
  const KestrinCore::Attribute* attribute =
      attributeId.IsNull() ? nullptr : attributes_.Find(attributeId);
  // Unlike grouping, sorting cannot be removed here: a null or unknown attribute changes nothing.
  if (attribute == nullptr) return;
  const DestroyingPtr<KestrinCore::OrderSpec> order = Made(CreateOrderSpec(
      attribute->GetId(), attribute->GetValueType(), GetDefaultOrderDirection(*attribute)));
  perspective->SetSortSpec(order.get());
  // The sort attribute stays in sight as a column.
  const std::vector<AutoUuid> shown = ShownIds(*perspective);
  // With only Title shown, sorting by Due adds Due. With Title and Due shown and Due the previous
  // sort attribute, sorting by Priority replaces Due. If the second column was not the previous
  // sort attribute, or there are three or more, the user's columns stay untouched.
  if (shown.size() < 2) {
    ShowPerspectiveAttribute(perspective, attributeId);
  } else if (shown.size() == 2 && !previousAttributeId.IsNull() &&
             shown[1] == previousAttributeId) {
    const AutoUuid previous(previousAttributeId);
    HidePerspectiveAttribute(perspective, previous.Get());
    ShowPerspectiveAttribute(perspective, attributeId);
  }
}

// Takes over the object and passes it to the repository, which is why callers release their
// pointers. The id is read before that, and the row is made from the object the repository then
// returns.
void PerspectivesDialogPresenter::AddAndSelect(Perspective* made) {
  const AutoUuid id(made->GetId());
  perspectives_.Add(made);
  Perspective* added = Find(id.Get());
  if (added == nullptr) return;
  AddRow(*added);
  view_.SelectPerspective(id.Get());
}

void PerspectivesDialogPresenter::NewTreePerspective() {
  // Focus moves before anything is created, so whatever leaving an edit field triggers still
  // concerns the old selection.
  view_.FocusPerspectiveList();
  const AutoUuid id(
      AddNewSectionPerspective(perspectives_, PerspectiveType::Tree, sectionView_.GetSectionId())
          ->GetId());
  // The helper has already added the perspective to the repository, so AddAndSelect must not be
  // used here; it would add it twice.
  if (Perspective* added = Find(id.Get())) AddRow(*added);
  view_.SelectPerspective(id.Get());
}

void PerspectivesDialogPresenter::NewListPerspective() {
  view_.FocusPerspectiveList();
  const AutoUuid id(
      AddNewSectionPerspective(perspectives_, PerspectiveType::List, sectionView_.GetSectionId())
          ->GetId());
  if (Perspective* added = Find(id.Get())) AddRow(*added);
  view_.SelectPerspective(id.Get());
}

void PerspectivesDialogPresenter::NewFromTemplate(const KestrinCore::Uuid& templateId) {
  view_.FocusPerspectiveList();
  const Perspective* found = Find(templateId);
  if (found == nullptr) return;
  const KestrinCore::Uuid& sectionId = sectionView_.GetSectionId();
  DestroyingPtr<Perspective> clone = Made(found->CloneToSection(sectionId));
  // Worked out before the clone joins the repository, so that the clone's own title is not among
  // those it is compared with.
  const DestroyingPtr<KestrinCore::String> unique =
      Made(perspectives_.MakeUniqueTitle(clone->GetTitle(), sectionId));
  clone->SetTitle(*unique);
  AddAndSelect(clone.release());
}

// Throws on failure, in which case RunViewCommand stops before the command starts.
void PerspectivesDialogPresenter::Flush() { FlushOrThrow(&manager_); }

// Leaves the dialog without a criteria editor and with earlier perspective pointers out of date.
// Callers therefore work with ids and have the selection loaded again. A null perspectiveId runs
// the command without an id.
void PerspectivesDialogPresenter::RunViewCommand(const std::string& id,
                                                 const KestrinCore::Uuid* perspectiveId) {
  // The command empties the unit of work: the dialog's changes go first, and the criteria
  // editor lets go of the list it edits.
  Flush();
  criteriaPresenter_.reset();
  if (perspectiveId != nullptr) {
    UuidCommandArgs args(*perspectiveId);
    sectionView_.Execute(id, &args);
  } else {
    CommandArgs args;
    sectionView_.Execute(id, &args);
  }
}

void PerspectivesDialogPresenter::NewFromAnotherSection() {
  const AutoUuid selected = view_.GetSelectedPerspectiveId();
  const KestrinCore::Uuid& sectionId = sectionView_.GetSectionId();
  const int32_t before = perspectives_.CountBySection(sectionId);
  RunViewCommand(CommandIds::View::NewPerspectiveFromSection, nullptr);
  const int32_t after = perspectives_.CountBySection(sectionId);
  // The count shows whether the command made anything: four before and four after means no new
  // row, five means the list is rebuilt. The earlier selection is restored, not the new
  // perspective.
  if (after == before) {
    // The rows stay; the details get the reloaded perspective's criteria again.
    if (!selected.Get().IsNull()) OnPerspectiveSelected(selected.Get());
    return;
  }
  view_.FocusPerspectiveList();
  Reload();
  view_.SelectPerspective(selected.Get());
}

void PerspectivesDialogPresenter::ImportLegacyFilter() {
  const QString file = SelectFilterFile ? SelectFilterFile() : QString();
  // An empty name means no file was chosen and ends the import without a message.
  if (file.isEmpty()) return;
  view_.FocusPerspectiveList();
  FilterCriteriaList filter;
  // An unreadable or damaged file makes nothing: an empty perspective would pass for an
  // imported one.
  if (!filter.LoadFromFile(file) || !filter.HasAllCriteria()) {
    if (ShowMessage)
      ShowMessage(
          FormatText(LoadResString(Reconst::ErrorFilesUnreadable), {QFileInfo(file).fileName()}));
    return;
  }
  CorePerspectivePtr made =
      CreatePerspectiveFromLegacyFilter(attributes_, filter, sectionView_.GetSectionId());
  if (!made) return;
  made->SetTitle(*ToCoreString(GetFileTitle(file, false)));
  AddAndSelect(made.release());
}

void PerspectivesDialogPresenter::DuplicatePerspective() {
  view_.FocusPerspectiveList();
  const Perspective* perspective = Current();
  if (perspective == nullptr) return;
  // Cloned from the object being edited, so changes not yet flushed are in the copy too.
  DestroyingPtr<Perspective> copy = Made(perspective->Clone());
  copy->SetTitle(*ToCoreString(FormatText(LoadResString(Reconst::PerspectiveCopyTitle),
                                          {ToUnicodeString(perspective->GetTitle())})));
  AddAndSelect(copy.release());
}

void PerspectivesDialogPresenter::DeletePerspective() {
  Perspective* perspective = Current();
  if (perspective == nullptr) return;
  TaskDialog question = theApp != nullptr ? theApp->CreateOkCancelDialog() : TaskDialog();
  question.SetIcon(TaskDialog::Warning)
      .SetMessage(FormatText(LoadResString(Reconst::DeletePerspectiveQuestion),
                             {sectionView_.GetTitle(), ToUnicodeString(perspective->GetTitle())}))
      .SetOkCaption(LoadResString(Reconst::DeletePerspectiveButtonCaption))
      .SetCancelDefault(1);
  // Kept because the selection may change while the question is open; for the same reason the
  // perspective is looked up again after the answer.
  const AutoUuid id = currentId_;
  if (!Confirm(question)) return;
  perspective = Find(id.Get());
  if (perspective == nullptr) return;
  // The criteria editor edits the list of the perspective that goes.
  criteriaPresenter_.reset();
  // The repository goes first, so that a selection change caused by removing the row no longer
  // finds this perspective. The row is removed by id, since the pointer is not to be used any
  // more.
  perspectives_.Remove(perspective);
  view_.RemovePerspective(id.Get());
}

void PerspectivesDialogPresenter::ConvertPerspective() {
  const AutoUuid selected = view_.GetSelectedPerspectiveId();
  RunViewCommand(CommandIds::View::ConvertDefaultPerspective, &selected.Get());
  // The command works behind the dialog's back, so the rows are read again from the repository.
  Reload();
  view_.SelectPerspective(selected.Get());
}

// Changes the stored order only; the form moves the row itself. If either perspective is gone,
// nothing happens.
void PerspectivesDialogPresenter::MovePerspectiveBefore(const KestrinCore::Uuid& movedId,
                                                        const KestrinCore::Uuid& targetId) {
  Perspective* moved = Find(movedId);
  if (moved == nullptr || Find(targetId) == nullptr) return;
  perspectives_.MoveBefore(moved, targetId);
}

// Needed besides MovePerspectiveBefore to reach the end: in A, B, C, A becomes last only by being
// placed after C.
void PerspectivesDialogPresenter::MovePerspectiveAfter(const KestrinCore::Uuid& movedId,
                                                       const KestrinCore::Uuid& targetId) {
  Perspective* moved = Find(movedId);
  if (moved == nullptr || Find(targetId) == nullptr) return;
  perspectives_.MoveAfter(moved, targetId);
}

}  // namespace Kestrin
