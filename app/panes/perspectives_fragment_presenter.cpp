/*
 * Keeps a perspectives panel in step with a view and its notebook. Refresh rebuilds the whole item
 * list from the repository and the view; the visible, selected and default states are read from
 * their owners rather than stored here. A click leaves as a command and a drop as a repository
 * move, and the list itself follows through the event handlers. The constructor registers with up
 * to five sources and the destructor unregisters from the same ones, so they have to outlive the
 * presenter.
 */
#include "panes/perspectives_fragment_presenter.h"

#include "api/attribute.h"
#include "api/core_values.h"
#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/order_spec.h"
#include "api/perspective.h"
#include "api/section.h"
#include "api/string.h"
#include "api/system_perspectives.h"
#include "api/value.h"
#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "platform/res_string.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "settings/shortcut_texts.h"

namespace Kestrin {

namespace {

using Kind = KestrinCore::DomainEventKind;
// The constructor and destructor both walk this array, and OnDomainEvent throws for a kind it does
// not handle, so a kind added here needs a case there.
constexpr Kind kEventKinds[] = {Kind::PerspectiveAdded, Kind::PerspectiveChanged,
                                Kind::PerspectiveMoved, Kind::PerspectiveRemoved,
                                Kind::SectionOrGroupChanged};

using PerspectiveList =
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>>;

// The notebook's own perspectives follow the section's, in this order: the ones a person looks
// for across every section.
using System = KestrinCore::SystemPerspective;
constexpr System kListedSystemPerspectives[] = {
    System::Tagged, System::Completed,   System::Overdue, System::Reminders,
    System::Tasks,  System::Attachments, System::Recent};

bool IsListed(const KestrinCore::Perspective& perspective) {
  return perspective.GetType() == KestrinCore::PerspectiveType::Tree ||
         perspective.GetType() == KestrinCore::PerspectiveType::List;
}

// A null value counts as empty only when its type is Text; a text value holding no string counts
// as empty too.
bool IsEmptyText(const KestrinCore::Value& value) {
  if (value.GetValueType() != KestrinCore::ValueType::Text) return false;
  if (value.IsNull()) return true;
  const auto* text = dynamic_cast<const KestrinCore::TextValue*>(&value);
  return text != nullptr &&
         (text->GetValue() == nullptr || ToUnicodeString(text->GetValue()).isEmpty());
}

}  // namespace

// Only a single criterion is looked into, so two count as a filter even if both test for an empty
// title. With one, Title contains "" gives true and Title contains "a" gives false.
bool IsUnfilteredCriteria(const KestrinCore::CriteriaList& criteria) {
  if (criteria.IsEmpty()) return true;
  if (criteria.GetCount() != 1) return false;
  const KestrinCore::Criterion& only = criteria.GetItem(0);
  return UuidEquals(only.GetAttributeId(),
                    GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get()) &&
         only.GetCondition() == KestrinCore::Condition::Contains && IsEmptyText(only.GetValue());
}

PerspectivesFragmentPresenter::PerspectivesFragmentPresenter(
    PerspectivesFragmentView* fragment, CoreSession* session, View* view, Options* options,
    ApplicationEventDispatcherImpl* application)
    : accessor_(session),
      fragment_(fragment),
      view_(view),
      options_(options),
      application_(application) {
  // The fragment gets its listener before the visibility is set, as showing it may report back to
  // the listener.
  fragment_->SetListener(this);
  for (Kind kind : kEventKinds) accessor_.GetDomainEvents()->AddListener(kind, this);
  view_->AddListener(this);
  if (options_ != nullptr) options_->AddListener(this);
  if (application_ != nullptr) application_->AddListener(this);
  fragment_->UpdateColors();
  fragment_->SetVisible(ShouldShow());
  Refresh();
  if (!view_->CanModify()) fragment_->DisableReordering();
}

// The sources hold raw pointers to this object, so each registration is undone under the same null
// checks as in the constructor. Clearing the fragment's listener also turns a click still queued
// in the view into a no-op.
PerspectivesFragmentPresenter::~PerspectivesFragmentPresenter() {
  if (application_ != nullptr) application_->RemoveListener(this);
  if (options_ != nullptr) options_->RemoveListener(this);
  for (Kind kind : kEventKinds) accessor_.GetDomainEvents()->RemoveListener(kind, this);
  view_->RemoveListener(this);
  fragment_->SetListener(nullptr);
}

bool PerspectivesFragmentPresenter::ShouldShow() const {
  return options_ != nullptr && options_->GetShowPerspectives() &&
         !view_->IsInTemplatesSectionGroup() && !view_->IsInDeletedItemsSectionGroup();
}

// Clear drops the selection along with the items, so the active perspective is selected again at
// the end. The section, default and active ids are read afresh, which lets one call serve any
// change.
void PerspectivesFragmentPresenter::Refresh() {
  fragment_->Clear();
  const AutoUuid defaultId = view_->GetDefaultPerspectiveId();
  // The smart pointer destroys the returned list on leaving; the loop condition also covers a null
  // list.
  const PerspectiveList perspectives(
      accessor_.GetPerspectiveRepository()->FindBySection(view_->GetSectionId()));
  for (int32_t i = 0; perspectives && i < perspectives->GetCount(); ++i) {
    const KestrinCore::Perspective* perspective = perspectives->Get(i);
    if (!IsListed(*perspective)) continue;
    QString caption = ToUnicodeString(perspective->GetTitle());
    // A default titled Plan shows as Plan★. The system perspectives below are not compared with
    // the default and get no mark.
    if (UuidEquals(perspective->GetId(), defaultId.Get()))
      caption += QString::fromUtf16(kDefaultPerspectiveMark);
    fragment_->AddItem(caption, GetPerspectiveImageIndex(*perspective), perspective->GetId(), true);
  }
  for (System value : kListedSystemPerspectives) {
    const KestrinCore::Perspective* perspective =
        accessor_.GetPerspectiveRepository()->FindById(GetSystemPerspectiveId(value));
    if (perspective == nullptr || !IsListed(*perspective)) continue;
    // They belong to the notebook, not the section: never reordered among the section's.
    fragment_->AddItem(ToUnicodeString(perspective->GetTitle()),
                       GetPerspectiveImageIndex(*perspective), perspective->GetId(), false);
  }
  const AutoUuid activeId = view_->GetActivePerspectiveId();
  if (!activeId.Get().IsNull()) fragment_->SelectItem(activeId.Get());
}

// Built from the inside out: a list perspective takes the plain or filtered text, and a group spec
// wraps that text together with the attribute's title. A tree perspective skips both steps. An id
// the repository does not know gives an empty hint, for which the view shows no tooltip.
QString PerspectivesFragmentPresenter::GetItemHint(const KestrinCore::Uuid& perspectiveId,
                                                   int index) {
  const KestrinCore::Perspective* perspective =
      accessor_.GetPerspectiveRepository()->FindById(perspectiveId);
  if (perspective == nullptr) return QString();
  QString hint;
  if (perspective->GetType() == KestrinCore::PerspectiveType::Tree) {
    hint = LoadResString(Reconst::TreePerspectiveHint);
  } else {
    hint = LoadResString(IsUnfilteredCriteria(perspective->GetCriteria())
                             ? Reconst::ListPerspectiveHint
                             : Reconst::FilteredListPerspectiveHint);
    if (const KestrinCore::OrderSpec* group = perspective->GetGroupSpec()) {
      const KestrinCore::Attribute* attribute =
          accessor_.GetAttributeRepository()->Find(group->GetAttributeId());
      const QString name =
          attribute != nullptr ? ToUnicodeString(attribute->GetTitle()) : QString();
      hint = FormatText(LoadResString(Reconst::GroupedPerspectiveHint), {hint, name});
    }
  }
  // The keys count the section's own perspectives only.
  if (IsSystemPerspective(perspectiveId)) return hint;
  // Rows count from 0 and keys from 1, so row 2 asks for the text of key 3; without a text no
  // brackets are added.
  const QString shortcut = GetPerspectiveShortcutText(index + 1);
  if (!shortcut.isEmpty()) hint += QStringLiteral(" (") + shortcut + QLatin1Char(')');
  return hint;
}

void PerspectivesFragmentPresenter::OnApplyPerspective(const KestrinCore::Uuid& perspectiveId) {
  UuidCommandArgs args(perspectiveId);
  view_->Execute(CommandIds::View::ApplyPerspective, &args);
}

// Both perspectives are looked up by id at the drop, since either may have gone since the drag
// began. The list is not touched here: it is rebuilt when PerspectiveMoved reaches OnDomainEvent.
void PerspectivesFragmentPresenter::Move(const KestrinCore::Uuid& draggedId,
                                         const KestrinCore::Uuid& targetId, bool after) {
  KestrinCore::PerspectiveRepository* repository = accessor_.GetPerspectiveRepository();
  KestrinCore::Perspective* dragged = repository->FindById(draggedId);
  const KestrinCore::Perspective* target = repository->FindById(targetId);
  // Only the section's own perspectives have an order here.
  if (dragged == nullptr || target == nullptr ||
      !UuidEquals(dragged->GetSectionId(), view_->GetSectionId()) ||
      !UuidEquals(target->GetSectionId(), view_->GetSectionId()))
    return;
  if (after) {
    repository->MoveAfter(dragged, targetId);
  } else {
    repository->MoveBefore(dragged, targetId);
  }
  FlushWithUndo(accessor_.GetCoreSession(), CommandIds::Pseudo::MovePerspective,
                ToUnicodeString(dragged->GetTitle()));
}

void PerspectivesFragmentPresenter::OnMovePerspectiveBefore(const KestrinCore::Uuid& draggedId,
                                                            const KestrinCore::Uuid& targetId) {
  Move(draggedId, targetId, false);
}

void PerspectivesFragmentPresenter::OnMovePerspectiveAfter(const KestrinCore::Uuid& draggedId,
                                                           const KestrinCore::Uuid& targetId) {
  Move(draggedId, targetId, true);
}

void PerspectivesFragmentPresenter::OnDomainEvent(KestrinCore::DomainEventKind kind,
                                                  const KestrinCore::DomainEventArgs& args) {
  switch (kind) {
    case Kind::PerspectiveAdded:
    case Kind::PerspectiveChanged:
    case Kind::PerspectiveMoved:
      Refresh();
      break;
    // The fallback is set before Refresh, because Refresh selects whatever the view then calls
    // active. With no default to fall back on, only the list is rebuilt.
    case Kind::PerspectiveRemoved:
      // The active one is gone: the view falls back to the section's default.
      if (UuidEquals(args.GetEntityId(), view_->GetActivePerspectiveId().Get()))
        if (KestrinCore::Perspective* fallback = view_->GetDefaultPerspective())
          view_->SetActivePerspective(fallback);
      Refresh();
      break;
    case Kind::SectionOrGroupChanged:
      // Changes to other sections are dropped here, while the perspective kinds above refresh for
      // a perspective of any section.
      if (UuidEquals(args.GetEntityId(), view_->GetSectionId())) Refresh();
      break;
    default:
      throw InvalidArgumentException();
  }
}

// Only the selection moves; the items stay. The null id makes SelectItem clear the selection, and
// so does a perspective of the section whose type has no item.
void PerspectivesFragmentPresenter::OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) {
  View* changed = args.GetView();
  KestrinCore::Perspective* active = changed != nullptr ? changed->GetActivePerspective() : nullptr;
  // The section's own and the notebook's system perspectives are listed; any other selects none.
  const bool listed =
      active != nullptr && (UuidEquals(active->GetSectionId(), view_->GetSectionId()) ||
                            IsSystemPerspective(active->GetId()));
  fragment_->SelectItem(listed ? active->GetId() : *GetNullUuid());
}

void PerspectivesFragmentPresenter::OnViewRefreshed(ViewEventArgs&) { Refresh(); }

void PerspectivesFragmentPresenter::OnOptionsChanged(const EventArgs&) {
  // A change that leaves the panel matching its option ends here. In the Templates group with the
  // option on, the hidden panel passes this test, but ShouldShow gives false and it stays hidden.
  if (options_ == nullptr || fragment_->IsVisible() == options_->GetShowPerspectives()) return;
  fragment_->SetVisible(ShouldShow());
}

void PerspectivesFragmentPresenter::OnThemeChanged(const ApplicationThemeChangedEventArgs&) {
  fragment_->UpdateColors();
}

}  // namespace Kestrin
