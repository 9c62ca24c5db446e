// The exported creators of user formatting rules.
#include "api/formatting_rule.h"

#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "criteria/formatting_rule_impl.h"

using namespace KestrinCore;

extern "C" {

FormattingRule* CreateFormattingRule(const String& title, const CriteriaList& criteria,
                                     const CharacterFormatting& formatting, bool enabled) {
  return Guard("CreateFormattingRule", nullptr, [&]() -> FormattingRule* {
    return new FormattingRuleImpl(NullUuid(), Origin::User, title, criteria, formatting, enabled);
  });
}

FormattingRule* CreateSectionFormattingRule(const Uuid& sectionId, const String& title,
                                            const CriteriaList& criteria,
                                            const CharacterFormatting& formatting, bool enabled) {
  return Guard("CreateSectionFormattingRule", nullptr, [&]() -> FormattingRule* {
    return new FormattingRuleImpl(sectionId, Origin::User, title, criteria, formatting, enabled);
  });
}
}
