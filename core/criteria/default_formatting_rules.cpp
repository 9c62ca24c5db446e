// The seven built-in formatting rules, chained in ascending priority. A rule a notebook lacks
// is put back directly behind the one before it in the chain, when that one exists.
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "api/color.h"
#include "api/entity_manager.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/object_deleter.h"
#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "criteria/criteria_list_impl.h"
#include "criteria/formatting_rule_impl.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

namespace S = SystemAttribute;
namespace V = VirtualAttribute;

struct Rgb {
  uint8_t red, green, blue;
};

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGrey{141, 141, 141};
constexpr Rgb kDarkBlue{26, 26, 141};
constexpr Rgb kRed{255, 0, 0};

struct RuleCriterion {
  bool isVirtual;
  int32_t attribute;
  Condition condition;
  // Boolean criteria compare with the flag; the others carry the null value of the type.
  bool isBoolean;
  bool flag;
  ValueType type;
};

struct DefaultRule {
  int32_t index;
  const char* title;
  std::vector<RuleCriterion> criteria;
  bool underline;
  bool strikeout;
  const Rgb* color;
};

RuleCriterion HasText(bool flag) {
  return {true, V::HasText, Condition::Is, true, flag, ValueType::Boolean};
}
RuleCriterion Empty(int32_t attribute, Condition condition, ValueType type) {
  return {false, attribute, condition, false, false, type};
}

// In the order of creation, which is the order of ascending priority.
std::vector<DefaultRule> DefaultRules() {
  using C = Condition;
  using T = ValueType;
  return {
      {0, "Empty notes", {HasText(false)}, false, false, &kGrey},
      {6,
       "Notes with attachments",
       {Empty(S::Attachments, C::IsNotEmpty, T::ResourceCollection)},
       true,
       false,
       nullptr},
      {1,
       "External documents with content",
       {{true, V::HasExternalContent, C::Is, true, true, T::Boolean}},
       true,
       false,
       nullptr},
      {2,
       "Empty bookmarks",
       {HasText(false), Empty(S::Url, C::IsNotEmpty, T::Text)},
       true,
       false,
       &kBlue},
      {3,
       "Bookmarks",
       {HasText(true), Empty(S::Url, C::IsNotEmpty, T::Text)},
       true,
       false,
       &kDarkBlue},
      {4,
       "Completed notes",
       {Empty(S::CompletedAt, C::IsNotEmpty, T::DateTime)},
       false,
       true,
       &kGrey},
      {5,
       "Overdue notes",
       {Empty(S::CompletedAt, C::IsEmpty, T::DateTime),
        Empty(S::DueDate, C::BeforeToday, T::DateTime)},
       false,
       false,
       &kRed},
  };
}

DestroyingPtr<Criterion> CriterionOf(const RuleCriterion& wanted) {
  const Uuid& attribute = wanted.isVirtual ? VirtualAttributeIdAt(wanted.attribute)
                                           : SystemAttributeIdAt(wanted.attribute);
  return DestroyingPtr<Criterion>(
      wanted.isBoolean ? CreateBooleanCriterion(attribute, wanted.condition, wanted.flag)
                       : CreateEmptyCriterion(attribute, wanted.condition, wanted.type));
}

// Takes the rule. A rule the repository has stays as it is; a new one is added (priority 0),
// placed behind the previous rule of the chain and written, so that the next one's place is
// read from the stored priorities.
void EnsureDefaultFormattingRule(FormattingRuleRepository& repository,
                                 DestroyingPtr<FormattingRule> rule, const Uuid& previousId) {
  const PocoUuid id(rule->GetId());
  if (repository.Find(id) != nullptr) return;
  repository.Add(rule.release());
  FormattingRule* added = repository.Find(id);
  const FormattingRule* previous = repository.Find(previousId);
  if (added != nullptr && previous != nullptr && added != previous) {
    repository.MoveAfter(added, previous);
  }
  const ErrorCode result = repository.GetEntityManager()->Flush();
  if (result != ErrorCode::Success) throw CommitFailedException(result);
}

}  // namespace

void CreateMissingDefaultFormattingRules(FormattingRuleRepository* repository) {
  if (repository == nullptr) return;
  PocoUuid previousId = NullUuid();
  for (const DefaultRule& wanted : DefaultRules()) {
    CriteriaListImpl criteria;
    for (const RuleCriterion& criterion : wanted.criteria) criteria.Add(*CriterionOf(criterion));
    const DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormatting());
    if (!formatting) throw std::bad_alloc();
    if (wanted.underline) formatting->SetUnderline(true);
    if (wanted.strikeout) formatting->SetStrikeout(true);
    if (wanted.color != nullptr) {
      const DestroyingPtr<Color> color(
          CreateColor(wanted.color->red, wanted.color->green, wanted.color->blue));
      formatting->SetColor(*color);
    }
    const Uuid& id = GetSystemFormattingRuleId(wanted.index);
    DestroyingPtr<FormattingRule> rule(new FormattingRuleImpl(
        id, NullUuid(), Origin::BuiltIn, StringImpl(wanted.title), criteria, *formatting, true));
    EnsureDefaultFormattingRule(*repository, std::move(rule), previousId);
    previousId = PocoUuid(id);
  }
}

}  // namespace KestrinCore
