/*
 * Defines the built-in perspectives and the "Main" perspective of a section, and creates those a
 * notebook lacks. Fixed ids tie each built-in perspective to its row, so the same one is
 * recognised in every notebook. A table of settings gives its title, icon, criteria, orderings and
 * column, and the setup function applies them to a perspective, new or existing. New perspectives
 * are set up completely before they go to the repository, which from then on listens to their
 * changes.
 */
#include "perspectives/system_perspectives.h"

#include <array>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "api/attribute.h"
#include "api/object_deleter.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "criteria/criteria_list_impl.h"
#include "perspectives/order_spec_impl.h"
#include "perspectives/perspective_impl.h"
#include "schema/system_attributes.h"
#include "schema/system_sections.h"

namespace KestrinCore {
namespace {

constexpr int32_t kSystemVisibility = 2;
constexpr const char* kMainTitle = "Main";
constexpr uint16_t kMainTreeIcon = 1;
constexpr uint16_t kMainListIcon = 7;
// The number format that shows sizes in bytes, kilobytes and so on.
constexpr int32_t kComputerSizeFormat = 8;

// Ties an enumerator to the id stored in notebooks; changing an id would make existing rows
// unknown and lead to a second copy being created.
struct FixedId {
  SystemPerspective value;
  const char* id;
};

// Searched by value and by id, so the order of the rows is free. The count must match them: a
// larger one would leave entries with a null id text, from which no id can be built. The two
// reserved values have ids but no settings.
constexpr std::array<FixedId, 9> kFixedIds{{
    {SystemPerspective::Attachments, "e003a003-a08f-4a7f-9b50-4b1af7c5062f"},
    {SystemPerspective::Completed, "e003a004-3f78-43c6-a113-525c337f9089"},
    {SystemPerspective::Reserved3, "e003a002-0d09-4b14-96a2-8270cda7336e"},
    {SystemPerspective::Reserved4, "e003a001-aa27-4b97-b2a9-9f1caa081d0f"},
    {SystemPerspective::Overdue, "e003a005-a660-4889-b641-3928a7eb9b06"},
    {SystemPerspective::Recent, "e003a006-f6f9-43db-aa00-3c52e3a45080"},
    {SystemPerspective::Reminders, "e003a007-f9a5-46ba-b6ee-a19306ec4451"},
    {SystemPerspective::Tagged, "e003a008-4753-4de4-9bdc-9f655f9e8cbc"},
    {SystemPerspective::Tasks, "e003a009-8f6f-4ea1-b558-49f983eb2ec8"},
}};

// The creation order of a new notebook.
constexpr std::array<SystemPerspective, 7> kCreationOrder{
    SystemPerspective::Recent,   SystemPerspective::Tagged,    SystemPerspective::Tasks,
    SystemPerspective::Overdue,  SystemPerspective::Reminders, SystemPerspective::Attachments,
    SystemPerspective::Completed};

// Parses the ids once, on first use, and keeps them at the same indexes as kFixedIds. The vector
// is never freed, so references into it stay valid until the program ends.
const std::vector<PocoUuid>& FixedIdTable() {
  static const auto* table = [] {
    auto* ids = new std::vector<PocoUuid>();
    for (const FixedId& entry : kFixedIds) ids->emplace_back(entry.id);
    return ids;
  }();
  return *table;
}

const Uuid& System(int32_t index) { return GetSystemAttributeId(index); }
const Uuid& Virtual(int32_t index) { return GetVirtualAttributeId(index); }

// Holds its attribute id by reference, so the id has to outlive the setting; the lookup functions
// above return references, not temporaries.
struct CriterionSetting {
  const Uuid& attributeId;
  Condition condition;
  ValueType type;
  // Set only for the boolean criterion of "Tasks"; the others carry no value.
  bool boolean = false;
  bool hasBoolean = false;
};

struct OrderSetting {
  const Uuid& attributeId;
  ValueType type;
  int32_t direction;
};

// One built-in perspective as plain data. An absent ordering is an empty optional and an absent
// column a null pointer; matchAny means that one fulfilled criterion is enough.
struct Settings {
  const char* title;
  uint16_t iconIndex;
  bool matchAny;
  std::vector<CriterionSetting> criteria;
  std::optional<OrderSetting> sortSpec;
  std::optional<OrderSetting> groupSpec;
  const Uuid* shownColumn;
};

// Builds the settings anew on each call. Values without a case here, such as None and the reserved
// ones, give no settings, which callers must check for.
std::optional<Settings> SettingsOf(SystemPerspective value) {
  namespace S = SystemAttribute;
  namespace V = VirtualAttribute;
  using C = Condition;
  using T = ValueType;
  constexpr int32_t kAsc = OrderSpecImpl::kAscending;
  constexpr int32_t kDesc = OrderSpecImpl::kDescending;
  switch (value) {
    case SystemPerspective::Recent:
      return Settings{"Recent",
                      6,
                      false,
                      {{System(S::Updated), C::Last7Days, T::DateTime}},
                      OrderSetting{System(S::Updated), T::DateTime, kDesc},
                      std::nullopt,
                      &System(S::Updated)};
    // The same attribute is used with two types: as text to test for emptiness and as a tag
    // collection to group by. No column is added.
    case SystemPerspective::Tagged:
      return Settings{"Tagged",
                      2,
                      false,
                      {{System(S::Tags), C::IsNotEmpty, T::Text}},
                      OrderSetting{System(S::Title), T::Text, kAsc},
                      OrderSetting{System(S::Tags), T::TagCollection, kAsc},
                      nullptr};
    // The two trailing true values are the boolean to compare with and the mark that there is one.
    // A note has to be a task and also lack a completion date.
    case SystemPerspective::Tasks:
      return Settings{"Tasks",
                      8,
                      false,
                      {{Virtual(V::IsTask), C::Is, T::Boolean, true, true},
                       {System(S::CompletedAt), C::IsEmpty, T::DateTime}},
                      OrderSetting{System(S::DueDate), T::DateTime, kAsc},
                      std::nullopt,
                      &System(S::DueDate)};
    case SystemPerspective::Overdue:
      return Settings{"Overdue",
                      4,
                      false,
                      {{System(S::CompletedAt), C::IsEmpty, T::DateTime},
                       {System(S::DueDate), C::BeforeToday, T::DateTime}},
                      OrderSetting{System(S::DueDate), T::DateTime, kAsc},
                      std::nullopt,
                      &System(S::DueDate)};
    case SystemPerspective::Reminders:
      return Settings{"Reminders",
                      5,
                      false,
                      {{System(S::ReminderAt), C::IsNotEmpty, T::DateTime}},
                      OrderSetting{System(S::ReminderAt), T::DateTime, kDesc},
                      std::nullopt,
                      &System(S::ReminderAt)};
    // The only one with matchAny set: a note with attachments but no external content qualifies,
    // and so does the reverse. Sorting and grouping both go by size, descending.
    case SystemPerspective::Attachments:
      return Settings{"Attachments",
                      9,
                      true,
                      {{System(S::Attachments), C::IsNotEmpty, T::ResourceCollection},
                       {System(S::ExternalContent), C::IsNotEmpty, T::ResourceCollection}},
                      OrderSetting{Virtual(V::Size), T::Number, kDesc},
                      OrderSetting{Virtual(V::Size), T::Number, kDesc},
                      &Virtual(V::Size)};
    case SystemPerspective::Completed:
      return Settings{"Completed",
                      3,
                      false,
                      {{System(S::CompletedAt), C::IsNotEmpty, T::DateTime}},
                      OrderSetting{System(S::CompletedAt), T::DateTime, kDesc},
                      std::nullopt,
                      &System(S::CompletedAt)};
    default:
      return std::nullopt;
  }
}

// The mark decides which factory is used. For a boolean criterion the setting's type is not passed
// on; for the others the boolean is ignored.
DestroyingPtr<Criterion> MakeCriterion(const CriterionSetting& setting) {
  if (setting.hasBoolean) {
    return DestroyingPtr<Criterion>(
        CreateBooleanCriterion(setting.attributeId, setting.condition, setting.boolean));
  }
  return DestroyingPtr<Criterion>(
      CreateEmptyCriterion(setting.attributeId, setting.condition, setting.type));
}

// The order is a local object that ends with this function, so the perspective has to keep its own
// copy.
void SetOrderSpec(Perspective& perspective, const OrderSetting& setting, bool group) {
  const OrderSpecImpl orderSpec(setting.attributeId, setting.type, setting.direction);
  if (group) {
    perspective.SetGroupSpec(&orderSpec);
  } else {
    perspective.SetSortSpec(&orderSpec);
  }
}

// Goes by id alone: a perspective that exists is left as it is, whatever the user has changed in
// it. A new one is set up before the add, while it has no listener, so its settings raise no
// change events.
void EnsureSystemPerspective(PerspectiveRepository& repository, SystemPerspective value) {
  if (repository.FindById(SystemPerspectiveIdOf(value)) != nullptr) return;
  DestroyingPtr<Perspective> perspective(
      CreateSystemPerspective(value, PerspectiveType::List, TemplatesSectionId()));
  if (!perspective) throw std::bad_alloc();
  SetupSystemPerspective(value, perspective.get());
  repository.Add(perspective.release());
}

}  // namespace

// Gives the null id for a value that is not in the table, None included. The reference points into
// the lasting table and may be kept.
const Uuid& SystemPerspectiveIdOf(SystemPerspective value) {
  const std::vector<PocoUuid>& table = FixedIdTable();
  for (size_t i = 0; i < kFixedIds.size(); ++i) {
    if (kFixedIds[i].value == value) return table[i];
  }
  return NullUuid();
}

// The reverse lookup; an id outside the table, such as that of a user's perspective, gives None.
SystemPerspective FindSystemPerspective(const Uuid& id) {
  const std::vector<PocoUuid>& table = FixedIdTable();
  for (size_t i = 0; i < kFixedIds.size(); ++i) {
    if (table[i].GetPocoUuid() == PocoValueOf(id)) return kFixedIds[i].value;
  }
  return SystemPerspective::None;
}

// Brings a perspective to its built-in state. Criteria and orderings are cleared before the
// settings are looked up, so a reserved value loses them but keeps its title, icon and columns.
// None and a null perspective change nothing.
void SetupSystemPerspective(SystemPerspective value, Perspective* perspective) {
  if (value == SystemPerspective::None || perspective == nullptr) return;
  perspective->GetCriteria().Clear();
  perspective->SetGroupSpec(nullptr);
  perspective->SetSortSpec(nullptr);
  const std::optional<Settings> settings = SettingsOf(value);
  if (!settings) return;
  perspective->SetTitle(StringImpl(settings->title));
  perspective->SetVisibility(kSystemVisibility);
  perspective->SetIconIndex(settings->iconIndex);
  if (settings->matchAny) perspective->GetCriteria().SetMatching(CriteriaMatching::Any);
  for (const CriterionSetting& setting : settings->criteria) {
    // The criterion lives only until the end of this statement; the list copies it.
    perspective->GetCriteria().Add(*MakeCriterion(setting));
  }
  if (settings->groupSpec) SetOrderSpec(*perspective, *settings->groupSpec, true);
  if (settings->sortSpec) SetOrderSpec(*perspective, *settings->sortSpec, false);
  // A column the user shows already stays where it is.
  if (settings->shownColumn != nullptr)
    ShowPerspectiveAttribute(perspective, *settings->shownColumn);
}

// The caller owns the result, which is not yet in any repository. A null from the creation passes
// through the setup unharmed and is returned.
Perspective* CreateAndSetupSystemPerspective(SystemPerspective value, PerspectiveType type) {
  Perspective* perspective = CreateSystemPerspective(value, type, TemplatesSectionId());
  SetupSystemPerspective(value, perspective);
  return perspective;
}

// Can run on every notebook, since it adds only what is absent. Without a section repository just
// the built-in perspectives are handled; without a perspective repository nothing is.
void CreateMissingDefaultPerspectives(PerspectiveRepository* perspectives,
                                      SectionRepository* sections) {
  if (perspectives == nullptr) return;
  // Each add goes behind the last one, so this order becomes the stored one: in an empty section
  // "Recent" gets place 1, "Tagged" 2 and "Completed" 7.
  for (SystemPerspective value : kCreationOrder) EnsureSystemPerspective(*perspectives, value);
  if (sections == nullptr) return;
  // The list is destroyed here; the sections in it are borrowed.
  const DestroyingPtr<DestroyableList<Section*>> all(sections->GetAll());
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    Section* section = all->Get(i);
    // A section that has a default perspective is skipped, even if its user has changed that
    // perspective.
    if (section->GetDefaultPerspectiveId().IsNull()) {
      CreateAndSetDefaultSectionPerspective(section, PerspectiveType::Tree, perspectives);
    }
  }
}

