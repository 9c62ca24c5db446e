#include "perspectives/perspective_impl.h"

namespace KestrinCore {
namespace {

bool SameId(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

// Item by item, by the given equality.
template <class T, class Same>
bool SameItems(const List<T>& a, const List<T>& b, Same same) {
  if (a.GetCount() != b.GetCount()) return false;
  auto& left = const_cast<List<T>&>(a);
  auto& right = const_cast<List<T>&>(b);
  for (int32_t i = 0; i < a.GetCount(); ++i) {
    if (!same(*left.Get(i), *right.Get(i))) return false;
  }
  return true;
}

bool SamePlotFields(const List<PlotField*>& a, const List<PlotField*>& b) {
  return SameItems(a, b, [](const PlotField& x, const PlotField& y) { return x.Equals(y); });
}

bool SameIdLists(const List<Uuid*>& a, const List<Uuid*>& b) { return SameItems(a, b, SameId); }

DestroyingPtr<OrderSpec> CopyOf(const OrderSpec* order) {
  return DestroyingPtr<OrderSpec>(order == nullptr ? nullptr : order->Clone());
}

}  // namespace

PerspectiveImpl::PerspectiveImpl(const Uuid& id, PerspectiveType type, const Uuid& sectionId,
                                 Origin origin, const String& title)
    : identity_(this, id),
      sectionId_(std::make_unique<PocoUuid>(sectionId)),
      origin_(origin),
      type_(type),
      title_(title) {
  criteria_.SetEventListener(this);
  additionalCriteria_.SetEventListener(this);
}

PerspectiveImpl::~PerspectiveImpl() {
  criteria_.SetEventListener(nullptr);
  additionalCriteria_.SetEventListener(nullptr);
}

void PerspectiveImpl::SetEventListener(PerspectiveEventListener* listener) {
  listener_ = listener;
  identity_.SetListener(listener);
}

Perspective* PerspectiveImpl::CloneToSection(const Uuid& sectionId) const {
  auto clone =
      std::make_unique<PerspectiveImpl>(PocoUuid(), type_, sectionId, Origin::User, title_);
  clone->SetVisibility(visibility_);
  clone->SetIconIndex(iconIndex_);
  clone->GetCriteria().Assign(criteria_);
  if (!visibleAttributes_.IsEmpty()) clone->SetVisibleAttributes(visibleAttributes_);
  if (!plotFields_.IsEmpty()) clone->SetPlotFields(plotFields_);
  if (groupSpec_) clone->SetGroupSpec(groupSpec_.get());
  if (sortSpec_) clone->SetSortSpec(sortSpec_.get());
  return clone.release();
}

void PerspectiveImpl::SetType(PerspectiveType type) {
  if (type == type_) return;
  type_ = type;
  DefinitionChanged();
}

void PerspectiveImpl::SetTitle(const String& title) {
  if (title_.Equals(title)) return;
  title_ = StringImpl(title);
  Changed();
}

void PerspectiveImpl::SetVisibility(int32_t visibility) {
  if (visibility == visibility_) return;
  visibility_ = visibility;
  Changed();
}

void PerspectiveImpl::SetIconIndex(uint16_t iconIndex) {
  if (iconIndex == iconIndex_) return;
  iconIndex_ = iconIndex;
  Changed();
}

void PerspectiveImpl::SetOcFlag(bool flag) {
  if (flag == ocFlag_) return;
  ocFlag_ = flag;
  Changed();
}

void PerspectiveImpl::SetPlotFields(const List<PlotField*>& plotFields) {
  if (SamePlotFields(plotFields, plotFields_)) return;
  // Copies first: the given list may hold the very items that Clear destroys.
  std::vector<PlotField*> copies;
  auto& given = const_cast<List<PlotField*>&>(plotFields);
  for (int32_t i = 0; i < given.GetCount(); ++i) copies.push_back(given.Get(i)->Clone());
  plotFields_.Clear();
  for (PlotField* copy : copies) plotFields_.Add(copy);
  DefinitionChanged();
}

void PerspectiveImpl::SetSortSpec(const OrderSpec* order) {
  sortSpec_ = CopyOf(order);
  DefinitionChanged();
}

void PerspectiveImpl::SetGroupSpec(const OrderSpec* order) {
  groupSpec_ = CopyOf(order);
  DefinitionChanged();
}

void PerspectiveImpl::SetVisibleAttributes(const List<Uuid*>& attributeIds) {
  if (SameIdLists(attributeIds, visibleAttributes_)) return;
  std::vector<Uuid*> copies;
  auto& given = const_cast<List<Uuid*>&>(attributeIds);
  for (int32_t i = 0; i < given.GetCount(); ++i) copies.push_back(new PocoUuid(*given.Get(i)));
  visibleAttributes_.Clear();
  visibleAttributes_.Reserve(static_cast<uint32_t>(copies.size()));
  for (Uuid* copy : copies) visibleAttributes_.Add(copy);
  AttributesChanged();
}

void PerspectiveImpl::SetNewPosition(uint32_t position) {
  if (newPosition_ == position) return;
  newPosition_ = position;
  Changed();
}

std::optional<uint32_t> PerspectiveImpl::TakeNewPosition() {
  std::optional<uint32_t> position = newPosition_;
  newPosition_.reset();
  return position;
}

void PerspectiveImpl::OnCriteriaListChanged() {
  effectiveCriteria_.Assign(criteria_);
  effectiveCriteria_.AddCriteria(additionalCriteria_);
  DefinitionChanged();
}

void PerspectiveImpl::DefinitionChanged() {
  Changed();
  if (listener_ != nullptr) listener_->OnPerspectiveChanged(this);
}

void PerspectiveImpl::AttributesChanged() {
  Changed();
  if (listener_ != nullptr) listener_->OnPerspectiveAttributesChanged(this);
}

}  // namespace KestrinCore
