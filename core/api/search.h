// The search language at the library boundary: the phrase a search term carries and the
// functions that test, build and take apart search texts. Arguments are borrowed; every
// returned object is new and the caller destroys it.
// No function reports an error: a text that does not parse is simply not valid, not negative
// only and has no phrases. A failed allocation gives null (or false).
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/destroyable.h"
#include "api/export.h"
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

extern "C" {

// True when the text parses into a query.
KESTRIN_CORE_API bool IsValidSearchQuery(const KestrinCore::String& query);
// True when the text holds more words than a search reads (GetMaxSearchWords): such a text is
// no valid query, and is refused for its length rather than for wanting terms.
KESTRIN_CORE_API bool IsOverlongSearchQuery(const KestrinCore::String& query);
KESTRIN_CORE_API int32_t GetMaxSearchWords();
// True for a valid query whose every term lies under a NOT or a leading "-".
KESTRIN_CORE_API bool IsNegativeOnlySearchQuery(const KestrinCore::String& query);
// A negative-only query with a term in front that every indexed note matches, so the negated
// terms are taken away from all notes; any other text unchanged.
KESTRIN_CORE_API KestrinCore::String* ConvertToFakeNegativeOnlyQuery(
    const KestrinCore::String& query);
// One-term queries that match every indexed note, respectively none.
KESTRIN_CORE_API KestrinCore::String* CreateFindAllQuery();
KESTRIN_CORE_API KestrinCore::String* CreateFindNothingQuery();
// "field:term", or "field:(term term ...)" for several terms, each written with the wildcard
// position and quoted where it needs quotes; a null String in the list counts as the empty
// text. An empty field or list gives the empty text.
KESTRIN_CORE_API KestrinCore::String* CreateQueryForTermWithFieldSpecifier(
    const KestrinCore::String& term, const KestrinCore::String& field,
    KestrinCore::WildcardPosition position);
KESTRIN_CORE_API KestrinCore::String* CreateQueryForTermsWithFieldSpecifier(
    const KestrinCore::DestroyableList<KestrinCore::String*>& terms,
    const KestrinCore::String& field, KestrinCore::WildcardPosition position);
// The phrases of the terms outside any NOT that search the note text (no field, text or
// body), in query order, for highlighting; the list owns its phrases.
KESTRIN_CORE_API KestrinCore::DestroyableList<KestrinCore::Phrase*>*
ExtractPositivePhrasesForContent(const KestrinCore::String& query);
// The query's terms joined by single blanks, each term (or a field's value) that holds
// punctuation put in double quotes; date fields keep their values bare.
KESTRIN_CORE_API KestrinCore::String* QuotePunctuationTerms(const KestrinCore::String& query);
}
