// The library's perspective. Its own and additional criteria lists report every change to it;
// it then rebuilds the effective criteria (own first, then additional, under the own list's
// matching) and reports the change. Setters that store an equal value stay silent, except the
// two ordering setters, which always report.
#pragma once

#include <memory>
#include <optional>

#include "api/object_deleter.h"
#include "api/perspective.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/vector_list.h"
#include "criteria/criteria_list_impl.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

using PlotFieldList = VectorList<PlotField*, DestroyReleasePolicy>;
using AttributeIdList = VectorList<Uuid*, DestroyReleasePolicy>;

class PerspectiveImpl : public Perspective,
                        public HashCodeProvider,
                        public PropertyChangedEventListenerSetter,
                        public CriteriaListEventListener {
 public:
  // Copies the id, section id and title; visibility 1, icon 0, everything else empty.
  PerspectiveImpl(const Uuid& id, PerspectiveType type, const Uuid& sectionId, Origin origin,
                  const String& title);
  PerspectiveImpl(const PerspectiveImpl&) = delete;
  PerspectiveImpl& operator=(const PerspectiveImpl&) = delete;
  ~PerspectiveImpl() override;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::Perspective; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  PerspectiveEventListener* GetEventListener() const override { return listener_; }
  void SetEventListener(PerspectiveEventListener* listener) override;
  Perspective* Clone() const override { return CloneToSection(*sectionId_); }
  Perspective* CloneToSection(const Uuid& sectionId) const override;
  const Uuid& GetSectionId() const override { return *sectionId_; }
  Origin GetOrigin() const override { return origin_; }
  PerspectiveType GetType() const override { return type_; }
  void SetType(PerspectiveType type) override;
  const String& GetTitle() const override { return title_; }
  void SetTitle(const String& title) override;
  int32_t GetVisibility() const override { return visibility_; }
  void SetVisibility(int32_t visibility) override;
  uint16_t GetIconIndex() const override { return iconIndex_; }
  void SetIconIndex(uint16_t iconIndex) override;
  bool GetOcFlag() const override { return ocFlag_; }
  void SetOcFlag(bool flag) override;
  const CriteriaList& GetEffectiveCriteria() const override { return effectiveCriteria_; }
  const CriteriaList& GetCriteria() const override { return criteria_; }
  CriteriaList& GetCriteria() override { return criteria_; }
  const CriteriaList& GetAdditionalCriteria() const override { return additionalCriteria_; }
  CriteriaList& GetAdditionalCriteria() override { return additionalCriteria_; }
  const List<PlotField*>& GetPlotFields() const override { return plotFields_; }
  void SetPlotFields(const List<PlotField*>& plotFields) override;
  const OrderSpec* GetSortSpec() const override { return sortSpec_.get(); }
  void SetSortSpec(const OrderSpec* order) override;
  const OrderSpec* GetGroupSpec() const override { return groupSpec_.get(); }
  void SetGroupSpec(const OrderSpec* order) override;
  const List<Uuid*>& GetVisibleAttributes() const override { return visibleAttributes_; }
  void SetVisibleAttributes(const List<Uuid*>& attributeIds) override;

  // A place in the section's order for the next store; reported as a change unless the same
  // place is pending already.
  void SetNewPosition(uint32_t position);
  // The pending place, if any; none is pending afterwards.
  std::optional<uint32_t> TakeNewPosition();

  void OnCriteriaListChanged() override;
  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  // The perspective listener is set through SetEventListener; a bare change listener replaces
  // only the change channel.
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

 private:
  void Changed() { identity_.NotifyPropertyChanged(); }
  void DefinitionChanged();
  void AttributesChanged();

  EntityIdentity identity_;
  std::unique_ptr<PocoUuid> sectionId_;
  Origin origin_;
  PerspectiveType type_;
  StringImpl title_;
  int32_t visibility_ = 1;
  uint16_t iconIndex_ = 0;
  bool ocFlag_ = false;
  CriteriaListImpl criteria_;
  CriteriaListImpl additionalCriteria_;
  CriteriaListImpl effectiveCriteria_;
  PlotFieldList plotFields_;
  DestroyingPtr<OrderSpec> sortSpec_;
  DestroyingPtr<OrderSpec> groupSpec_;
  AttributeIdList visibleAttributes_;
  PerspectiveEventListener* listener_ = nullptr;
  std::optional<uint32_t> newPosition_;
};

}  // namespace KestrinCore
