/*
 * Holds a tag's values and reports changes through its identity object, which carries the id and
 * the listener. Setters store the new value before they notify, so a listener reads the finished
 * state.
 */
#include "tags/tag_impl.h"

#include "base/unicode.h"

namespace KestrinCore {

TagImpl::TagImpl(const Uuid& id, const String& name, const Uuid& parentId, uint32_t colorCode)
    : identity_(this, id),
      normalizedName_(ToLowerCase(name.c_str())),
      name_(name),
      parentId_(parentId),
      colorCode_(colorCode) {}

Tag* TagImpl::CopyWithParent(const Uuid& parentId) const {
  // The copy gets a new id and no listener; only name and colour are taken over.
  return new TagImpl(PocoUuid(), name_, parentId, colorCode_);
}

void TagImpl::SetName(const String& name) {
  name_ = StringImpl(name);
  // Derived from the stored name right after it changes, so the two agree before the listener is
  // called.
  normalizedName_ = StringImpl(ToLowerCase(name_.Text()));
  identity_.NotifyPropertyChanged();
}

void TagImpl::SetColorCode(uint32_t colorCode) {
  if (colorCode == colorCode_) return;
  colorCode_ = colorCode;
  identity_.NotifyPropertyChanged();
}

void TagImpl::SetParentId(const Uuid& parentId) {
  if (PocoValueOf(parentId) == PocoValueOf(parentId_)) return;
  parentId_ = PocoUuid(parentId);
  identity_.NotifyPropertyChanged();
}

}  // namespace KestrinCore
