/*
 * Gives each criterion its own copies of the attribute id and the value, so that it does not
 * depend on the objects it was built from, and releases both through Destroy.
 */
#include "api/criteria.h"

#include "base/poco_uuid.h"

namespace KestrinCore {
namespace {

Uuid* CloneId(const Uuid& id) { return new PocoUuid(id); }

}  // namespace

CriterionImpl::CriterionImpl(const Uuid& attributeId, Condition condition, const Value& value)
    : attributeId_(CloneId(attributeId)), condition_(condition), value_(nullptr) {
  // The destructor does not run for an object whose constructor throws, so the id already cloned
  // has to be released here.
  try {
    value_ = value.Clone();
  } catch (...) {
    attributeId_->Destroy();
    throw;
  }
}

CriterionImpl::CriterionImpl(const CriterionImpl& other)
    : CriterionImpl(other.GetAttributeId(), other.GetCondition(), other.GetValue()) {}

CriterionImpl& CriterionImpl::operator=(const CriterionImpl& other) {
  if (this == &other) return *this;
  // Both copies are made before anything old is released, so a failing Clone leaves this criterion
  // as it was.
  Uuid* id = CloneId(other.GetAttributeId());
  Value* value = nullptr;
  try {
    value = other.GetValue().Clone();
  } catch (...) {
    id->Destroy();
    throw;
  }
  attributeId_->Destroy();
  attributeId_ = id;
  condition_ = other.condition_;
  value_->Destroy();
  value_ = value;
  return *this;
}

CriterionImpl::~CriterionImpl() {
  if (value_ != nullptr) value_->Destroy();
  if (attributeId_ != nullptr) attributeId_->Destroy();
}

bool CriterionImpl::operator==(const CriterionImpl& other) const {
  return PocoValueOf(*attributeId_) == PocoValueOf(*other.attributeId_) &&
         condition_ == other.condition_ && value_->Equals(*other.value_);
}

void CriterionImpl::Destroy() { delete this; }

}  // namespace KestrinCore