// Makes "Main" for a section and sets it as the default. A tree gets no ordering and no criterion;
// other types are sorted by title and get a title criterion. Either way title is the one visible
// column.
void CreateAndSetDefaultSectionPerspective(Section* section, PerspectiveType type,
                                           PerspectiveRepository* perspectives) {
  if (section == nullptr || perspectives == nullptr) return;
  namespace S = SystemAttribute;
  // The templates section gets a list whatever type was asked for, also when the loop above asks
  // for a tree.
  if (PocoValueOf(section->GetId()) == PocoValueOf(TemplatesSectionId())) {
    type = PerspectiveType::List;
  }
  DestroyingPtr<Perspective> perspective(CreateSystemSectionPerspective(type, section->GetId()));
  if (!perspective) throw std::bad_alloc();
  perspective->SetTitle(StringImpl(kMainTitle));
  const Uuid& title = System(S::Title);
  if (type == PerspectiveType::Tree) {
    perspective->SetIconIndex(kMainTreeIcon);
  } else {
    const OrderSpecImpl byTitle(title, ValueType::Text, OrderSpecImpl::kAscending);
    perspective->SetSortSpec(&byTitle);
    perspective->GetCriteria().Add(
        *DestroyingPtr<Criterion>(CreateTextCriterion(title, Condition::Contains, std::string())));
    perspective->SetIconIndex(kMainListIcon);
  }
  AttributeIdList columns;
  columns.Add(new PocoUuid(title));
  perspective->SetVisibleAttributes(columns);
  // Kept as a plain pointer because the repository takes over ownership, while the id is still
  // needed for the section.
  Perspective* added = perspective.release();
  perspectives->Add(added);
  // Comes after the add, so that the section does not name a perspective the repository has not
  // yet received.
  section->SetDefaultPerspectiveId(added->GetId());
}

// Chooses the direction a new ordering by this attribute starts with. The six listed attributes
// and numbers shown as sizes begin with the highest or latest value, everything else with the
// lowest. The due date is not listed and so ascends, as it does in "Tasks" and "Overdue".
int32_t DefaultOrderDirectionOf(const Attribute& attribute) {
  namespace S = SystemAttribute;
  for (int32_t index :
       {S::CompletedAt, S::Created, S::Priority, S::ReminderAt, S::Sensitivity, S::Updated}) {
    if (PocoValueOf(attribute.GetId()) == PocoValueOf(System(index))) {
      return OrderSpecImpl::kDescending;
    }
  }
  if (attribute.GetType() == AttributeType::Number) {
    // An attribute that claims the number type but is no NumberAttribute gives null here and falls
    // through to ascending.
    const auto* number = dynamic_cast<const NumberAttribute*>(&attribute);
    if (number != nullptr && number->GetFormat() == kComputerSizeFormat) {
      return OrderSpecImpl::kDescending;
    }
  }
  return OrderSpecImpl::kAscending;
}

}  // namespace KestrinCore
