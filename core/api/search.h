// The search language at the library boundary: the phrase a search term carries.
#pragma once

#include <cstdint>

#include "api/destroyable.h"
#include "api/mixins.h"
#include "api/string.h"

namespace KestrinCore {

// Where a term was written with "*": Leading is a suffix search, Trailing a prefix search,
// Both an infix search.
enum class WildcardPosition : int32_t { None = 0, Leading = 1, Trailing = 2, Both = 3 };

// One search word or quoted phrase, without its wildcard markers.
class Phrase : public Cloneable<Phrase>, public Destroyable {
 public:
  void Destroy() override = 0;
  ~Phrase() override = default;
  // Owned by the phrase.
  virtual const String& GetText() const = 0;
  virtual WildcardPosition GetWildcardPosition() const = 0;
};

}  // namespace KestrinCore
