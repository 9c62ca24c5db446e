#include "criteria/formatting_rule_impl.h"

#include "api/character_formatting.h"

namespace KestrinCore {

FormattingRuleImpl::FormattingRuleImpl(const Uuid& id, const Uuid& sectionId, Origin origin,
                                       const String& title, const CriteriaList& criteria,
                                       const CharacterFormatting& formatting, bool enabled)
    : identity_(this, id),
      sectionId_(sectionId),
      origin_(origin),
      title_(title),
      formatting_(formatting.Clone()),
      enabled_(enabled) {
  criteria_.SetEventListener(this);
  criteria_.Assign(criteria);
}

FormattingRuleImpl::FormattingRuleImpl(const Uuid& sectionId, Origin origin, const String& title,
                                       const CriteriaList& criteria,
                                       const CharacterFormatting& formatting, bool enabled)
    : FormattingRuleImpl(PocoUuid(), sectionId, origin, title, criteria, formatting, enabled) {}

FormattingRule* FormattingRuleImpl::CloneWithNewId() const {
  return new FormattingRuleImpl(sectionId_, Origin::User, title_, criteria_, *formatting_,
                                enabled_);
}

void FormattingRuleImpl::SetSectionId(const Uuid& sectionId) {
  if (PocoValueOf(sectionId) == PocoValueOf(sectionId_)) return;
  sectionId_ = PocoUuid(sectionId);
  identity_.NotifyPropertyChanged();
}

void FormattingRuleImpl::SetTitle(const String& title) {
  if (title_.Equals(title)) return;
  title_ = StringImpl(title);
  identity_.NotifyPropertyChanged();
}

void FormattingRuleImpl::SetFormatting(const CharacterFormatting& formatting) {
  if (formatting_->Equals(formatting)) return;
  formatting_.reset(formatting.Clone());
  identity_.NotifyPropertyChanged();
}

void FormattingRuleImpl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  identity_.NotifyPropertyChanged();
}

void FormattingRuleImpl::SetPriority(uint32_t priority) {
  if (!priority_.IsNull() && priority_.GetValue() == priority) return;
  priority_ = priority;
  identity_.NotifyPropertyChanged();
}

Nullable<uint32_t> FormattingRuleImpl::TakePriority() {
  const Nullable<uint32_t> taken = priority_;
  priority_ = Nullable<uint32_t>();
  return taken;
}

}  // namespace KestrinCore
