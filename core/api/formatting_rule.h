// A conditional character format: a titled criteria list and the formatting given to every
// note that matches. A rule is global (null section id) or belongs to one section. Getters
// hand out the rule's own objects; setters keep copies.
#pragma once

#include "api/attribute.h"
#include "api/criteria.h"
#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class CharacterFormatting;
class FormattingRuleRepository;
class String;
class Uuid;

class FormattingRule : public Entity {
 public:
  void Destroy() override = 0;
  ~FormattingRule() override = default;
  // A new rule under a new random id, of origin 1 whatever this one's; the caller owns it.
  virtual FormattingRule* CloneWithNewId() const = 0;
  virtual const Uuid& GetSectionId() const = 0;
  virtual void SetSectionId(const Uuid& sectionId) = 0;
  virtual Origin GetOrigin() const = 0;
  virtual const String& GetTitle() const = 0;
  virtual void SetTitle(const String& title) = 0;
  virtual const CharacterFormatting& GetFormatting() const = 0;
  virtual void SetFormatting(const CharacterFormatting& formatting) = 0;
  // The rule's own list: editing it changes the rule.
  virtual const CriteriaList& GetCriteria() const = 0;
  virtual CriteriaList& GetCriteria() = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

// Adds the seven built-in rules that the repository lacks, each directly behind the rule before
// it in their chain when that one exists, and writes each at once; existing rules keep their
// settings and order.
KESTRIN_CORE_API void CreateMissingDefaultFormattingRules(FormattingRuleRepository* repository);

}  // namespace KestrinCore

extern "C" {

// Indexes 0 to 6, "Empty notes" to "Notes with attachments"; the null id for any other. The id
// stays the library's.
KESTRIN_CORE_API const KestrinCore::Uuid& GetSystemFormattingRuleId(int32_t index);

// New user rules (origin 1) under a new random id; the caller destroys them.
KESTRIN_CORE_API KestrinCore::FormattingRule* CreateFormattingRule(
    const KestrinCore::String& title, const KestrinCore::CriteriaList& criteria,
    const KestrinCore::CharacterFormatting& formatting, bool enabled);
KESTRIN_CORE_API KestrinCore::FormattingRule* CreateSectionFormattingRule(
    const KestrinCore::Uuid& sectionId, const KestrinCore::String& title,
    const KestrinCore::CriteriaList& criteria, const KestrinCore::CharacterFormatting& formatting,
    bool enabled);
}
