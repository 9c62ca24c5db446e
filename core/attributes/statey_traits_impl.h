// The records of the note icon catalogue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/statey_traits.h"
#include "base/string_impl.h"

namespace KestrinCore {

// Declaring the copy constructor leaves the class without an implicit move, so a std::vector of
// records that grows copies them, and references from GetName to the old elements end there.
class StateyTraitsImpl : public StateyTraits {
 public:
  StateyTraitsImpl(int32_t index, const std::string& name, std::vector<std::string> keywords)
      : index_(index), name_(new StringImpl(name)), keywords_(std::move(keywords)) {}
  // A copy has a name object of its own.
  StateyTraitsImpl(const StateyTraitsImpl& other)
      : index_(other.index_),
        name_(new StringImpl(other.name_->Text())),
        keywords_(other.keywords_) {}
  // Without assignment the name object stays the same for the record's whole life, and a reference
  // from GetName stays valid as long.
  StateyTraitsImpl& operator=(const StateyTraitsImpl&) = delete;

  // Valid only for a record created with new. One held by value, in a vector or on the stack, is
  // ended by its holder.
  void Destroy() override { delete this; }
  int32_t GetIndex() const override { return index_; }
  const String& GetName() const override { return *name_; }
  const std::string& GetNameText() const { return name_->Text(); }
  const std::vector<std::string>& GetKeywords() const { return keywords_; }

 private:
  int32_t index_;
  std::unique_ptr<StringImpl> name_;
  std::vector<std::string> keywords_;
};

class StateyCategoryTraitsImpl : public StateyCategoryTraits {
 public:
  // The name is copied into an object of its own, so a temporary will do as the argument.
  StateyCategoryTraitsImpl(int32_t index, const String& name)
      : index_(index), name_(new StringImpl(name)) {}
  // The copy gets its own name object and outlives the original.
  StateyCategoryTraitsImpl(const StateyCategoryTraitsImpl& other)
      : index_(other.index_), name_(new StringImpl(*other.name_)) {}
  StateyCategoryTraitsImpl& operator=(const StateyCategoryTraitsImpl&) = delete;

  void Destroy() override { delete this; }
  int32_t GetIndex() const override { return index_; }
  const String& GetName() const override { return *name_; }

 private:
  int32_t index_;
  std::unique_ptr<StringImpl> name_;
};

}  // namespace KestrinCore
