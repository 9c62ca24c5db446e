// The library's formatting rule. Its stored priority lives only in the rule's row; the rule
// holds just a pending request for a new place, set by the repository and taken by the mapper
// when it writes the row.
#pragma once

#include <cstdint>

#include "api/character_formatting.h"
#include "api/formatting_rule.h"
#include "api/mixins.h"
#include "api/nullable.h"
#include "api/object_deleter.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "criteria/criteria_list_impl.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

class FormattingRuleImpl : public FormattingRule,
                           public HashCodeProvider,
                           public PropertyChangedEventListenerSetter,
                           public CriteriaListEventListener {
 public:
  // Keeps copies of everything given.
  FormattingRuleImpl(const Uuid& id, const Uuid& sectionId, Origin origin, const String& title,
                     const CriteriaList& criteria, const CharacterFormatting& formatting,
                     bool enabled);
  // Under a new random id.
  FormattingRuleImpl(const Uuid& sectionId, Origin origin, const String& title,
                     const CriteriaList& criteria, const CharacterFormatting& formatting,
                     bool enabled);
  FormattingRuleImpl(const FormattingRuleImpl&) = delete;
  FormattingRuleImpl& operator=(const FormattingRuleImpl&) = delete;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::FormattingRule; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  FormattingRule* CloneWithNewId() const override;
  const Uuid& GetSectionId() const override { return sectionId_; }
  void SetSectionId(const Uuid& sectionId) override;
  Origin GetOrigin() const override { return origin_; }
  const String& GetTitle() const override { return title_; }
  void SetTitle(const String& title) override;
  const CharacterFormatting& GetFormatting() const override { return *formatting_; }
  void SetFormatting(const CharacterFormatting& formatting) override;
  const CriteriaList& GetCriteria() const override { return criteria_; }
  CriteriaList& GetCriteria() override { return criteria_; }
  bool IsEnabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;

  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }
  void OnCriteriaListChanged() override { identity_.NotifyPropertyChanged(); }

  // A request for a new place; an equal pending request changes nothing.
  void SetPriority(uint32_t priority);
  // The pending request, which is cleared.
  Nullable<uint32_t> TakePriority();

 private:
  EntityIdentity identity_;
  Nullable<uint32_t> priority_;
  PocoUuid sectionId_;
  Origin origin_;
  StringImpl title_;
  CriteriaListImpl criteria_;
  DestroyingPtr<CharacterFormatting> formatting_;
  bool enabled_;
};

}  // namespace KestrinCore
