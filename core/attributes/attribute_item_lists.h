// The items of fixed-select attributes and the item lists that select attributes embed. A list
// keeps its own copies of what it is given, destroys what leaves it, and tells its attribute
// after every change, so that a changed pick list reaches the unit of work.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/attribute.h"
#include "api/mixins.h"
#include "api/object_deleter.h"
#include "base/iterator_enumerator.h"
#include "base/string_impl.h"

namespace KestrinCore {

class FixedSelectItemImpl : public FixedSelectItem,
                            public Cloneable<FixedSelectItem>,
                            public Equatable<FixedSelectItem> {
 public:
  // Copies the text.
  FixedSelectItemImpl(const String& text, AttributeIcon icon, int32_t value)
      : text_(text), icon_(icon), value_(value) {}
  explicit FixedSelectItemImpl(const FixedSelectItem& other)
      : FixedSelectItemImpl(other.GetText(), other.GetIcon(), other.GetValue()) {}
  FixedSelectItemImpl(const FixedSelectItemImpl& other)
      : FixedSelectItemImpl(static_cast<const FixedSelectItem&>(other)) {}
  FixedSelectItemImpl& operator=(const FixedSelectItemImpl&) = delete;

  void Destroy() override { delete this; }
  const String& GetText() const override { return text_; }
  AttributeIcon GetIcon() const override { return icon_; }
  int32_t GetValue() const override { return value_; }
  FixedSelectItem* Clone() const override { return new FixedSelectItemImpl(*this); }
  // Same text (collation equality), icon and value.
  bool Equals(const FixedSelectItem& other) const override;

 private:
  StringImpl text_;
  AttributeIcon icon_;
  int32_t value_;
};

// Equality of list elements as attributes compare them.
bool SameText(const String& a, const String& b);
bool SameItem(const FixedSelectItem& a, const FixedSelectItem& b);
inline bool SameElement(const String& a, const String& b) { return SameText(a, b); }
inline bool SameElement(const FixedSelectItem& a, const FixedSelectItem& b) {
  return SameItem(a, b);
}
inline String* CopyElement(const String& text) { return new StringImpl(text); }
inline FixedSelectItem* CopyElement(const FixedSelectItem& item) {
  return new FixedSelectItemImpl(item);
}

class ItemsVectorListEventListener {
 public:
  virtual void OnItemsChanged() = 0;

 protected:
  ~ItemsVectorListEventListener() = default;
};

template <class Item>
class ItemsVectorList : public List<Item*> {
 public:
  // The listener is the owning attribute; not owned.
  explicit ItemsVectorList(ItemsVectorListEventListener* listener) : listener_(listener) {}
  ItemsVectorList(const ItemsVectorList&) = delete;
  ItemsVectorList& operator=(const ItemsVectorList&) = delete;
  ~ItemsVectorList() override = default;

  Enumerator<Item*>* GetEnumerator() const override {
    using It = typename std::vector<Item*>::const_iterator;
    return new IteratorEnumerator<Item*, It>(pointers_.cbegin(), pointers_.cend());
  }
  Enumerator<Item*>* GetReverseEnumerator() const override {
    using It = typename std::vector<Item*>::const_reverse_iterator;
    return new IteratorEnumerator<Item*, It>(pointers_.crbegin(), pointers_.crend());
  }
  // A null item is no item: nothing is stored and nobody is told.
  void Add(Item* item) override {
    if (item == nullptr) return;
    Insert(GetCount(), item);
  }
  void Clear() override {
    owned_.clear();
    pointers_.clear();
    Changed();
  }
  // By address, not by content.
  bool Contains(Item* item) const override { return IndexOf(item) >= 0; }
  int32_t GetCount() const override { return static_cast<int32_t>(pointers_.size()); }
  bool IsEmpty() const override { return pointers_.empty(); }
  void Remove(Item* item) override {
    const int32_t index = IndexOf(item);
    if (index >= 0) RemoveAt(index);
  }
  Item*& Get(int32_t index) override { return pointers_[static_cast<size_t>(index)]; }
  // The element that was there is destroyed.
  void Set(int32_t index, Item* item) override {
    if (item == nullptr) return;
    const auto at = static_cast<size_t>(index);
    owned_[at].reset(CopyElement(*item));
    pointers_[at] = owned_[at].get();
    Changed();
  }
  int32_t IndexOf(Item* const& item) const override {
    for (size_t i = 0; i < pointers_.size(); ++i) {
      if (pointers_[i] == item) return static_cast<int32_t>(i);
    }
    return -1;
  }
  void Insert(int32_t index, Item* item) override {
    if (item == nullptr) return;
    DestroyingPtr<Item> copy(CopyElement(*item));
    pointers_.insert(pointers_.begin() + index, copy.get());
    owned_.insert(owned_.begin() + index, std::move(copy));
    Changed();
  }
  void RemoveAt(int32_t index) override {
    owned_.erase(owned_.begin() + index);
    pointers_.erase(pointers_.begin() + index);
    Changed();
  }
  int32_t GetCapacity() const override { return static_cast<int32_t>(pointers_.capacity()); }
  void Reserve(uint32_t count) override {
    owned_.reserve(count);
    pointers_.reserve(count);
  }

  // Order does not matter and duplicates are not counted: every element of other has an equal
  // one here, and the counts agree.
  bool SameElementsAs(const List<Item*>& other) const {
    if (other.GetCount() != GetCount()) return false;
    DestroyingPtr<Enumerator<Item*>> items(other.GetEnumerator());
    while (items->MoveNext()) {
      const Item* wanted = items->GetCurrent();
      bool found = false;
      for (const Item* mine : pointers_) {
        if (SameElement(*mine, *wanted)) {
          found = true;
          break;
        }
      }
      if (!found) return false;
    }
    return true;
  }
  const std::vector<Item*>& Items() const { return pointers_; }

 private:
  void Changed() {
    if (listener_ != nullptr) listener_->OnItemsChanged();
  }

  // The same elements twice: owned, and as the plain pointers that Get hands out by reference.
  std::vector<DestroyingPtr<Item>> owned_;
  std::vector<Item*> pointers_;
  ItemsVectorListEventListener* listener_;
};

using TextItemsVectorList = ItemsVectorList<String>;
using FixedSelectItemsVectorList = ItemsVectorList<FixedSelectItem>;

}  // namespace KestrinCore
