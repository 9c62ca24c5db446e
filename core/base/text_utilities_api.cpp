// The exported text utilities. No exception leaves them.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "api/object_deleter.h"
#include "api/text_utilities.h"
#include "base/boundary_guard.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "base/unicode.h"
#include "base/vector_list.h"

using namespace KestrinCore;

namespace {

// A null string counts as an empty one throughout the exported functions, so a null needle is
// found in any text.
std::string Text(const String* s) { return s ? AsStdString(*s) : std::string(); }

using OwnedEnumerator = DestroyingPtr<Enumerator<String*>>;

// Copies each token into a new string object held by a container that destroys its elements. The
// container stays in an owning pointer until it is complete, so an exception on the way doesn't
// leak it.
template <class Container, class Tokens>
Container* Filled(const Tokens& tokens) {
  DestroyingPtr<Container> result(new Container);
  for (const std::string& token : tokens) {
    // Held here until Add has returned, so that a throwing Add doesn't leak the string. The
    // release must follow, or container and pointer would both destroy it.
    std::unique_ptr<StringImpl> item(new StringImpl(token));
    result->Add(item.get());
    static_cast<void>(item.release());  // the list owns it now
  }
  return result.release();
}

// Upper bound for the expected count when room is reserved. With a separator of two bytes, at most
// 4096 * (2 + 16) = 73728 bytes are reserved up front, whatever count the caller passes.
constexpr int32_t kMaxReservedTexts = 4096;
constexpr size_t kReservedTextSize = 16;

using OwningSet = SetCollection<String*, DestroyReleasePolicy>;
using OwningList = VectorList<String*, DestroyReleasePolicy>;

}  // namespace

extern "C" {

bool ContainsText(const String* needle, const String* text) {
  return Guard("ContainsText", false,
               [&]() -> bool { return KestrinCore::ContainsText(Text(needle), Text(text)); });
}

// Scans the elements one by one and stops at the first that equals the text apart from case. A
// null element counts as empty, as does a null text.
bool CollectionContainsText(const String* text, const Collection<String*>* collection) {
  return Guard("CollectionContainsText", false, [&]() -> bool {
    if (collection == nullptr) return false;
    const std::string wanted = Text(text);
    // The enumerator belongs to this function and goes with the pointer; the strings it yields
    // stay with the collection.
    OwnedEnumerator it(collection->GetEnumerator());
    while (it->MoveNext()) {
      if (KestrinCore::SameTexts(Text(it->GetCurrent()), wanted)) return true;
    }
    return false;
  });
}

DestroyableCollection<String*>* ExplodeStringsToCollection(const String* text,
                                                           const String* separators) {
  return Guard("ExplodeStringsToCollection", nullptr, [&]() -> DestroyableCollection<String*>* {
    // The std::set has already removed tokens with the same bytes; "a" and "A" are still two
    // tokens at this point.
    return Filled<OwningSet>(ExplodeStrings(Text(text), Text(separators)));
  });
}

DestroyableCollection<String*>* ExplodeStringsToCollectionTrimmed(const String* text,
                                                                  const String* separators) {
  // The tokens are trimmed already; trimming them again changes nothing.
  return ExplodeStringsToCollection(text, separators);
}

DestroyableList<String*>* ExplodeStringsToListTrimmed(const String* text,
                                                      const String* separators) {
  return Guard("ExplodeStringsToListTrimmed", nullptr, [&]() -> DestroyableList<String*>* {
    // Goes through the vector, so order and duplicates survive, unlike in the collection variants.
    return Filled<OwningList>(ExplodeStringsToVector(Text(text), Text(separators)));
  });
}

// Joins in enumeration order, duplicates included. The enumerator remains the caller's: it is read
// from where it stands to its end and not destroyed here.
String* ImplodeEnumerableStrings(Enumerator<String*>* strings, const String* separator,
                                 int32_t expectedCount) {
  return Guard("ImplodeEnumerableStrings", nullptr, [&]() -> String* {
    const std::string glue = Text(separator);
    std::string result;
    // Only a hint: a wrong count must not make the join fail.
    const size_t reserved = std::clamp<int32_t>(expectedCount, 0, kMaxReservedTexts);
    result.reserve(reserved * (glue.size() + kReservedTextSize));
    // A flag, not a test for an empty result: if the first text is empty, the separator after it
    // must still be written.
    bool first = true;
    while (strings != nullptr && strings->MoveNext()) {
      if (!first) result += glue;
      result += Text(strings->GetCurrent());
      first = false;
    }
    return new StringImpl(std::move(result));
  });
}

String* ImplodeStringCollection(const Collection<String*>* strings, const String* separator) {
  return Guard("ImplodeStringCollection", nullptr, [&]() -> String* {
    // Sorts by bytes and drops duplicates, so the result doesn't depend on the order of
    // enumeration: "b", "a", "b" joined by "; " give "a; b". ImplodeEnumerableStrings would give
    // "b; a; b".
    std::set<std::string> texts;
    if (strings != nullptr) {
      OwnedEnumerator it(strings->GetEnumerator());
      while (it->MoveNext()) texts.insert(Text(it->GetCurrent()));
    }
    const std::string glue = Text(separator);
    std::string result;
    bool first = true;
    for (const std::string& t : texts) {
      if (!first) result += glue;
      result += t;
      first = false;
    }
    return new StringImpl(std::move(result));
  });
}

String* IncrementTitle(const String* title) {
  return Guard("IncrementTitle", nullptr, [&]() -> String* {
    // Calls the std::string overload. A null title is taken as empty and gives " 2".
    return new StringImpl(KestrinCore::IncrementTitle(Text(title)));
  });
}

}  // extern "C"
