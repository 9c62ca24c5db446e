// The exported creators of perspectives and orderings, and the column functions. No
// exception leaves them.
#include <optional>

#include "api/perspective.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "perspectives/order_spec_impl.h"
#include "perspectives/perspective_impl.h"

using namespace KestrinCore;

namespace {

std::optional<int32_t> ColumnIndex(const Perspective& perspective, const Uuid& attributeId) {
  auto& columns = const_cast<List<Uuid*>&>(perspective.GetVisibleAttributes());
  for (int32_t i = 0; i < columns.GetCount(); ++i) {
    if (PocoValueOf(*columns.Get(i)) == PocoValueOf(attributeId)) return i;
  }
  return std::nullopt;
}

// The columns as a list of its own, so that a change reaches the perspective in one call.
std::unique_ptr<AttributeIdList> CopyColumns(const Perspective& perspective) {
  auto copy = std::make_unique<AttributeIdList>();
  auto& columns = const_cast<List<Uuid*>&>(perspective.GetVisibleAttributes());
  for (int32_t i = 0; i < columns.GetCount(); ++i) copy->Add(new PocoUuid(*columns.Get(i)));
  return copy;
}

}  // namespace

extern "C" {

Perspective* CreatePerspective(PerspectiveType type) {
  return CreateSectionPerspective(type, NullUuid());
}

Perspective* CreateSectionPerspective(PerspectiveType type, const Uuid& sectionId) {
  return Guard("CreateSectionPerspective", nullptr, [&]() -> Perspective* {
    return new PerspectiveImpl(PocoUuid(), type, sectionId, Origin::User, StringImpl());
  });
}

OrderSpec* CreateOrderSpec(const Uuid& attributeId, ValueType valueType, int32_t direction) {
  return Guard("CreateOrderSpec", nullptr, [&]() -> OrderSpec* {
    return new OrderSpecImpl(attributeId, valueType, direction);
  });
}

bool IsPerspectiveAttributeVisible(const Perspective* perspective, const Uuid& attributeId) {
  return Guard("IsPerspectiveAttributeVisible", false, [&] {
    return perspective != nullptr && ColumnIndex(*perspective, attributeId).has_value();
  });
}

bool ShowPerspectiveAttribute(Perspective* perspective, const Uuid& attributeId) {
  return Guard("ShowPerspectiveAttribute", false, [&] {
    if (perspective == nullptr || attributeId.IsNull()) return false;
    if (ColumnIndex(*perspective, attributeId)) return false;
    std::unique_ptr<AttributeIdList> columns = CopyColumns(*perspective);
    columns->Add(new PocoUuid(attributeId));
    perspective->SetVisibleAttributes(*columns);
    return true;
  });
}

bool HidePerspectiveAttribute(Perspective* perspective, const Uuid& attributeId) {
  return Guard("HidePerspectiveAttribute", false, [&] {
    if (perspective == nullptr || attributeId.IsNull()) return false;
    const std::optional<int32_t> index = ColumnIndex(*perspective, attributeId);
    if (!index) return false;
    std::unique_ptr<AttributeIdList> columns = CopyColumns(*perspective);
    columns->RemoveAt(*index);
    perspective->SetVisibleAttributes(*columns);
    return true;
  });
}

bool MovePerspectiveAttributeAfter(Perspective* perspective, const Uuid& attributeId,
                                   const Uuid& afterAttributeId) {
  return Guard("MovePerspectiveAttributeAfter", false, [&] {
    if (perspective == nullptr || attributeId.IsNull() || afterAttributeId.IsNull()) return false;
    const std::optional<int32_t> index = ColumnIndex(*perspective, attributeId);
    const std::optional<int32_t> anchor = ColumnIndex(*perspective, afterAttributeId);
    if (!index || !anchor || *index == *anchor) return false;
    std::unique_ptr<AttributeIdList> columns = CopyColumns(*perspective);
    auto* moved = new PocoUuid(*columns->Get(*index));
    columns->RemoveAt(*index);
    // Taking out a column before the anchor moves the anchor one place up.
    columns->Insert(*index > *anchor ? *anchor + 1 : *anchor, moved);
    perspective->SetVisibleAttributes(*columns);
    return true;
  });
}

}  // extern "C"
